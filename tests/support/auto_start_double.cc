#include "tests/support/auto_start_double.h"

#include <condition_variable>
#include <mutex>

#include "autostart/auto_start_task.h"
#include "base/no_destructor.h"

namespace corvane {
namespace {

struct DoubleState {
  std::mutex mutex;
  std::condition_variable changed;
  bool query_answer = false;
  std::vector<testing::AutoStartCall> queries, sets, refreshes;
};

DoubleState& State() {
  static NoDestructor<DoubleState> state;
  return state.get();
}

void Record(std::vector<testing::AutoStartCall>& calls, testing::AutoStartCall call) {
  auto& state = State();
  {
    std::lock_guard lock(state.mutex);
    calls.push_back(std::move(call));
  }
  state.changed.notify_all();
}

}  // namespace

void AutoStartTask::SetAutoStart(const ArgumentMap& arguments, const SharedReply& reply) {
  Record(State().sets, {arguments, {}});
  reply->Success();
}

bool AutoStartTask::QueryEnabled(const std::wstring& task_name) {
  Record(State().queries, {{}, task_name});
  std::lock_guard lock(State().mutex);
  return State().query_answer;
}

void AutoStartTask::RefreshOnInit(const ArgumentMap& arguments) {
  Record(State().refreshes, {arguments, {}});
}

namespace testing {

void AutoStartDouble::Reset() {
  std::lock_guard lock(State().mutex);
  State().query_answer = false;
  State().queries.clear();
  State().sets.clear();
  State().refreshes.clear();
}

void AutoStartDouble::SetQueryAnswer(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().query_answer = enabled;
}

std::vector<AutoStartCall> AutoStartDouble::Queries() {
  std::lock_guard lock(State().mutex);
  return State().queries;
}

std::vector<AutoStartCall> AutoStartDouble::Sets() {
  std::lock_guard lock(State().mutex);
  return State().sets;
}

std::vector<AutoStartCall> AutoStartDouble::Refreshes() {
  std::lock_guard lock(State().mutex);
  return State().refreshes;
}

bool AutoStartDouble::WaitForRefreshes(size_t count, std::chrono::milliseconds limit) {
  std::unique_lock lock(State().mutex);
  return State().changed.wait_for(lock, limit, [count] { return State().refreshes.size() >= count; });
}

}  // namespace testing
}  // namespace corvane
