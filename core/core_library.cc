#include "core/core_library.h"

#include <memory>
#include <mutex>

#include "base/no_destructor.h"
#include "base/worker.h"
#include "core/core_library_state.h"
#include "core/core_session.h"
#include "core/load_settings.h"
#include "core/one_shot_signal.h"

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

bool UnloadWithinLimit(CoreLibraryState& state) {
  std::unique_lock exclusive(state.table_lock, std::defer_lock);
  if (!exclusive.try_lock_for(UnloadWaitLimit())) {
    return false;
  }
  // Outcomes are dropped: an unload goes on whatever the core answers.
  CoreSession::SwitchOffWith(state.table);
  CoreSession::ExitWith(state.table);
  if (state.module != nullptr) {
    module_os::ReleaseModule(state.module);
    state.module = nullptr;
  }
  state.table = EntryPoints{};
  return true;
}

namespace {

// The steps of the last unload, on a thread of their own.
void UnloadForGood(CoreLibraryState& state) {
  if (UnloadWithinLimit(state)) {
    return;
  }
  // A call is stuck inside the library. Nothing of the core must keep
  // running once the process is gone, so it is still switched off and exited
  // beside the stuck call, as calls from several threads may be. When a
  // reload holds the table itself, stuck in the core, the table may not be
  // read: then nothing is called.
  std::shared_lock hold(state.table_lock, std::defer_lock);
  if (!hold.try_lock_for(UnloadWaitLimit())) {
    return;
  }
  CoreSession::SwitchOffWith(state.table);
  CoreSession::ExitWith(state.table);
}

}  // namespace

void CoreLibrary::Unload(bool ending) {
  if (!ending) {
    return;
  }
  auto& state = TheCoreLibraryState();
  if (state.closed.exchange(true)) {
    return;
  }
  // The caller is the window's thread, which must not be held by a core call
  // that never comes back: it waits for the steps only as long as their own
  // two waits may take, and leaves a stuck thread behind.
  auto finished = std::make_shared<OneShotSignal>();
  const auto unload = [&state, finished] {
    UnloadForGood(state);
    finished->Raise();
  };
  if (!StartDetachedThread(unload)) {
    unload();
    return;
  }
  finished->WaitFor(2 * UnloadWaitLimit());
}

bool CoreLibrary::IsLoaded() {
  auto& state = TheCoreLibraryState();
  std::shared_lock lock(state.table_lock);
  return state.module != nullptr;
}

}  // namespace corvane
