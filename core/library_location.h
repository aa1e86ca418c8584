// Where the core library is looked for: beside the executable.
#ifndef CORVANE_CORE_LIBRARY_LOCATION_H_
#define CORVANE_CORE_LIBRARY_LOCATION_H_

#include "core/module_os.h"

namespace corvane {

// The folder of `executable_path` (up to and including its last backslash or
// slash; empty when it has none) followed by "app-op.dll".
module_os::NativeString LibraryPathBeside(const module_os::NativeString& executable_path);

}  // namespace corvane

#endif  // CORVANE_CORE_LIBRARY_LOCATION_H_
