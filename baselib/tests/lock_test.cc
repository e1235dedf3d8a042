// Tests of Lock, AutoLock and AutoUnlock.
#include "base/synchronization/lock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace cr_base {
namespace {

// Checks that Lock excludes other threads, may be taken again by its owner, and is given up for
// the scope of an AutoUnlock. Ownership belongs to a thread, so whether others are shut out is
// probed by Try on a second thread, joined at once.
TEST(LockTest, ExcludesOtherThreads) {
  Lock lock;
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        AutoLock hold(lock);
        ++counter;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // 4 threads add 10000 each; a lost update of the plain int would leave less.
  EXPECT_EQ(40000, counter);
}

TEST(LockTest, OwnerMayTakeItAgainButOthersMayNot) {
  Lock lock;
  lock.Acquire();
  ASSERT_TRUE(lock.Try());  // Recursive on the owning thread.
  bool other_got_it = true;
  std::thread([&] { other_got_it = lock.Try(); }).join();
  EXPECT_FALSE(other_got_it);
  lock.Release();
  std::thread([&] { other_got_it = lock.Try(); }).join();
  EXPECT_FALSE(other_got_it);  // Still held once.
  lock.Release();
  std::thread([&] {
    other_got_it = lock.Try();
    if (other_got_it) lock.Release();
  }).join();
  EXPECT_TRUE(other_got_it);
}

TEST(LockTest, AutoUnlockReleasesForItsScope) {
  Lock lock;
  AutoLock hold(lock);
  {
    AutoUnlock unlock(lock);
    bool other_got_it = false;
    std::thread([&] {
      other_got_it = lock.Try();
      // Given back before the AutoUnlock ends, because its destructor takes the lock again and
      // would wait for good.
      if (other_got_it) lock.Release();
    }).join();
    EXPECT_TRUE(other_got_it);
  }
  bool other_got_it = true;
  std::thread([&] { other_got_it = lock.Try(); }).join();
  EXPECT_FALSE(other_got_it);
}

}  // namespace
}  // namespace cr_base
