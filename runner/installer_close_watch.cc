#include "runner/installer_close_watch.h"

#include <sddl.h>

#include "base/instance_names.h"
#include "runner/win32_window.h"

namespace corvane {
namespace {

struct LocalMemoryDeleter {
  void operator()(void* memory) const { LocalFree(memory); }
};

}  // namespace

UniqueHandle OpenInstallerCloseEvent() {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kInstallerCloseEventAccess, SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    return UniqueHandle();
  }
  const std::unique_ptr<void, LocalMemoryDeleter> owned_descriptor(descriptor);
  SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
  // An event that exists already keeps its own access list; the one given
  // here applies only when this host creates it.
  return UniqueHandle(
      CreateEventExW(&attributes, kInstallerCloseEventName, CREATE_EVENT_MANUAL_RESET, SYNCHRONIZE));
}

std::unique_ptr<InstallerCloseWatch> InstallerCloseWatch::Start(HWND window) {
  UniqueHandle event = OpenInstallerCloseEvent();
  if (!event) {
    return nullptr;
  }
  auto watch = std::make_unique<InstallerCloseWatch>(std::move(event), window);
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
