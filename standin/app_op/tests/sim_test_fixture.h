// Each test gets its own journal file and starts with none of the simulated
// core's controls set.
#ifndef CORVANE_TESTS_APP_OP_SIM_TEST_FIXTURE_H_
#define CORVANE_TESTS_APP_OP_SIM_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/app_op/testing/journal.h"
#include "tests/support/environment.h"

namespace corvane::app_op_sim {

using corvane::testing::ScopedEnvironment;

// Where the build puts a variant ("app-op" is the full library).
std::filesystem::path VariantPath(std::string_view variant);

// A property answer as a value: nothing for a null pointer.
std::optional<std::string> TextOf(const char* text);

class SimTest : public ::testing::Test {
 protected:
  SimTest();
  ~SimTest() override;

  std::vector<JournalLine> Journal() const { return ReadJournal(journal_path_); }
  // The journal's bytes as they are on disk, escapes and all.
  std::string JournalBytes() const;

  const std::filesystem::path journal_path_;

 private:
  ScopedEnvironment journal_;
  ScopedEnvironment delays_{"APP_OP_SIM_DELAYS_MS", std::nullopt};
  ScopedEnvironment results_{"APP_OP_SIM_RESULTS", std::nullopt};
  ScopedEnvironment load_delay_{"APP_OP_SIM_LOAD_DELAY_MS", std::nullopt};
};

}  // namespace corvane::app_op_sim

#endif  // CORVANE_TESTS_APP_OP_SIM_TEST_FIXTURE_H_
