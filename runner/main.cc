// The process from its first instruction to its exit code.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "app_links/app_links_plugin_c_api.h"
#include "base/com_apartment_scope.h"
#include "core/core_library.h"
#include "runner/debug_console.h"
#include "runner/engine_project.h"
#include "runner/flutter_window.h"
#include "runner/library_search.h"
#include "runner/process_arguments.h"

namespace {

constexpr wchar_t kTitle[] = L"Corvane";
constexpr corvane::Win32Window::Point kOrigin{30, 30};
constexpr corvane::Win32Window::Size kSize{420, 719};

int RunApplication() {
  // Another instance wins: it gets this launch's app link and comes to the
  // front, and this process does nothing else.
  if (const HWND existing = FindWindowW(corvane::kWindowClassName, nullptr)) {
    SendAppLink(existing);
    corvane::Win32Window::RaiseExistingWindow(existing);
    return EXIT_SUCCESS;
  }

  corvane::SetUpConsole();
  std::optional<corvane::ComApartmentScope> apartment(std::in_place);

  corvane::EngineProject project = corvane::EngineProject::InFolder(L"data");
  project.entrypoint_arguments = corvane::ReadProcessArguments();

  auto window = std::make_unique<corvane::FlutterWindow>(project);
  if (!window->Open(kTitle, kOrigin, kSize)) {
    return EXIT_FAILURE;
  }
  window->SetQuitWhenClosed(true);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  // The core is switched off, exited and freed before COM is left and the
  // window (and with it the engine and the plugins) goes.
  corvane::CoreLibrary::Unload(true);
  apartment.reset();
  window.reset();
  return EXIT_SUCCESS;
}

// Detached workers may still be answering, or be stuck in the core, when the
// shutdown order is done. Returning would have the runtime destroy static
// objects under them (the client wrapper's codecs among them), and even
// ExitProcess runs the libraries' detach code after killing the workers,
// code that may wait for a lock a killed worker held. So the process ends
// here, at once, with nothing run after the shutdown order.
[[noreturn]] void EndProcess(int exit_code) {
  std::fflush(nullptr);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exit_code));
  // Not reached: the call ends the calling thread with the rest.
  ExitProcess(static_cast<UINT>(exit_code));
}

}  // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
  // First: the engine and the plugins load on their first call (a second
  // start that hands over needs only app_links), and they and every library
  // they load by name must come from the install folder or the system's.
  corvane::RestrictLibrarySearch(corvane::SystemLibrarySearchCalls());
  EndProcess(RunApplication());
}
