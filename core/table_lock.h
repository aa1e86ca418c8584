// The lock behind the holds on the entry-point table: shared by calls into the
// library, exclusive while the table is filled or cleared. On Windows it is
// the system's slim reader/writer lock; MinGW's std::shared_mutex rests on a
// pthread emulation of reader/writer locks that is far less exercised.
#ifndef CORVANE_CORE_TABLE_LOCK_H_
#define CORVANE_CORE_TABLE_LOCK_H_

#ifdef _WIN32
#include <windows.h>
#else
#include <shared_mutex>
#endif

namespace corvane {

class TableLock {
 public:
  TableLock() = default;
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;

#ifdef _WIN32
  void lock() { AcquireSRWLockExclusive(&lock_); }
  void unlock() { ReleaseSRWLockExclusive(&lock_); }
  void lock_shared() { AcquireSRWLockShared(&lock_); }
  bool try_lock_shared() { return TryAcquireSRWLockShared(&lock_) != 0; }
  void unlock_shared() { ReleaseSRWLockShared(&lock_); }

 private:
  SRWLOCK lock_ = SRWLOCK_INIT;
#else
  void lock() { lock_.lock(); }
  void unlock() { lock_.unlock(); }
  void lock_shared() { lock_.lock_shared(); }
  bool try_lock_shared() { return lock_.try_lock_shared(); }
  void unlock_shared() { lock_.unlock_shared(); }

 private:
  std::shared_mutex lock_;
#endif
};

}  // namespace corvane

#endif  // CORVANE_CORE_TABLE_LOCK_H_
