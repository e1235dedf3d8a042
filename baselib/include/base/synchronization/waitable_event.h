// WaitableEvent: a signal that threads wait for, alone or several at once.
#pragma once

#include <stddef.h>

#include <list>

#include "base/synchronization/lock.h"
#include "base/time/time.h"

namespace cr_base {

// An auto-reset event wakes one waiter per Signal and resets itself; a manual-reset event stays
// signalled, waking every waiter, until Reset. An event must outlive its waiters.
class WaitableEvent {
 public:
  WaitableEvent(bool manual_reset, bool initially_signaled);
  ~WaitableEvent();
  WaitableEvent(const WaitableEvent&) = delete;
  WaitableEvent& operator=(const WaitableEvent&) = delete;

  void Reset();
  void Signal();
  // A zero-length wait: consumes the signal of an auto-reset event.
  bool IsSignaled();
  void Wait();
  // The delay is rounded up to whole milliseconds; false on timeout.
  bool TimedWait(const TimeDelta& max_time);

  // Waits for any of the events (at most 64) and returns the index of the one that was signalled;
  // when several are, the lowest index.
  static size_t WaitMany(WaitableEvent** events, size_t count);

 private:
  class Waiter;

  // With the event's lock held: consumes or reports a pending signal.
  bool TakeSignalLocked();
  void RemoveWaiterLocked(Waiter* waiter);
  // Waits until the waiter fires or the deadline passes; a null deadline waits for ever.
  static bool WaitForWaiter(Waiter* waiter, const TimeTicks* deadline);

  Lock lock_;
  const bool manual_reset_;
  bool signaled_;
  std::list<Waiter*> waiters_;
};

}  // namespace cr_base
