#include "runner/process_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <memory>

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

std::string WideToUtf8(const wchar_t* text) {
  if (text == nullptr) {
    return {};
  }
  // WC_ERR_INVALID_CHARS: an unpaired surrogate fails the conversion rather
  // than turning into replacement characters.
  const int with_terminator = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
  const int size = with_terminator - 1;
  if (size <= 0) {
    return {};
  }
  std::string utf8(static_cast<size_t>(size), '\0');
  const int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, static_cast<int>(std::wcslen(text)),
                                          utf8.data(), size, nullptr, nullptr);
  if (written == 0) {
    return {};
  }
  return utf8;
}

bool HasTrayArgument(const std::vector<std::string>& arguments) {
  return std::find(arguments.begin(), arguments.end(), "--tray") != arguments.end();
}

}  // namespace corvane
