// MessageLoopProxyImpl: posts under a lock that the loop's destruction also takes.
#include "base/message_loop_proxy_impl.h"

#include "base/message_loop/message_loop.h"
#include "base/threading/thread_restrictions.h"

namespace cr_base {

// Binds to the loop of the constructing thread; without one the target is null and posts return
// false.
MessageLoopProxyImpl::MessageLoopProxyImpl() : target_message_loop_(MessageLoop::current()) {}

MessageLoopProxyImpl::~MessageLoopProxyImpl() = default;

bool MessageLoopProxyImpl::PostDelayedTask(const Location& from_here, const Closure& task,
                                           TimeDelta delay) {
  return PostTaskHelper(from_here, task, delay, true);
}

bool MessageLoopProxyImpl::PostDelayedTask(const Location& from_here, const Closure& task,
                                           int64_t delay_ms) {
  return PostDelayedTask(from_here, task, TimeDelta::FromMilliseconds(delay_ms));
}

bool MessageLoopProxyImpl::PostNonNestableDelayedTask(const Location& from_here,
                                                      const Closure& task, TimeDelta delay) {
  return PostTaskHelper(from_here, task, delay, false);
}

bool MessageLoopProxyImpl::PostNonNestableDelayedTask(const Location& from_here,
                                                      const Closure& task, int64_t delay_ms) {
  return PostNonNestableDelayedTask(from_here, task, TimeDelta::FromMilliseconds(delay_ms));
}

bool MessageLoopProxyImpl::RunsTasksOnCurrentThread() const {
  // Worker threads run with singletons disallowed; the current-loop slot is one.
  ThreadRestrictions::ScopedAllowSingleton allow_singleton;
  // The lock keeps the target from being cleared between the two reads. Once the loop is gone the
  // answer is false on every thread.
  AutoLock lock(message_loop_lock_);
  return target_message_loop_ && target_message_loop_ == MessageLoop::current();
}

// Waits for a post that holds the lock, so the loop outlives that post; later posts find null and
// fail.
void MessageLoopProxyImpl::WillDestroyCurrentMessageLoop() {
  AutoLock lock(message_loop_lock_);
  target_message_loop_ = nullptr;
}

void MessageLoopProxyImpl::OnDestruct() const {
  ThreadRestrictions::ScopedAllowSingleton allow_singleton;
  bool delete_later = false;
  {
    // The lock has its own block because the delete below destroys it, and a mutex must not be
    // destroyed while held.
    AutoLock lock(message_loop_lock_);
    // Deletion goes to the loop's own thread if the loop still exists elsewhere. On that thread,
    // or after the loop has gone, the proxy is deleted at once.
    if (target_message_loop_ && target_message_loop_ != MessageLoop::current()) {
      target_message_loop_->DeleteSoon(
          Location("cr_base::MessageLoopProxyImpl::OnDestruct",
                   "baselib/src/base/message_loop_proxy_impl.cc", 75, GetProgramCounter()),
          this);
      delete_later = true;
    }
  }
  if (!delete_later) delete this;
}

bool MessageLoopProxyImpl::PostTaskHelper(const Location& from_here, const Closure& task,
                                          TimeDelta delay, bool nestable) {
  // Held through the post itself, so the loop cannot clear the target between the null check and
  // the call.
  AutoLock lock(message_loop_lock_);
  if (!target_message_loop_) return false;
  if (nestable) {
    target_message_loop_->PostDelayedTask(from_here, task, delay);
  } else {
    target_message_loop_->PostNonNestableDelayedTask(from_here, task, delay);
  }
  // True says that the task was handed to the loop, not that it has run.
  return true;
}

}  // namespace cr_base
