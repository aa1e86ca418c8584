/*
 * Puts a floor program from beside this executable in the place of the install folder's own
 * executable; a failed copy throws.
 */
#include "tests/bench/windows/floor_install.h"

#include <filesystem>

#include "tests/support/environment.h"

namespace corvane::bench {

FloorInstall::FloorInstall(const std::string& program) {
  std::filesystem::copy_file(testing::ExecutableFolder() / program, folder_.executable(),
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace corvane::bench
