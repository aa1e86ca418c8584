// What the stand-in engine shows in its view in place of the Dart
// application: the client's name, a button per everyday call and the last
// reply of each (flutter_standin_ui.h). The view sends the calls; this
// object only owns the controls and the texts. Platform thread only.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_STANDIN_UI_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_STANDIN_UI_H_

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace flutter {

class StandinUi {
 public:
  // Makes the controls as children of `view`.
  explicit StandinUi(HWND view);

  StandinUi(const StandinUi&) = delete;
  StandinUi& operator=(const StandinUi&) = delete;

  void Layout(int width, int height);
  void Paint(HDC dc, const RECT& client) const;

  // A button's call has gone out; its line reads "waiting".
  void ShowWaiting(int control_id);
  void ShowReply(int control_id, const std::vector<uint8_t>& reply);

 private:
  struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
  };
  using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

  void ShowLine(int control_id, std::string text);

  HWND view_;
  OwnedFont title_font_;
  std::vector<HWND> buttons_;
  HWND replies_ = nullptr;
  // By control id, whose order is the buttons' order.
  std::map<int, std::string> lines_;
};

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_STANDIN_UI_H_
