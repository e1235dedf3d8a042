// ThreadCheckerImpl: the bound thread id under its own lock.
#include "base/threading/thread_checker_impl.h"

namespace cr_base {

ThreadCheckerImpl::ThreadCheckerImpl() : valid_thread_id_(PlatformThread::CurrentId()) {}

bool ThreadCheckerImpl::CalledOnValidThread() const {
  AutoLock lock(lock_);
  if (valid_thread_id_ == kInvalidThreadId) valid_thread_id_ = PlatformThread::CurrentId();
  return valid_thread_id_ == PlatformThread::CurrentId();
}

void ThreadCheckerImpl::DetachFromThread() {
  AutoLock lock(lock_);
  valid_thread_id_ = kInvalidThreadId;
}

}  // namespace cr_base
