#include "runner/process_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <memory>

#include "base/text_conversion.h"

namespace corvane {
namespace {

struct LocalFreeDeleter {
  void operator()(LPWSTR* argv) const { LocalFree(argv); }
};

}  // namespace

std::vector<std::string> ReadProcessArguments() {
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalFreeDeleter> argv(CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::string> arguments;
  if (argv == nullptr) {
    return arguments;
  }
  for (int index = 1; index < count; ++index) {
    arguments.push_back(WideToUtf8(argv.get()[index]));
  }
  return arguments;
}

bool HasTrayArgument(const std::vector<std::string>& arguments) {
  return std::find(arguments.begin(), arguments.end(), "--tray") != arguments.end();
}

}  // namespace corvane
