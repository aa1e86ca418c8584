#include "engine/windows/desktop_view.h"

#include <optional>
#include <utility>

#include "engine/windows/desktop_engine.h"
#include "engine/windows/standin_ui_calls.h"
#include "flutter_standin_ui.h"

std::unique_ptr<FlutterDesktopView> FlutterDesktopView::Create(int width,
                                                               int height,
                                                               FlutterDesktopEngine* engine) {
  auto view = std::make_unique<FlutterDesktopView>(CreationKey(), engine);
  if (!view->window_class_.registered()) {
    return nullptr;
  }
  // WM_NCCREATE already stores the window in the object, for the messages
  // of its creation.
  view->window_ = CreateWindowExW(0, FLUTTER_STANDIN_VIEW_CLASS, L"",
                                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                                  HWND_MESSAGE, nullptr, flutter::EngineModule(), view.get());
  if (view->window_ == nullptr) {
    return nullptr;
  }
  view->ui_ = std::make_unique<flutter::StandinUi>(view->window_);
  RECT client{};
  GetClientRect(view->window_, &client);
  view->ui_->Layout(client.right - client.left, client.bottom - client.top);
  return view;
}

FlutterDesktopView::FlutterDesktopView(CreationKey /*key*/, FlutterDesktopEngine* engine)
    : window_class_(FLUTTER_STANDIN_VIEW_CLASS, &WindowProcedure), engine_(engine) {}

FlutterDesktopView::~FlutterDesktopView() {
  if (window_ != nullptr) {
    const HWND window = std::exchange(window_, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
  }
}

void FlutterDesktopView::ShowReply(int control_id, const std::vector<uint8_t>& reply) {
  if (ui_ != nullptr) {
    ui_->ShowReply(control_id, reply);
  }
}

LRESULT CALLBACK FlutterDesktopView::WindowProcedure(HWND window,
                                                     UINT message,
                                                     WPARAM wparam,
                                                     LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* view = static_cast<FlutterDesktopView*>(
        reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
    view->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
  }
  if (auto* view =
          reinterpret_cast<FlutterDesktopView*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
    return view->HandleMessage(message, wparam, lparam);
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT FlutterDesktopView::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      const HDC dc = BeginPaint(window_, &paint);
      if (ui_ != nullptr) {
        RECT client{};
        GetClientRect(window_, &client);
        ui_->Paint(dc, client);
      }
      EndPaint(window_, &paint);
      // A frame counts as presented only where it can be seen. Wine now and
      // then paints the view while it is still a child of the message-only
      // window, where no frame of the real engine would show.
      if (IsWindowVisible(window_)) {
        engine_->OnFramePresented();
      }
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills everything
    case WM_SIZE:
      if (ui_ != nullptr) {
        ui_->Layout(LOWORD(lparam), HIWORD(lparam));
      }
      return 0;
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED) {
        SendCall(LOWORD(wparam));
        return 0;
      }
      break;
    case WM_NCDESTROY:
      // Destroyed with a parent the host destroyed first: nothing is left
      // to destroy, and the view has no window any more.
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      ui_.reset();
      window_ = nullptr;
      return 0;
    case WM_CTLCOLORSTATIC:
      // The reply text on the view's own background.
      SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

void FlutterDesktopView::SendCall(int control_id) {
  std::optional<std::vector<uint8_t>> call = flutter::EncodeUiCall(control_id);
  if (!call || ui_ == nullptr) {
    return;
  }
  ui_->ShowWaiting(control_id);
  FlutterDesktopEngine* const engine = engine_;
  // The answer may come on any thread; the text changes on the platform
  // thread, and only while the engine still has a view.
  engine_->PostPlatformMessage(flutter::kVpnChannel, std::move(*call),
                               [engine, control_id](std::vector<uint8_t> reply) {
                                 engine->PostTask([engine, control_id, reply = std::move(reply)] {
                                   if (FlutterDesktopViewRef view = engine->view()) {
                                     view->ShowReply(control_id, reply);
                                   }
                                 });
                               });
}
