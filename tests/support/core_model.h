// A reference model of what the core may see, checked against the simulated
// core's journal: the order rules the host must keep, whatever runs at once.
//
//   - a switch-on only while off, and never during another switch;
//   - a switch-off only while on, of the kind that was switched on, and
//     never during another switch-off;
//   - no call outside a load and unload of the library, and none still
//     inside when it is freed;
//   - a library that was used is told to exit before it is freed, and
//     nothing is called between that exit and the free (the unload has
//     cleared the table by then);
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

  // What broke a rule so far, one line each; also that the model saw no
  // journal line at all, which would let any host pass.
  std::vector<std::string> violations() const;

  // The host's own view, checked against the core's: the host believes
  // `host` is switched on, and has had at least `calls` answered that each
  // reached the core. Each disagreement is recorded as a violation.
  void ExpectHostState(Switched host, const std::string& where);
  void ExpectCallsAtLeast(size_t calls, const std::string& where);

  bool loaded() const { return loaded_; }
  Switched switched() const { return switched_; }
  // No call is inside the library.
  bool quiet() const { return inside_ == 0; }
  // Entry-point calls seen so far.
  size_t calls() const { return calls_; }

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
  size_t calls_ = 0;
  // The first call since the last op_tunnel_exit returned, if any.
  std::string called_after_exit_;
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
