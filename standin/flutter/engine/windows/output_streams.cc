// This library's C runtime keeps its own descriptors 1 and 2. When the
// process gets new standard handles after the library was loaded (a console
// opened late), its output would still go to the old ones: re-pointing the
// descriptors at the current handles makes it follow.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "flutter_windows.h"

namespace {

#ifdef _MSC_VER
// Asking the runtime about a descriptor that is not open must not end the
// process.
void IgnoreInvalidParameter(const wchar_t*,
                            const wchar_t*,
                            const wchar_t*,
                            unsigned int,
                            uintptr_t) {}
#endif

void Resync(DWORD standard_handle, FILE* stream, int descriptor) {
  const HANDLE current = GetStdHandle(standard_handle);
  if (current == nullptr || current == INVALID_HANDLE_VALUE) {
    return;
  }
  if (_get_osfhandle(descriptor) == reinterpret_cast<intptr_t>(current)) {
    return;  // already there
  }
  // The descriptor gets its own duplicate, so the process's handle stays
  // open whatever the runtime later does with the descriptor.
  HANDLE duplicate = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), current, GetCurrentProcess(), &duplicate, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    return;
  }
  const int opened = _open_osfhandle(reinterpret_cast<intptr_t>(duplicate), _O_TEXT);
  if (opened == -1) {
    CloseHandle(duplicate);
    return;
  }
  std::fflush(stream);
  _dup2(opened, descriptor);
  _close(opened);
}

}  // namespace

void FlutterDesktopResyncOutputStreams() {
#ifdef _MSC_VER
  const _invalid_parameter_handler previous =
      _set_thread_local_invalid_parameter_handler(&IgnoreInvalidParameter);
#endif
  Resync(STD_OUTPUT_HANDLE, stdout, 1);
  Resync(STD_ERROR_HANDLE, stderr, 2);
#ifdef _MSC_VER
  _set_thread_local_invalid_parameter_handler(previous);
#endif
}
