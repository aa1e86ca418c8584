/*
 * Shows a painted title, a two-column grid of buttons and a block of reply text in the view. The
 * constructor creates the controls with zero size, so nothing of them is visible until Layout has
 * run. ShowWaiting and ShowReply both end in ShowLine, which keeps one line per button and
 * rebuilds the whole reply text. Layout and Paint share the margin and title constants, which
 * keeps the title clear of the buttons.
 */
#include "engine/windows/standin_ui.h"

#include <algorithm>
#include <utility>

#include "engine/windows/standin_ui_calls.h"
#include "engine/windows/ui_reply_text.h"
#include "engine/windows/window_class.h"
#include "flutter_standin_ui.h"
#include "standin/text/utf8_text.h"

namespace flutter {
namespace {

constexpr int kMargin = 16;
constexpr int kTitleHeight = 56;
constexpr int kButtonHeight = 30;
constexpr int kGap = 8;
constexpr int kColumns = 2;

constexpr wchar_t kName[] = L"Corvane";

HWND MakeControl(HWND parent,
                 const wchar_t* window_class,
                 const wchar_t* text,
                 DWORD style,
                 int id) {
  const HWND control =
      CreateWindowExW(0, window_class, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), EngineModule(), nullptr);
  if (control != nullptr) {
    // The font is a stock object, so no one has to delete it.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
  }
  return control;
}

}  // namespace

StandinUi::StandinUi(HWND view)
    : view_(view),
      title_font_(CreateFontW(-32,
                              0,
                              0,
                              0,
                              FW_SEMIBOLD,
                              FALSE,
                              FALSE,
                              FALSE,
                              DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS,
                              CLEARTYPE_QUALITY,
                              DEFAULT_PITCH | FF_SWISS,
                              L"Segoe UI")) {
  // The controls are the view's children and go with it.
  for (const UiButton& button : UiButtons()) {
    // The order of UiButtons becomes the order of buttons_, from which Layout derives each grid
    // position.
    buttons_.push_back(
        MakeControl(view_, L"BUTTON", button.label, WS_TABSTOP | BS_PUSHBUTTON, button.control_id));
  }
  replies_ =
      MakeControl(view_, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kFlutterStandinUiRepliesText);
}

void StandinUi::Layout(int width, int height) {
  // A width of 640 gives (640 - 32 - 8) / 2 = 300 per column; the clamp keeps a very narrow view
  // from yielding a negative width.
  const int column_width = std::max(0, (width - 2 * kMargin - (kColumns - 1) * kGap) / kColumns);
  int y = kMargin + kTitleHeight;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const int column = static_cast<int>(i % kColumns);
    const int row = static_cast<int>(i / kColumns);
    // Button 3, for example, is in column 1 of row 1, at y = 72 + 38 = 110.
    y = kMargin + kTitleHeight + row * (kButtonHeight + kGap);
    MoveWindow(buttons_[i], kMargin + column * (column_width + kGap), y, column_width,
               kButtonHeight, TRUE);
  }
  // y still holds the top of the last row. Seven buttons end in row 3 at 186, so the replies start
  // at 186 + 30 + 16 = 232.
  const int replies_top = y + kButtonHeight + 2 * kGap;
  MoveWindow(replies_, kMargin, replies_top, std::max(0, width - 2 * kMargin),
             std::max(0, height - replies_top - kMargin), TRUE);
}

void StandinUi::Paint(HDC dc, const RECT& client) const {
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT title = client;
  title.left += kMargin;
  title.top += kMargin;
  // With the client area at 0, the title spans 16 to 64, one gap above the first buttons at 72.
  title.bottom = title.top + kTitleHeight - kGap;
  const HGDIOBJ previous_font = SelectObject(dc, title_font_.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(dc, kName, -1, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The caller's DC must not keep title_font_ selected, as GDI cannot delete a font that is still
  // in use by a DC.
  SelectObject(dc, previous_font);
}

void StandinUi::ShowWaiting(int control_id) {
  ShowLine(control_id, "waiting");
}

void StandinUi::ShowReply(int control_id, const std::vector<uint8_t>& reply) {
  ShowLine(control_id, DescribeReply(reply));
}

void StandinUi::ShowLine(int control_id, std::string text) {
  lines_[control_id] = std::move(text);
  std::wstring shown;
  // Walking the buttons fixes the order of the lines, whatever order the replies came in, and
  // supplies the labels.
  for (const UiButton& button : UiButtons()) {
    const auto line = lines_.find(button.control_id);
    if (line == lines_.end()) {
      continue;
    }
    if (!shown.empty()) {
      shown += L"\r\n";
    }
    shown += button.label;
    shown += L": ";
    shown += corvane::standin::Utf8ToWide(line->second);
  }
  SetWindowTextW(replies_, shown.c_str());
}

}  // namespace flutter
