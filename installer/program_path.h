// Program paths as the installer's actions check and compare them.
#ifndef CORVANE_INSTALLER_PROGRAM_PATH_H_
#define CORVANE_INSTALLER_PROGRAM_PATH_H_

#include <string>

namespace corvane {

// The same full path regardless of letter case, as Windows compares paths.
// The action's path may be quoted or hold environment variables, both of
// which the Task Scheduler accepts when it starts the task; a program that
// is only named, or found through a relative path, does not count.
bool NamesProgram(const std::wstring& action_path, const std::wstring& program);

// A drive's full path ("C:\…") or a share's ("\\server\…"): a relative
// one would be resolved against whatever folder the process that uses it
// runs in.
bool IsAbsolutePath(const std::wstring& path);

// What follows the path's last backslash or slash; the whole of a path that
// has none.
std::wstring FileNameOf(const std::wstring& path);

}  // namespace corvane

#endif  // CORVANE_INSTALLER_PROGRAM_PATH_H_
