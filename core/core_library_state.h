// The process-wide state behind CoreLibrary, shared by its holds, the loader
// and the unload. Only this folder includes it, and the tests' reset of the
// process-wide state.
#ifndef CORVANE_CORE_CORE_LIBRARY_STATE_H_
#define CORVANE_CORE_CORE_LIBRARY_STATE_H_

#include <atomic>
#include <mutex>

#include "core/entry_points.h"
#include "core/module_os.h"
#include "core/table_lock.h"

namespace corvane {

struct CoreLibraryState {
  // Shared by every call into the library, exclusive while a load stores the
  // table or an unload clears it.
  TableLock table_lock;
  module_os::ModuleHandle module = nullptr;
  EntryPoints table;

  // Orders whole loads, including their wait for the loading thread.
  std::mutex load_mutex;

  // Set when the process's last unload begins (the end of the session or of
  // the message loop): from then on no load fills the table again.
  std::atomic<bool> closed{false};
};

CoreLibraryState& TheCoreLibraryState();

// Takes the table exclusively within the unload's time limit, then switches
// the tunnel off, exits the core, frees the library and clears the table.
// False, with nothing done, when calls inside the library did not come back
// in time.
bool UnloadWithinLimit(CoreLibraryState& state);

}  // namespace corvane

#endif  // CORVANE_CORE_CORE_LIBRARY_STATE_H_
