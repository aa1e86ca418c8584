#include "standin/app_op/tests/sim_test_fixture.h"

#include <fstream>
#include <iterator>
#include <random>

#include "standin/app_op/tests/loaded_library.h"
#include "tests/support/environment.h"

namespace corvane::app_op_sim {

namespace {

std::filesystem::path UniqueJournalPath() {
  std::random_device entropy;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "app-op-journal-";
  if (test != nullptr) {
    name += std::string(test->test_suite_name()) + "-" + test->name() + "-";
  }
  for (char& c : name) {
    if (c == '/') {
      c = '_';
    }
  }
  return std::filesystem::temp_directory_path() /
         (name + std::to_string(entropy()) + std::to_string(entropy()) + ".txt");
}

}  // namespace

std::filesystem::path VariantPath(std::string_view variant) {
  if (variant == "app-op") {
    return testing::ExecutableFolder() / "app-op.dll";
  }
  return testing::ExecutableFolder() / "sim-variants" / std::string(variant) / "app-op.dll";
}

std::optional<std::string> TextOf(const char* text) {
  if (text == nullptr) {
    return std::nullopt;
  }
  return std::string(text);
}

SimTest::SimTest()
    : journal_path_(UniqueJournalPath()), journal_("APP_OP_SIM_JOURNAL", testing::PathToUtf8(journal_path_)) {}

SimTest::~SimTest() {
  std::error_code ignored;
  std::filesystem::remove(journal_path_, ignored);
}

std::string SimTest::JournalBytes() const {
  std::ifstream file(journal_path_, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace corvane::app_op_sim
