// The settings that steer the simulated core (call_controls.h and
// journal_writer.h say what each one does). They come from the process
// environment when the library loads, and again only when a test calls the
// library's export app_op_sim_reread_settings after changing one. Reading
// the environment on every call made each call cost far more than a real
// core's would: under Wine every read is a request to the system.
#ifndef CORVANE_STANDIN_APP_OP_SETTINGS_H_
#define CORVANE_STANDIN_APP_OP_SETTINGS_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace corvane::app_op_sim {

// Every setting's variable starts with this.
inline constexpr char kSettingPrefix[] = "APP_OP_SIM_";
inline constexpr char kJournalVariable[] = "APP_OP_SIM_JOURNAL";
inline constexpr char kDelaysVariable[] = "APP_OP_SIM_DELAYS_MS";
inline constexpr char kResultsVariable[] = "APP_OP_SIM_RESULTS";
// A decimal seed for the delays drawn from ranges (call_delay.h): every
// read of the settings that finds it starts the draws from it anew.
inline constexpr char kDelaySeedVariable[] = "APP_OP_SIM_DELAY_SEED";
// Read only while the slow-loading variant loads, straight from the
// environment: there is nothing loaded yet to tell.
inline constexpr char kLoadDelayVariable[] = "APP_OP_SIM_LOAD_DELAY_MS";

// The export that makes a loaded library read its settings again.
inline constexpr char kRereadSettingsExport[] = "app_op_sim_reread_settings";

struct Settings {
  // Nothing: no journal is written.
  std::optional<std::filesystem::path> journal;
  std::string delays;
  std::optional<std::string> results;
  std::optional<uint64_t> delay_seed;
};

// A copy of the settings in force. The first use reads them (the library's
// load marker makes that happen at load). A copy, so that a call keeps what
// it read, also a call that never returns while the process ends and the
// library's statics go.
Settings CurrentSettings();

// Takes the settings from the environment again.
void RereadSettings();

}  // namespace corvane::app_op_sim

#endif  // CORVANE_STANDIN_APP_OP_SETTINGS_H_
