#include "runner/missing_library.h"

#include <delayimp.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "runner/why_not_started.h"

namespace corvane {
namespace {

// What the living MissingLibraryTelling holds: none, and not hidden, when
// there is none.
std::atomic<HANDLE> held_claim{nullptr};
std::atomic<bool> hidden{false};

std::wstring Widen(const char* text) {
  // Library and function names are ASCII.
  std::wstring wide;
  for (; text != nullptr && *text != '\0'; ++text) {
    wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*text)));
  }
  return wide;
}

// What the user is told. `function` is null when the library itself could
// not be loaded; `error` is the system's code for the failure.
std::wstring MissingLibraryMessage(const char* library, const char* function, DWORD error) {
  std::wstring message = L"Corvane cannot start: ";
  if (function == nullptr) {
    message += L"the library " + Widen(library) + L" is missing or cannot be loaded";
  } else {
    message += L"the library " + Widen(library) + L" lacks the function " + Widen(function);
  }
  message += L" (error " + std::to_wstring(error) + L"). Reinstalling Corvane should repair this.";
  return message;
}

// Tells it (on the standard error stream, to a debugger and, unless the
// start is hidden, in a message box) and once the box is dismissed ends the
// process with exit code 1, at once, whatever else runs.
[[noreturn]] void EndForMissingLibrary(const char* library, const char* function, DWORD error) {
  if (const HANDLE claim = held_claim.exchange(nullptr)) {
    ReleaseMutex(claim);
  }
  TellWhyNotStarted(MissingLibraryMessage(library, function, error),
                    hidden ? WhyNotStartedBox::kNone : WhyNotStartedBox::kError);
  // Other threads (the engine's, once it runs) may hold what static
  // destructors and libraries' detach code would need.
  TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
  ExitProcess(EXIT_FAILURE);
}

// The delay-load helper's way to say a library or a function is missing.
// Called instead of raising its exception, which nothing here could handle:
// the call that needed the library cannot go on.
FARPROC WINAPI OnDelayLoadFailure(unsigned notification, PDelayLoadInfo info) {
  if (info == nullptr || (notification != dliFailLoadLib && notification != dliFailGetProc)) {
    return nullptr;
  }
  const char* function = nullptr;
  if (notification == dliFailGetProc) {
    function = info->dlp.fImportByName ? info->dlp.szProcName : "(by ordinal)";
  }
  EndForMissingLibrary(info->szDll, function, info->dwLastError);
}

}  // namespace

MissingLibraryTelling::MissingLibraryTelling(HANDLE claim, bool hidden_start) {
  held_claim = claim;
  hidden = hidden_start;
}

MissingLibraryTelling::~MissingLibraryTelling() {
  held_claim = nullptr;
  hidden = false;
}

}  // namespace corvane

// The helper reads this when a delayed load fails. Writable in MinGW-w64's
// declaration, constant in Microsoft's.
#if defined(_MSC_VER)
extern "C" const PfnDliHook __pfnDliFailureHook2 = corvane::OnDelayLoadFailure;
#else
extern "C" {
PfnDliHook __pfnDliFailureHook2 = corvane::OnDelayLoadFailure;
}
#endif
