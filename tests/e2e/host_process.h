// Starts the real corvane.exe from an install folder of its own (the host
// process itself is tests/support's).
#ifndef CORVANE_TESTS_E2E_HOST_PROCESS_H_
#define CORVANE_TESTS_E2E_HOST_PROCESS_H_

#include <filesystem>
#include <string>

#include "tests/support/host_process.h"

namespace corvane::testing {

// A copy of the bundle in a fresh folder, as the user's install folder would
// be, so a test may change it (take data/ away) without touching others.
// The files come from the build's bin folder unless SetBundleSource named
// another folder laid out the same way (build/bundle, as users get it).
// Hosts started from it append their output to one file and write the
// core's journal into it.
class InstallFolder : public HostInstall {
 public:
  InstallFolder();
  ~InstallFolder();

  InstallFolder(const InstallFolder&) = delete;
  InstallFolder& operator=(const InstallFolder&) = delete;

  static void SetBundleSource(std::filesystem::path folder);

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path journal() const { return root_ / "core-journal.txt"; }

  void RemoveData();
  // Puts a variant of the simulated core (a folder under sim-variants) in
  // place of the bundle's.
  void UseCoreVariant(const std::string& variant);

 private:
  explicit InstallFolder(std::filesystem::path root);

  std::filesystem::path root_;
};

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_E2E_HOST_PROCESS_H_
