// The processes named corvane.exe that a token may list, with their logon
// sessions, and whether the image of each is the installed executable. The
// three actions that look for Corvane see different things: the system
// (the close and the restart) lists and reads every process of every
// session; the installing user's token, in the action that looks before
// the script, lists only that user's own processes unless it is elevated
// ("WTSEnumerateProcesses": enumerating processes of another user takes
// an administrator), and a filtered token may not be able to open even its
// own elevated Corvane to read the image's path.
#ifndef CORVANE_INSTALLER_INSTALLED_PROCESSES_H_
#define CORVANE_INSTALLER_INSTALLED_PROCESSES_H_

#include <windows.h>

#include <string>
#include <vector>

namespace corvane {

enum class ProcessImage {
  kProgram,
  kOther,
  // The process could not be opened to read it.
  kUnreadable,
};

struct ProcessSighting {
  unsigned long process_id = 0;
  unsigned long session_id = 0;
  ProcessImage image = ProcessImage::kUnreadable;
  // Its user, as a SID string; empty when it cannot be told.
  std::wstring user;
};

struct ProcessSightings {
  std::vector<ProcessSighting> processes;
  // The system's error when the processes could not be listed at all.
  DWORD error = ERROR_SUCCESS;
};

// Every process whose image is named like `program`'s file (regardless of
// letter case), as this process's token may list them.
ProcessSightings ProcessesNamedLike(const std::wstring& program);

// The image path of a process opened with at least
// PROCESS_QUERY_LIMITED_INFORMATION; empty when it cannot be read.
std::wstring ImagePath(HANDLE process);

}  // namespace corvane

#endif  // CORVANE_INSTALLER_INSTALLED_PROCESSES_H_
