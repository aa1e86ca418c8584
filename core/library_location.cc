/*
 * Builds the library's path by cutting the executable's path after its last separator and
 * appending the fixed file name.
 */
#include "core/library_location.h"

namespace corvane {

module_os::NativeString LibraryPathBeside(const module_os::NativeString& executable_path) {
  using Char = module_os::NativeString::value_type;
  // Spelling out each character lets one array serve both narrow and wide strings; the closing
  // zero is needed because find_last_of and += read up to it.
  static constexpr Char kSeparators[] = {Char('\\'), Char('/'), Char('\0')};
  static constexpr Char kLibraryName[] = {Char('a'), Char('p'), Char('p'), Char('-'), Char('o'), Char('p'),
                                          Char('.'), Char('d'), Char('l'), Char('l'), Char('\0')};
  const auto last = executable_path.find_last_of(kSeparators);
  // For "C:\Apps\x.exe" the last separator is at 7, so the first 8 characters, "C:\Apps\", are
  // kept.
  module_os::NativeString path =
      last == module_os::NativeString::npos ? module_os::NativeString() : executable_path.substr(0, last + 1);
  path += kLibraryName;
  return path;
}

}  // namespace corvane
