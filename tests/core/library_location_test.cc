/*
 * Checks, on path text alone and without touching the disk, that the library's path is the
 * executable's with the file name replaced.
 */
#include "core/library_loader.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Widens character by character, which is right only for ASCII text such as the cases below.
system_loader::NativeString Native(const char* text) {
  const std::string narrow(text);
  return system_loader::NativeString(narrow.begin(), narrow.end());
}

TEST(LibraryLocationTest, TheLibraryLiesBesideTheExecutable) {
  // Either slash ends the folder, and the last one counts; without one, the bare library name
  // remains.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Program Files\\Corvane\\corvane.exe", "C:\\Program Files\\Corvane\\app-op.dll"},
      {"C:/Corvane/corvane.exe", "C:/Corvane/app-op.dll"},
      {"C:\\mixed/sep\\corvane.exe", "C:\\mixed/sep\\app-op.dll"},
      {"\\\\?\\C:\\very\\long\\corvane.exe", "\\\\?\\C:\\very\\long\\app-op.dll"},
      {"corvane.exe", "app-op.dll"},
      {"", "app-op.dll"},
  };
  for (const auto& [executable, library] : cases) {
    EXPECT_EQ(LibraryPathBeside(Native(executable)), Native(library)) << executable;
  }
}

}  // namespace
}  // namespace corvane
