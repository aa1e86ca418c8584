// A console of the process's own for a run under a debugger that was not
// started from a console.
#ifndef CORVANE_RUNNER_DEBUG_CONSOLE_H_
#define CORVANE_RUNNER_DEBUG_CONSOLE_H_

namespace corvane {

// Attaches to the parent's console when there is one; otherwise, only under
// a debugger, opens a console of its own for standard output and error.
void SetUpConsole();

}  // namespace corvane

#endif  // CORVANE_RUNNER_DEBUG_CONSOLE_H_
