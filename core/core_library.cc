#include "core/core_library.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/worker.h"
#include "core/core_records.h"
#include "core/core_session.h"
#include "core/library_loader.h"
#include "core/library_path_and_limits.h"

namespace corvane {

namespace {

using Records = CoreLibraryRecords;

const EntryPoints kNoEntryPoints;

Records& TheRecords() {
  return TheCoreRecords().library;
}

// Fills every slot whose name `resolve` finds, in table order; `resolve`
// returns the address exported under a name, or null.
template <typename Resolve>
EntryPoints ResolveEntryPoints(Resolve&& resolve) {
  EntryPoints table;
#define CORVANE_RESOLVE_ENTRY_POINT(name, result, parameters) \
  table.name = reinterpret_cast<decltype(table.name)>(resolve(#name));
  CORVANE_CORE_ENTRY_POINTS(CORVANE_RESOLVE_ENTRY_POINT)
#undef CORVANE_RESOLVE_ENTRY_POINT
  return table;
}

// Takes the table exclusively within the unload's time limit, then switches
// the tunnel off, exits the core, frees the library and clears the table.
// False, with nothing done, when calls inside the library did not come back
// in time.
bool UnloadWithinLimit(Records& records) {
  std::unique_lock exclusive(records.table_lock, std::defer_lock);
  if (!exclusive.try_lock_for(UnloadWaitLimit())) {
    return false;
  }
  // Outcomes are dropped: an unload goes on whatever the core answers. With
  // the table held exclusively no switch-on is inside the core.
  CoreSession::SwitchOffWith(records.table);
  CoreSession::ExitWith(records.table);
  records.module.reset();
  records.table = EntryPoints{};
  records.loaded = false;
  return true;
}

// The steps of the last unload, on a thread of their own.
void UnloadForGood(Records& records) {
  if (UnloadWithinLimit(records)) {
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
  std::shared_lock hold(records.table_lock, std::defer_lock);
  if (!hold.try_lock_for(UnloadWaitLimit())) {
    return;
  }
  CoreSession::SwitchOffAtTheEnd(records.table, deadline);
  CoreSession::ExitWith(records.table);
}

}  // namespace

CoreLibrary::Hold CoreLibrary::Acquire() {
  auto& records = TheRecords();
  std::shared_lock lock(records.table_lock);
  // Read under the hold: a call admitted beside a last unload that could not
  // take the table must not start anything in the core.
  if (records.closed) {
    return Hold(std::shared_lock<TimedLock>(), &kNoEntryPoints);
  }
  return Hold(std::move(lock), &records.table);
}

CoreLibrary::Hold CoreLibrary::TryAcquire() {
  auto& records = TheRecords();
  std::shared_lock lock(records.table_lock, std::try_to_lock);
  if (!lock.owns_lock() || records.closed) {
    return Hold(std::shared_lock<TimedLock>(), &kNoEntryPoints);
  }
  return Hold(std::move(lock), &records.table);
}

void CoreLibrary::Load(const SharedReply& reply) {
  auto& records = TheRecords();
  std::lock_guard serial(records.load_mutex);
  const system_loader::NativeString path = CoreLibraryPath();
  const auto reply_not_loaded = [&reply, &path](uint32_t error) {
    reply->Error("file_not_found",
                 system_loader::ToUtf8(path) + " not found. Error code: " + std::to_string(error));
  };

  // After the process's last unload nothing loads the library again.
  if (records.closed) {
    reply_not_loaded(system_loader::kShutdownInProgress);
    return;
  }

  // A call stuck inside the loaded library keeps it loaded, and in use:
  // freeing it under the call is not an option.
  if (IsLoaded() && !UnloadWithinLimit(records)) {
    reply->Error("timeout", "DLL unload timed out");
    return;
  }

  auto request = std::make_shared<LoadRequest>(path);
  if (!StartDetachedThread([request] { request->Run(); })) {
    reply->Error(kWorkerStartFailed, kWorkerStartFailedMessage);
    return;
  }

  // The wait holds no part of the table: meanwhile calls find it empty and
  // answer as their slots say, and the platform thread never waits for this.
  auto outcome = request->Wait(LoadTimeLimit());
  if (!outcome) {
    reply->Error("timeout", "DLL load timed out");
    return;
  }
  if (!outcome->module) {
    reply_not_loaded(outcome->error);
    return;
  }

  bool stored = false;
  {
    std::unique_lock exclusive(records.table_lock);
    // Decided under the table's lock, so the last unload either finds this
    // library in the table and unloads it, or the table is never filled.
    if (!records.closed) {
      records.module = std::move(outcome->module);
      records.table = ResolveEntryPoints(
          [&records](const char* name) { return system_loader::ResolveSymbol(records.module, name); });
      records.loaded = true;
      stored = true;
    }
  }
  if (!stored) {
    outcome.reset();  // frees the library, outside the table's lock
    reply_not_loaded(system_loader::kShutdownInProgress);
    return;
  }
  reply->Success();
}

void CoreLibrary::Unload() {
  auto& records = TheRecords();
  std::shared_ptr<OneShotSignal> finished;
  std::chrono::steady_clock::time_point deadline;
  bool first = false;
  {
    std::lock_guard lock(records.last_unload_mutex);
    first = !records.closed.exchange(true);
    if (first) {
      // The caller is the window's thread, which must not be held by a core
      // call that never comes back: it waits for the steps only as long as
      // their own two waits may take, and leaves a stuck thread behind.
      records.last_unload_done = std::make_shared<OneShotSignal>();
      records.last_unload_deadline = std::chrono::steady_clock::now() + 2 * UnloadWaitLimit();
    }
    finished = records.last_unload_done;
    deadline = records.last_unload_deadline;
  }
  if (first) {
    const auto unload = [&records, finished] {
      UnloadForGood(records);
      finished->Raise();
    };
    if (!StartDetachedThread(unload)) {
      unload();
      return;
    }
  }
  // A later caller (the end of the session during a close's unload) goes
  // on no sooner than the first: the process ends right after it.
  if (finished) {
    const auto left = std::max(deadline - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration{});
    finished->WaitFor(std::chrono::ceil<std::chrono::milliseconds>(left));
  }
}

bool CoreLibrary::HasEnded() {
  return TheRecords().closed;
}

bool CoreLibrary::IsLoaded() {
  return TheRecords().loaded;
}

}  // namespace corvane
