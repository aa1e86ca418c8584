// The process-wide state of the core runtime, back to a fresh process's, for
// tests that run several cases in one process. Only while no call runs.
#ifndef CORVANE_TESTS_SUPPORT_PROCESS_STATE_H_
#define CORVANE_TESTS_SUPPORT_PROCESS_STATE_H_

namespace corvane::testing {

// Unloads the library and lets loads fill the table again.
void ReopenCoreLibrary();

// Not initialised, off, no proxy mode, no hold before the first switch-on.
void ResetCoreSession();

// Every option entry back to its start text.
void ResetTunnelOptions();

// All three.
void ResetCoreProcessState();

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_SUPPORT_PROCESS_STATE_H_
