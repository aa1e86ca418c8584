// The lock behind the holds on the entry-point table: shared by calls into
// the library, exclusive while the table is filled or cleared. A waiting
// exclusive request keeps new shared ones out, so a reload is not starved by
// a stream of calls; and it can give up after a time limit, so that a call
// that never returns from the library cannot hang a reload or an exit.
#ifndef CORVANE_CORE_TABLE_LOCK_H_
#define CORVANE_CORE_TABLE_LOCK_H_

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace corvane {

class TableLock {
 public:
  TableLock() = default;
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;

  void lock_shared();
  // Never waits: false while the table is held or wanted exclusively.
  bool try_lock_shared();
  bool try_lock_shared_for(std::chrono::milliseconds limit);
  void unlock_shared();

  void lock();
  bool try_lock_for(std::chrono::milliseconds limit);
  void unlock();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int readers_ = 0;
  int writers_waiting_ = 0;
  bool writer_ = false;
};

}  // namespace corvane

#endif  // CORVANE_CORE_TABLE_LOCK_H_
