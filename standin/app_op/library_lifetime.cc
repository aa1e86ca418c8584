// Reads the settings and marks the library's load and unload in the journal,
// and makes loading slow in the variant built for that.
#include "standin/app_op/journal_writer.h"
#include "standin/app_op/settings.h"

#ifdef APP_OP_SIM_SLOW_LOAD
#include "standin/app_op/call_controls.h"
#include "standin/app_op/call_delay.h"
#include "standin/app_op/environment.h"
#endif

#ifndef APP_OP_SIM_VARIANT_NAME
#error "APP_OP_SIM_VARIANT_NAME names the variant in the load and unload lines"
#endif

namespace corvane::app_op_sim {

namespace {

#ifdef APP_OP_SIM_SLOW_LOAD
constexpr std::chrono::milliseconds kDefaultLoadDelay{25000};

CallDelay LoadDelay() {
  const std::optional<std::string> setting = ReadEnvironment(kLoadDelayVariable);
  std::optional<CallDelay> parsed = setting ? ParseCallDelay(*setting) : std::nullopt;
  return parsed.value_or(
      CallDelay{CallDelay::Kind::kFixed, kDefaultLoadDelay, kDefaultLoadDelay});
}
#endif

// Constructed while the loader maps the library (inside LoadLibrary or dlopen),
// destroyed while it unmaps it, or at process end when nobody unloaded it.
class LibraryLifetime {
 public:
  LibraryLifetime() {
#ifdef APP_OP_SIM_SLOW_LOAD
    WaitOut(LoadDelay());
#endif
    // The settings are read here, and then only when a test asks again.
    AppendJournalLine(CurrentSettings().journal, "load", APP_OP_SIM_VARIANT_NAME, {});
  }

  ~LibraryLifetime() {
    AppendJournalLine(CurrentSettings().journal, "unload", APP_OP_SIM_VARIANT_NAME, {},
                      JournalWait::kBounded);
  }

  LibraryLifetime(const LibraryLifetime&) = delete;
  LibraryLifetime& operator=(const LibraryLifetime&) = delete;
};

const LibraryLifetime library_lifetime;

}  // namespace

}  // namespace corvane::app_op_sim
