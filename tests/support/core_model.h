// A reference model of what the core may see, checked against the simulated
// core's journal: the order rules the host must keep, whatever runs at once.
//
//   - a switch-on only while off, and never during another switch;
//   - a switch-off only while on, of the kind that was switched on, and
//     never during another switch-off;
//   - no call outside a load and unload of the library, and none still
//     inside when it is freed;
//   - a library that was used is told to exit before it is freed;
//   - the core initialised at most once in the process.
//
// Lines are fed in journal order, which is the order in which they were
// written; the model keeps its state from one batch of lines to the next.
#ifndef CORVANE_TESTS_SUPPORT_CORE_MODEL_H_
#define CORVANE_TESTS_SUPPORT_CORE_MODEL_H_

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "standin/app_op/testing/journal.h"

namespace corvane::testing {

class CoreModel {
 public:
  enum class Switched { kOff, kTunnel, kProxy };

  void Feed(const app_op_sim::JournalLine& line);

  // What broke a rule so far, one line each.
  const std::vector<std::string>& violations() const { return violations_; }

  bool loaded() const { return loaded_; }
  Switched switched() const { return switched_; }
  // No call is inside the library.
  bool quiet() const { return inside_ == 0; }

 private:
  void Violation(const app_op_sim::JournalLine& line, const std::string& what);

  bool loaded_ = false;
  bool used_ = false;
  bool exited_ = false;
  Switched switched_ = Switched::kOff;
  int switching_on_ = 0;
  int switching_off_ = 0;
  int initialisations_ = 0;
  size_t inside_ = 0;
  std::map<std::string, int> calls_inside_;
  size_t line_number_ = 0;
  std::vector<std::string> violations_;
};

// The lines of a journal that grows: each Read gives those completed since
// the last one.
class JournalTail {
 public:
  explicit JournalTail(std::filesystem::path path) : path_(std::move(path)) {}

  std::vector<app_op_sim::JournalLine> Read();

 private:
  std::filesystem::path path_;
  std::streamoff offset_ = 0;
};

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_SUPPORT_CORE_MODEL_H_
