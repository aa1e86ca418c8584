#include "installer/program_path.h"

#include <windows.h>

#include <cwctype>

namespace corvane {
namespace {

std::wstring Unquoted(const std::wstring& path) {
  const size_t first = path.find_first_not_of(L" \t");
  if (first == std::wstring::npos) {
    return {};
  }
  const size_t last = path.find_last_not_of(L" \t");
  std::wstring trimmed = path.substr(first, last - first + 1);
  if (trimmed.size() >= 2 && trimmed.front() == L'"' && trimmed.back() == L'"') {
    trimmed = trimmed.substr(1, trimmed.size() - 2);
  }
  return trimmed;
}

std::wstring Expanded(const std::wstring& path) {
  if (path.find(L'%') == std::wstring::npos) {
    return path;
  }
  const DWORD needed = ExpandEnvironmentStringsW(path.c_str(), nullptr, 0);
  if (needed == 0) {
    return path;
  }
  std::wstring expanded(needed, L'\0');
  const DWORD written = ExpandEnvironmentStringsW(path.c_str(), expanded.data(), needed);
  if (written == 0 || written > needed) {
    return path;
  }
  expanded.resize(written - 1);
  return expanded;
}

}  // namespace

bool NamesProgram(const std::wstring& action_path, const std::wstring& program) {
  const std::wstring path = Expanded(Unquoted(action_path));
  if (path.empty() || program.empty()) {
    return false;
  }
  return CompareStringOrdinal(path.c_str(), static_cast<int>(path.size()), program.c_str(),
                              static_cast<int>(program.size()), TRUE) == CSTR_EQUAL;
}

bool IsAbsolutePath(const std::wstring& path) {
  const bool drive = path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\';
  const bool share = path.size() >= 3 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'\\';
  return drive || share;
}

std::wstring FileNameOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace corvane
