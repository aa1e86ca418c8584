// One call of an entry point as the journal and the test controls see it: the
// call line and the configured delay when it starts, the return line when it
// ends, and the configured result in place of the simulated one, all under
// the settings in force when it started.
#ifndef CORVANE_STANDIN_APP_OP_ENTRY_POINT_CALL_H_
#define CORVANE_STANDIN_APP_OP_ENTRY_POINT_CALL_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/app_op/settings.h"

namespace corvane::app_op_sim {

// How an argument appears in the journal: "null" for a null pointer.
std::string JournalArgument(const char* text);
// The value of an option as the journal shows it: secrets by their length only.
std::string JournalOptionValue(std::string_view key, const char* value);

class EntryPointCall {
 public:
  // Journals the call, then waits out the delay set for this entry point.
  EntryPointCall(std::string_view name, std::vector<std::string> journal_arguments);

  EntryPointCall(const EntryPointCall&) = delete;
  EntryPointCall& operator=(const EntryPointCall&) = delete;

  // The result a test asked this entry point to give, if any.
  std::optional<int32_t> IntOverride() const;
  // Outer nothing: no override. Inner nothing: answer a null pointer.
  std::optional<std::optional<std::string>> TextOverride() const;

  // Journal the return and pass the result through.
  void Return() const;
  int Return(int result) const;
  const char* Return(const char* result) const;

 private:
  std::string_view name_;
  std::vector<std::string> journal_arguments_;
  const Settings settings_;
};

}  // namespace corvane::app_op_sim

#endif  // CORVANE_STANDIN_APP_OP_ENTRY_POINT_CALL_H_
