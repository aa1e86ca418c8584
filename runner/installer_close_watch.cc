#include "runner/installer_close_watch.h"

#include "base/installer_close_event.h"
#include "runner/win32_window.h"

namespace corvane {

std::unique_ptr<InstallerCloseWatch> InstallerCloseWatch::Start(HWND window) {
  CloseEvent close = OpenInstallerCloseEvent(SYNCHRONIZE);
  if (close.status != CloseEventStatus::kReady) {
    return nullptr;
  }
  auto watch = std::make_unique<InstallerCloseWatch>(std::move(close.event), window);
  if (!RegisterWaitForSingleObject(&watch->wait_, watch->event_.get(), Signalled, watch.get(), INFINITE,
                                   WT_EXECUTEONLYONCE)) {
    return nullptr;
  }
  return watch;
}

InstallerCloseWatch::~InstallerCloseWatch() {
  if (wait_ != nullptr) {
    // Waits for a callback under way, which only posts a message.
    UnregisterWaitEx(wait_, INVALID_HANDLE_VALUE);
  }
}

void CALLBACK InstallerCloseWatch::Signalled(void* context, BOOLEAN) {
  Win32Window::RequestEnd(static_cast<InstallerCloseWatch*>(context)->window_);
}

}  // namespace corvane
