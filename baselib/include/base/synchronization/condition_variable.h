// ConditionVariable: waits for a change announced by another thread, under a user's Lock.
#pragma once

#include <pthread.h>

#include "base/synchronization/lock.h"
#include "base/time/time.h"

namespace cr_base {

// The caller of Wait and TimedWait holds the user's lock exactly once; it is held again when they
// return. Wake-ups may be spurious, so callers test their predicate in a loop.
class ConditionVariable {
 public:
  explicit ConditionVariable(Lock* user_lock);
  ~ConditionVariable();
  ConditionVariable(const ConditionVariable&) = delete;
  ConditionVariable& operator=(const ConditionVariable&) = delete;

  void Wait();
  // Returns after the delay at the latest; a timeout is not reported.
  void TimedWait(const TimeDelta& max_time);
  void Broadcast();
  void Signal();

 private:
  pthread_cond_t condition_;
  pthread_mutex_t* user_mutex_;
};

}  // namespace cr_base
