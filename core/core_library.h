// The one record of the loaded core library: its module and the table of its
// entry points. Every call into the library goes through a Hold, so nothing
// ever calls into a library that is being or has been freed.
#ifndef CORVANE_CORE_CORE_LIBRARY_H_
#define CORVANE_CORE_CORE_LIBRARY_H_

#include <shared_mutex>

#include "channel/shared_reply.h"
#include "core/entry_points.h"
#include "core/table_lock.h"

namespace corvane {

class CoreLibrary {
 public:
  // A shared hold on the table. While one is alive the library is neither
  // freed nor refilled; keep it from the slot test through the call, and
  // never take a second one on the same thread.
  class Hold {
   public:
    Hold(Hold&&) noexcept = default;
    Hold& operator=(Hold&&) noexcept = default;

    const EntryPoints& entry_points() const { return *table_; }

   private:
    friend class CoreLibrary;
    Hold(std::shared_lock<TableLock> lock, const EntryPoints* table)
        : lock_(std::move(lock)), table_(table) {}

    std::shared_lock<TableLock> lock_;
    const EntryPoints* table_;
  };

  // For workers: waits while a load stores its table or an unload runs.
  // Once the process's last unload has begun, every slot shows empty: no new
  // call reaches the core, and each answers as when the library is gone.
  static Hold Acquire();

  // For the platform thread, which never waits: while the table is taken
  // exclusively, and once the last unload has begun, the hold shows every
  // slot empty.
  static Hold TryAcquire();

  // "access": loads (or reloads) app-op.dll beside the executable within the
  // time limit and fills the table; answers `reply` exactly once. Runs on
  // the call's worker. Two loads run one after the other.
  static void Load(const SharedReply& reply);

  // The process's last unload, when the process is about to end; nothing at
  // all when `ending` is false. From its start no new call reaches the core.
  // Switches the tunnel off (once a switch-on inside the core has come
  // back), exits the core, frees the library and clears the table, and from
  // then on nothing loads it again: a load still under way is freed and
  // answered as failed. Returns within twice the unload wait limit whatever
  // the core does: the calls into the core run on a thread of their own. A
  // call that does not come back keeps the library from being freed under
  // it; the tunnel is then still switched off and the core exited beside it,
  // unless a reload holds the table while itself stuck, in which case
  // nothing can be called safely and nothing is. Only the first call does
  // anything: after the end of the session, the unload of the process's end
  // calls nothing.
  static void Unload(bool ending);

  static bool IsLoaded();

  // Whether the process's last unload has begun.
  static bool HasEnded();

};

}  // namespace corvane

#endif  // CORVANE_CORE_CORE_LIBRARY_H_
