// The process from its first instruction to its exit code.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "app_links/app_links_plugin_c_api.h"
#include "base/com_apartment_scope.h"
#include "core/core_library.h"
#include "core/library_path_and_limits.h"
#include "platform/delayed_imports.h"
#include "runner/answering_wait.h"
#include "runner/debug_console.h"
#include "runner/flutter_window.h"
#include "runner/library_search.h"
#include "runner/missing_library.h"
#include "runner/process_arguments.h"
#include "runner/single_instance.h"

namespace {

constexpr wchar_t kTitle[] = L"Corvane";
constexpr corvane::Win32Window::Point kOrigin{30, 30};
constexpr corvane::Win32Window::Size kSize{420, 719};
// How long a start waits for an instance that holds the single-instance
// mutex without a window, or with one marked as ending: longer than an
// ending instance's last unload, its two waits, may take.
constexpr std::chrono::milliseconds kInstancePatience = 2 * corvane::kUnloadWaitLimit + std::chrono::seconds(10);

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

// The core's last unload, with the window's thread answering what the system
// sends meanwhile. The unload returns within its own two waits; the margin is
// for its thread's start.
void FinalUnload() {
  corvane::RunAnsweringSentMessages([] { corvane::CoreLibrary::Unload(); },
                                    2 * corvane::kUnloadWaitLimit + std::chrono::seconds(1));
}

// Another instance wins: it gets this launch's app link and comes to the
// front, and this process does nothing else.
int HandOver(HWND running) {
  SendAppLink(running);
  corvane::Win32Window::RaiseExistingWindow(running);
  return EXIT_SUCCESS;
}

int RunApplication() {
  if (const HWND existing = corvane::FindRunningInstance()) {
    return HandOver(existing);
  }
  // An instance without a window, or with one marked as ending, is either
  // starting, and shows its window soon, or ending, and lets go of the
  // mutex when it is gone.
  corvane::InstanceClaim claim = corvane::ClaimSingleInstance(kInstancePatience);
  if (claim.running != nullptr) {
    return HandOver(claim.running);
  }
  if (!claim.guard) {
    return EXIT_FAILURE;
  }
  // The first instance: everything it imports delay-loaded is loaded and
  // bound now, while this is its only thread. Bound on its first call later,
  // an import would wait for the loader lock, which a core's DllMain holds
  // while the core loads: the first answer of a call goes through the
  // engine's messenger functions, on the window's thread or a worker's, the
  // first theme change through dwmapi.
  {
    const corvane::MissingLibraryTelling telling(claim.guard.get(),
                                                 corvane::HasTrayArgument(corvane::ReadProcessArguments()));
    corvane::BindDelayedImports();
  }

  corvane::SetUpConsole();
  std::optional<corvane::ComApartmentScope> apartment(std::in_place);

  corvane::EngineProject project = corvane::EngineProject::InFolder(L"data");
  project.entrypoint_arguments = corvane::ReadProcessArguments();

  auto window = std::make_unique<corvane::FlutterWindow>(project);
  if (!window->Open(kTitle, kOrigin, kSize)) {
    // Nothing ran in the apartment and nothing loaded the core: the process
    // ends as it is, without leaving COM.
    window.reset();
    EndProcess(EXIT_FAILURE);
  }
  // The end of the session and the Restart Manager's close (an installer's
  // among them) switch the core off, exit and free it while the window still
  // exists, and end the process there: the system may end it any time
  // after, and nothing of the engine's teardown is worth waiting for.
  window->SetProcessEnd({[] { return corvane::CoreLibrary::IsLoaded(); }, FinalUnload,
                         [] { EndProcess(EXIT_SUCCESS); }});

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  // A close: the window, marked as ending before its engine went, stands
  // hidden while the core is switched off, exited and freed, so that a start
  // meanwhile waits for this instance's end instead of handing over to it,
  // and an end of the session meanwhile is answered. It goes before COM is
  // left.
  FinalUnload();
  window.reset();
  apartment.reset();
  return EXIT_SUCCESS;
}

}  // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
  // First: the engine, the plugins and the system libraries the first
  // instance needs are delay-loaded (a second start that hands over loads
  // only app_links and the engine it is built on), and they and every
  // library they load by name must come from the install folder or the
  // system's.
  corvane::RestrictLibrarySearch(corvane::SystemLibrarySearchCalls());
  EndProcess(RunApplication());
}
