// A start whose bundle lacks a library it needs (the engine, a plugin), or a
// function of one, ends with a message and exit code 1. The libraries are
// loaded once the process runs, not before it starts, so the system's own
// loader says nothing of a missing one.
#ifndef CORVANE_RUNNER_MISSING_LIBRARY_H_
#define CORVANE_RUNNER_MISSING_LIBRARY_H_

#include <windows.h>

namespace corvane {

// How a missing library is told while the first instance binds its
// libraries, for as long as one of these lives (on that thread): the
// single-instance mutex `claim`, which this thread owns, is let go first,
// so that the next start does not wait behind a message box; and a hidden
// start ("--tray", the logon task's, which nobody would answer) shows none.
// Without one, a missing library is told in a box, with nothing let go.
class MissingLibraryTelling {
 public:
  MissingLibraryTelling(HANDLE claim, bool hidden_start);
  ~MissingLibraryTelling();

  MissingLibraryTelling(const MissingLibraryTelling&) = delete;
  MissingLibraryTelling& operator=(const MissingLibraryTelling&) = delete;
};

}  // namespace corvane

#endif  // CORVANE_RUNNER_MISSING_LIBRARY_H_
