#include "core/core_library.h"

#include <chrono>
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

namespace {

const EntryPoints kNoEntryPoints;

}  // namespace

CoreLibrary::Hold CoreLibrary::Acquire() {
  auto& state = TheCoreLibraryState();
  std::shared_lock lock(state.table_lock);
  // Read under the hold: a call admitted beside a last unload that could not
  // take the table must not start anything in the core.
  if (state.closed) {
    return Hold(std::shared_lock<TableLock>(), &kNoEntryPoints);
  }
  return Hold(std::move(lock), &state.table);
}

CoreLibrary::Hold CoreLibrary::TryAcquire() {
  auto& state = TheCoreLibraryState();
  std::shared_lock lock(state.table_lock, std::try_to_lock);
  if (!lock.owns_lock() || state.closed) {
    return Hold(std::shared_lock<TableLock>(), &kNoEntryPoints);
  }
  return Hold(std::move(lock), &state.table);
}

bool UnloadWithinLimit(CoreLibraryState& state) {
  std::unique_lock exclusive(state.table_lock, std::defer_lock);
  if (!exclusive.try_lock_for(UnloadWaitLimit())) {
    return false;
  }
  // Outcomes are dropped: an unload goes on whatever the core answers. With
  // the table held exclusively no switch-on is inside the core.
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
  // read: then nothing is called. Calls that waited for the table are
  // admitted beside this one; they find the end begun and leave the core
  // alone. A switch-on inside the core already is waited for within the same
  // limit, so that the switch-off reads what it switched on.
  const auto deadline = std::chrono::steady_clock::now() + UnloadWaitLimit();
  std::shared_lock hold(state.table_lock, std::defer_lock);
  if (!hold.try_lock_for(UnloadWaitLimit())) {
    return;
  }
  CoreSession::SwitchOffAtTheEnd(state.table, deadline);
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

bool CoreLibrary::HasEnded() {
  return TheCoreLibraryState().closed;
}

bool CoreLibrary::IsLoaded() {
  auto& state = TheCoreLibraryState();
  std::shared_lock lock(state.table_lock);
  return state.module != nullptr;
}

}  // namespace corvane
