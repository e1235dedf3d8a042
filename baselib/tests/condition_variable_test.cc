// Tests of ConditionVariable with real threads.
#include "base/synchronization/condition_variable.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/time/time.h"

namespace cr_base {
namespace {

// Checks ConditionVariable with real threads that wait for ready_ and count themselves in woken_,
// both guarded by lock_. condition_ is given the address of lock_, so lock_ is declared first and
// destroyed last.
class ConditionVariableTest : public testing::Test {
 protected:
  Lock lock_;
  ConditionVariable condition_{&lock_};
  int ready_ = 0;
  int woken_ = 0;
};

TEST_F(ConditionVariableTest, SignalWakesAWaiter) {
  std::thread waiter([&] {
    AutoLock hold(lock_);
    while (ready_ == 0) condition_.Wait();
    ++woken_;
  });
  {
    AutoLock hold(lock_);
    ready_ = 1;
    condition_.Signal();
  }
  // The block above has released lock_. Joining while holding it would deadlock, because Wait must
  // take the lock again before it returns.
  waiter.join();
  EXPECT_EQ(1, woken_);
}

TEST_F(ConditionVariableTest, BroadcastWakesEveryWaiter) {
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i) {
    waiters.emplace_back([&] {
      AutoLock hold(lock_);
      while (ready_ == 0) condition_.Wait();
      ++woken_;
    });
  }
  {
    AutoLock hold(lock_);
    ready_ = 1;
    condition_.Broadcast();
  }
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(4, woken_);
}

TEST_F(ConditionVariableTest, TimedWaitReturnsWithTheLockHeld) {
  AutoLock hold(lock_);
  condition_.TimedWait(TimeDelta::FromMilliseconds(5));
  bool other_got_it = true;
  // Try runs on another thread because the question is whether others are kept out. The result
  // starts as true, so the test passes only if Try really failed.
  std::thread([&] { other_got_it = lock_.Try(); }).join();
  EXPECT_FALSE(other_got_it);
}

}  // namespace
}  // namespace cr_base
