// Stands in for the auto-start operations wherever the VPN channel is tested
// without the Task Scheduler (natively there is no auto-start product): it
// records what the channel asked of it.
#ifndef CORVANE_TESTS_SUPPORT_AUTO_START_DOUBLE_H_
#define CORVANE_TESTS_SUPPORT_AUTO_START_DOUBLE_H_

#include <chrono>
#include <string>
#include <vector>

#include "channel/channel_arguments.h"
#include "tests/support/recording_result.h"

namespace corvane::testing {

struct AutoStartCall {
  ArgumentMap arguments;   // for SetAutoStart and RefreshOnInit
  std::wstring task_name;  // for QueryEnabled
};

class AutoStartDouble {
 public:
  static void Reset();
  static void SetQueryAnswer(bool enabled);

  static std::vector<AutoStartCall> Queries();
  static std::vector<AutoStartCall> Sets();
  static std::vector<AutoStartCall> Refreshes();

  // Waits until at least `count` refreshes have been recorded.
  static bool WaitForRefreshes(size_t count, std::chrono::milliseconds limit = kPatience);
};

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_SUPPORT_AUTO_START_DOUBLE_H_
