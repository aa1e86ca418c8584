/*
 * Implements a shared and exclusive lock from a mutex, one condition variable and counts of
 * readers and waiting writers. The mutex is held only while these change, not while the lock
 * itself is held.
 */
#include "core/table_lock.h"

namespace corvane {

void TableLock::lock_shared() {
  std::unique_lock lock(mutex_);
  // A thread that already holds a share must not ask for another here: with a writer waiting, each
  // would wait for the other.
  changed_.wait(lock, [this] { return !writer_ && writers_waiting_ == 0; });
  ++readers_;
}

bool TableLock::try_lock_shared() {
  std::lock_guard lock(mutex_);
  if (writer_ || writers_waiting_ > 0) {
    return false;
  }
  ++readers_;
  return true;
}

bool TableLock::try_lock_shared_for(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, limit, [this] { return !writer_ && writers_waiting_ == 0; })) {
    return false;
  }
  ++readers_;
  return true;
}

void TableLock::unlock_shared() {
  std::lock_guard lock(mutex_);
  // Only the last reader can let a writer in, so going from 2 to 1 wakes nobody.
  if (--readers_ == 0) {
    changed_.notify_all();
  }
}

void TableLock::lock() {
  std::unique_lock lock(mutex_);
  // Counted before waiting, so new readers are held back while the present ones finish.
  ++writers_waiting_;
  changed_.wait(lock, [this] { return !writer_ && readers_ == 0; });
  --writers_waiting_;
  writer_ = true;
}

bool TableLock::try_lock_for(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  ++writers_waiting_;
  const bool acquired = changed_.wait_for(lock, limit, [this] { return !writer_ && readers_ == 0; });
  --writers_waiting_;
  if (acquired) {
    writer_ = true;
  } else {
    // Shared requests held back by this one may go on.
    changed_.notify_all();
  }
  return acquired;
}

void TableLock::unlock() {
  std::lock_guard lock(mutex_);
  writer_ = false;
  // Readers and writers wait on the same condition variable, so all are woken and each checks its
  // own condition again.
  changed_.notify_all();
}

}  // namespace corvane
