#include "core/core_library.h"

#include <mutex>

#include "bridge/no_destructor.h"
#include "core/core_library_state.h"
#include "core/core_session.h"

namespace corvane {

CoreLibraryState& TheCoreLibraryState() {
  static NoDestructor<CoreLibraryState> state;
  return state.get();
}

CoreLibrary::Hold CoreLibrary::Acquire() {
  auto& state = TheCoreLibraryState();
  return Hold(std::shared_lock(state.table_lock), &state.table);
}

CoreLibrary::Hold CoreLibrary::TryAcquire() {
  static const EntryPoints kNoEntryPoints;
  auto& state = TheCoreLibraryState();
  std::shared_lock lock(state.table_lock, std::try_to_lock);
  if (!lock.owns_lock()) {
    return Hold(std::shared_lock<TableLock>(), &kNoEntryPoints);
  }
  return Hold(std::move(lock), &state.table);
}

void CoreLibrary::Unload(bool ending) {
  if (!ending) {
    return;
  }
  auto& state = TheCoreLibraryState();
  std::unique_lock exclusive(state.table_lock);
  // Outcomes are dropped: an unload goes on whatever the core answers.
  CoreSession::SwitchOffWith(state.table);
  CoreSession::ExitWith(state.table);
  if (state.module != nullptr) {
    module_os::ReleaseModule(state.module);
    state.module = nullptr;
  }
  state.table = EntryPoints{};
}

bool CoreLibrary::IsLoaded() {
  auto& state = TheCoreLibraryState();
  std::shared_lock lock(state.table_lock);
  return state.module != nullptr;
}

void CoreLibrary::SetExecutablePathForTesting(std::optional<module_os::NativeString> path) {
  auto& state = TheCoreLibraryState();
  std::lock_guard lock(state.seam_mutex);
  state.executable_path_override = std::move(path);
}

void CoreLibrary::SetLoadTimeLimitForTesting(std::optional<std::chrono::milliseconds> limit) {
  auto& state = TheCoreLibraryState();
  std::lock_guard lock(state.seam_mutex);
  state.load_time_limit_override = limit;
}

}  // namespace corvane
