// ConditionVariable over a pthread condition on the monotonic clock.
#include <time.h>

#include "base/synchronization/condition_variable.h"
#include "base/threading/thread_restrictions.h"

namespace cr_base {

// Keeps the lock's native handle, so the lock must outlive this object.
ConditionVariable::ConditionVariable(Lock* user_lock)
    : user_mutex_(user_lock->lock_.native_handle()) {
  pthread_condattr_t attributes;
  pthread_condattr_init(&attributes);
  // Must match the clock TimedWait reads for its deadline; the default is the wall clock, whose
  // adjustments would stretch or cut waits.
  pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
  pthread_cond_init(&condition_, &attributes);
  pthread_condattr_destroy(&attributes);
}

ConditionVariable::~ConditionVariable() { pthread_cond_destroy(&condition_); }

// The caller must hold the lock, which is released while waiting and held again on return. Wakeups
// can be spurious, so callers recheck their condition in a loop.
void ConditionVariable::Wait() {
  ThreadRestrictions::AssertWaitAllowed();
  pthread_cond_wait(&condition_, user_mutex_);
}

void ConditionVariable::TimedWait(const TimeDelta& max_time) {
  ThreadRestrictions::AssertWaitAllowed();
  const int64_t delay_us = max_time.InMicroseconds() < 0 ? 0 : max_time.InMicroseconds();
  timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  // May pass one second, and tv_nsec must not: 0.9 s plus a delay of 1.5 s carries one second and
  // leaves 400000000.
  const int64_t nanoseconds = deadline.tv_nsec + (delay_us % 1000000) * 1000;
  deadline.tv_sec += static_cast<time_t>(delay_us / 1000000 + nanoseconds / 1000000000);
  deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
  // The result is dropped, so callers cannot tell a timeout from a signal.
  pthread_cond_timedwait(&condition_, user_mutex_, &deadline);
}

void ConditionVariable::Broadcast() { pthread_cond_broadcast(&condition_); }

void ConditionVariable::Signal() { pthread_cond_signal(&condition_); }

}  // namespace cr_base
