// ThreadCheckerImpl: remembers one thread and tells whether the caller runs on it.
#pragma once

#include "base/synchronization/lock.h"
#include "base/threading/platform_thread.h"

namespace cr_base {

class ThreadCheckerImpl {
 public:
  // Bound to the constructing thread.
  ThreadCheckerImpl();
  ThreadCheckerImpl(const ThreadCheckerImpl&) = delete;
  ThreadCheckerImpl& operator=(const ThreadCheckerImpl&) = delete;

  // Binds to the calling thread when unbound.
  bool CalledOnValidThread() const;
  // The next CalledOnValidThread binds again.
  void DetachFromThread();

 private:
  mutable Lock lock_;
  mutable PlatformThreadId valid_thread_id_;
};

}  // namespace cr_base
