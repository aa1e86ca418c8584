// An install folder laid out like the host's, in which a floor program of the
// build stands in the place of corvane.exe: started through the same code as
// the host, it pays the same launch costs, so the two are measured alike.
#ifndef CORVANE_TESTS_BENCH_WINDOWS_FLOOR_INSTALL_H_
#define CORVANE_TESTS_BENCH_WINDOWS_FLOOR_INSTALL_H_

#include <string>

#include "tests/e2e/host_process.h"

namespace corvane::bench {

inline constexpr char kExitsAtOnce[] = "exits_at_once.exe";
inline constexpr char kHandOver[] = "hand_over.exe";
inline constexpr char kPluginHandOver[] = "plugin_hand_over.exe";
inline constexpr char kMinimalWindow[] = "minimal_window.exe";
inline constexpr char kEngineWindow[] = "engine_window.exe";
inline constexpr char kEnginePluginsWindow[] = "engine_plugins_window.exe";

class FloorInstall {
 public:
  // `program`: the file name of the floor program beside this executable.
  explicit FloorInstall(const std::string& program);

  const testing::InstallFolder& folder() const { return folder_; }

 private:
  testing::InstallFolder folder_;
};

}  // namespace corvane::bench

#endif  // CORVANE_TESTS_BENCH_WINDOWS_FLOOR_INSTALL_H_
