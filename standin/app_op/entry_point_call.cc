#include "standin/app_op/entry_point_call.h"

#include <cstring>

#include "standin/app_op/call_controls.h"
#include "standin/app_op/call_delay.h"
#include "standin/app_op/journal_writer.h"
#include "standin/app_op/settings.h"
#include "standin/app_op/simulated_core.h"

namespace corvane::app_op_sim {

namespace {

constexpr char kNullText[] = "null";

std::optional<std::string> ResultSetting(const Settings& settings, std::string_view name) {
  if (!settings.results) {
    return std::nullopt;
  }
  return FindResultSetting(*settings.results, name);
}

}  // namespace

std::string JournalArgument(const char* text) {
  return text == nullptr ? std::string(kNullText) : std::string(text);
}

std::string JournalOptionValue(std::string_view key, const char* value) {
  if (value != nullptr && IsSecretOption(key)) {
    return "<" + std::to_string(std::strlen(value)) + " bytes>";
  }
  return JournalArgument(value);
}

EntryPointCall::EntryPointCall(std::string_view name, std::vector<std::string> journal_arguments)
    : name_(name), journal_arguments_(std::move(journal_arguments)), settings_(CurrentSettings()) {
  AppendJournalLine(settings_.journal, "call", name_, journal_arguments_);
  WaitOut(ChooseDelay(settings_.delays, name_));
}

std::optional<int32_t> EntryPointCall::IntOverride() const {
  std::optional<std::string> setting = ResultSetting(settings_, name_);
  if (!setting) {
    return std::nullopt;
  }
  return ParseIntResult(*setting);
}

std::optional<std::optional<std::string>> EntryPointCall::TextOverride() const {
  std::optional<std::string> setting = ResultSetting(settings_, name_);
  if (!setting) {
    return std::nullopt;
  }
  if (*setting == kNullText) {
    return std::optional<std::string>();
  }
  return std::optional<std::string>(std::move(*setting));
}

void EntryPointCall::Return() const {
  AppendJournalLine(settings_.journal, "return", name_, journal_arguments_);
}

int EntryPointCall::Return(int result) const {
  std::vector<std::string> fields = journal_arguments_;
  fields.push_back(std::to_string(result));
  AppendJournalLine(settings_.journal, "return", name_, fields);
  return result;
}

const char* EntryPointCall::Return(const char* result) const {
  std::vector<std::string> fields = journal_arguments_;
  fields.push_back(JournalArgument(result));
  AppendJournalLine(settings_.journal, "return", name_, fields);
  return result;
}

}  // namespace corvane::app_op_sim
