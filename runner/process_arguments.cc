#include "runner/process_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "base/text_conversion.h"
#include "base/unique_handle.h"

namespace corvane {

std::vector<std::string> ReadProcessArguments() {
  int count = 0;
  const UniqueLocalMemory<LPWSTR*> argv(CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::string> arguments;
  if (!argv) {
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
