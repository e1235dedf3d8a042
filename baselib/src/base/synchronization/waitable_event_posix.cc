// WaitableEvent: each waiter parks on its own condition; Signal fires waiters under the event's
// lock.
#include <algorithm>
#include <vector>

#include "base/synchronization/condition_variable.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread_restrictions.h"

namespace cr_base {

// One waiting thread; it can be fired once, by the first event that reaches it.
class WaitableEvent::Waiter {
 public:
  Waiter() : condition_(&lock_) {}

  // False when another event fired it first.
  bool Fire(WaitableEvent* event) {
    AutoLock lock(lock_);
    if (fired_by_) return false;
    fired_by_ = event;
    condition_.Signal();
    return true;
  }

  WaitableEvent* fired_by() {
    AutoLock lock(lock_);
    return fired_by_;
  }

  // True when fired before the deadline; a null deadline waits for ever.
  bool WaitUntil(const TimeTicks* deadline) {
    AutoLock lock(lock_);
    while (!fired_by_) {
      if (!deadline) {
        condition_.Wait();
        continue;
      }
      const TimeDelta remaining = *deadline - TimeTicks::HighResNow();
      if (remaining <= TimeDelta()) return false;
      condition_.TimedWait(remaining);
    }
    return true;
  }

 private:
  Lock lock_;
  ConditionVariable condition_;
  WaitableEvent* fired_by_ = nullptr;
};

WaitableEvent::WaitableEvent(bool manual_reset, bool initially_signaled)
    : manual_reset_(manual_reset), signaled_(initially_signaled) {}

WaitableEvent::~WaitableEvent() = default;

void WaitableEvent::Reset() {
  AutoLock lock(lock_);
  signaled_ = false;
}

void WaitableEvent::Signal() {
  AutoLock lock(lock_);
  if (manual_reset_) {
    signaled_ = true;
    for (Waiter* waiter : waiters_) waiter->Fire(this);
    waiters_.clear();
    return;
  }
  // The signal goes to the first waiter still free to take it, else stays pending.
  while (!waiters_.empty()) {
    Waiter* waiter = waiters_.front();
    waiters_.pop_front();
    if (waiter->Fire(this)) return;
  }
  signaled_ = true;
}

bool WaitableEvent::TakeSignalLocked() {
  if (!signaled_) return false;
  if (!manual_reset_) signaled_ = false;
  return true;
}

void WaitableEvent::RemoveWaiterLocked(Waiter* waiter) { waiters_.remove(waiter); }

bool WaitableEvent::IsSignaled() { return TimedWait(TimeDelta()); }

void WaitableEvent::Wait() {
  ThreadRestrictions::AssertWaitAllowed();
  WaitableEvent* self = this;
  WaitMany(&self, 1);
}

bool WaitableEvent::TimedWait(const TimeDelta& max_time) {
  ThreadRestrictions::AssertWaitAllowed();
  const int64_t delay_ms = std::max<int64_t>(max_time.InMillisecondsRoundedUp(), 0);
  const TimeTicks deadline = TimeTicks::HighResNow() + TimeDelta::FromMilliseconds(delay_ms);
  Waiter waiter;
  {
    AutoLock lock(lock_);
    if (TakeSignalLocked()) return true;
    if (delay_ms == 0) return false;
    waiters_.push_back(&waiter);
  }
  waiter.WaitUntil(&deadline);
  AutoLock lock(lock_);
  RemoveWaiterLocked(&waiter);
  // Once out of the list nobody can fire it; a signal that came late still counts.
  return waiter.fired_by() != nullptr;
}

size_t WaitableEvent::WaitMany(WaitableEvent** events, size_t count) {
  ThreadRestrictions::AssertWaitAllowed();
  if (count == 0) return 0;
  // The events' locks are taken in address order, so two WaitMany calls cannot deadlock.
  std::vector<WaitableEvent*> sorted(events, events + count);
  std::sort(sorted.begin(), sorted.end());
  for (WaitableEvent* event : sorted) event->lock_.Acquire();

  size_t signalled = count;
  for (size_t i = 0; i < count && signalled == count; ++i) {
    if (events[i]->TakeSignalLocked()) signalled = i;
  }
  Waiter waiter;
  if (signalled == count) {
    for (size_t i = 0; i < count; ++i) events[i]->waiters_.push_back(&waiter);
  }
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) (*it)->lock_.Release();
  if (signalled != count) return signalled;

  waiter.WaitUntil(nullptr);
  for (size_t i = 0; i < count; ++i) {
    AutoLock lock(events[i]->lock_);
    events[i]->RemoveWaiterLocked(&waiter);
  }
  WaitableEvent* fired_by = waiter.fired_by();
  for (size_t i = 0; i < count; ++i) {
    if (events[i] == fired_by) return i;
  }
  return 0;
}

}  // namespace cr_base
