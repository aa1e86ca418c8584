// Counts the calls a benchmark has in flight and how they were answered. A
// call counts as in flight until its result is released, which for a worker
// method happens on the worker, after the handler has long returned. Its
// results encode the answer as the engine's do, on the thread that answers.
#ifndef CORVANE_TESTS_BENCH_CALL_TALLY_H_
#define CORVANE_TESTS_BENCH_CALL_TALLY_H_

#include <atomic>
#include <memory>

#include "flutter/encodable_value.h"
#include "flutter/method_result.h"

namespace corvane::bench {

class CallTally {
 public:
  enum class Answer { kNone, kSuccess, kError, kNotImplemented };

  // A result for one call; its answer and its release are counted here. The
  // tally must outlive it.
  std::unique_ptr<flutter::MethodResult<flutter::EncodableValue>> NewResult();

  // For work that is not a call: the same in-flight count, by hand.
  void Start() { ++in_flight_; }
  void Finish() { --in_flight_; }

  int in_flight() const { return in_flight_; }

  // Blocks while more than `limit` calls are in flight.
  void WaitUntilAtMost(int limit) const;

  // How the most recent call was answered.
  Answer last_answer() const { return last_answer_; }
  void set_last_answer(Answer answer) { last_answer_ = answer; }

 private:
  std::atomic<int> in_flight_{0};
  std::atomic<Answer> last_answer_{Answer::kNone};
};

}  // namespace corvane::bench

#endif  // CORVANE_TESTS_BENCH_CALL_TALLY_H_
