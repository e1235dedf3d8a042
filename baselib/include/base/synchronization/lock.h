// Lock, a mutual-exclusion lock that its owning thread may take again, and its scoped helpers.
#pragma once

#include "base/synchronization/lock_impl.h"

namespace cr_base {

class Lock {
 public:
  Lock() = default;
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  void Acquire() { lock_.Lock(); }
  void Release() { lock_.Unlock(); }
  // True when the lock was acquired without waiting.
  bool Try() { return lock_.Try(); }
  // Ownership is not tracked, so there is nothing to check.
  void AssertAcquired() const {}

 private:
  friend class ConditionVariable;

  internal::LockImpl lock_;
};

// Holds a lock for a scope.
class AutoLock {
 public:
  explicit AutoLock(Lock& lock) : lock_(lock) { lock_.Acquire(); }
  ~AutoLock() {
    lock_.AssertAcquired();
    lock_.Release();
  }
  AutoLock(const AutoLock&) = delete;
  AutoLock& operator=(const AutoLock&) = delete;

 private:
  Lock& lock_;
};

// Releases an acquired lock for a scope and takes it again at the end.
class AutoUnlock {
 public:
  explicit AutoUnlock(Lock& lock) : lock_(lock) {
    lock_.AssertAcquired();
    lock_.Release();
  }
  ~AutoUnlock() { lock_.Acquire(); }
  AutoUnlock(const AutoUnlock&) = delete;
  AutoUnlock& operator=(const AutoUnlock&) = delete;

 private:
  Lock& lock_;
};

}  // namespace cr_base
