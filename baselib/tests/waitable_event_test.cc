// Tests of WaitableEvent: reset modes, timed waits and waits on several events.
#include "base/synchronization/waitable_event.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace cr_base {
namespace {

TEST(WaitableEventTest, ManualResetStaysSignaledUntilReset) {
  // The first argument chooses manual reset and the second the initial state.
  WaitableEvent event(true, false);
  EXPECT_FALSE(event.IsSignaled());
  event.Signal();
  EXPECT_TRUE(event.IsSignaled());
  EXPECT_TRUE(event.IsSignaled());
  event.Reset();
  EXPECT_FALSE(event.IsSignaled());
}

TEST(WaitableEventTest, AutoResetConsumesTheSignal) {
  WaitableEvent event(false, true);
  // On an auto-reset event IsSignaled is not a plain query: a true answer uses the signal up, so
  // asking twice gives true and then false.
  EXPECT_TRUE(event.IsSignaled());
  EXPECT_FALSE(event.IsSignaled());
  event.Signal();
  event.Signal();  // Signals do not add up.
  EXPECT_TRUE(event.TimedWait(TimeDelta::FromMilliseconds(1)));
  EXPECT_FALSE(event.IsSignaled());
}

TEST(WaitableEventTest, TimedWaitRoundsUpToWholeMilliseconds) {
  WaitableEvent event(false, false);
  const TimeTicks start = TimeTicks::HighResNow();
  // 1200 microseconds become a wait of 2 ms. Rounding down would give up after 1 ms, before the
  // time asked for had passed.
  EXPECT_FALSE(event.TimedWait(TimeDelta::FromMicroseconds(1200)));
  EXPECT_GE((TimeTicks::HighResNow() - start).InMicroseconds(), 2000);
}

TEST(WaitableEventTest, WaitReturnsWhenAnotherThreadSignals) {
  WaitableEvent event(false, false);
  // The signal may come before or after Wait begins. The event keeps it until a wait takes it, so
  // either order works. The join comes before the event goes out of scope, as the thread holds a
  // reference to it.
  std::thread signaller([&] { event.Signal(); });
  event.Wait();
  signaller.join();
  EXPECT_FALSE(event.IsSignaled());
}

TEST(WaitableEventTest, AutoResetSignalWakesExactlyOneWaiter) {
  WaitableEvent event(false, false);
  WaitableEvent done(false, false);
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      event.Wait();
      ++woken;
      done.Signal();
    });
  }
  // Signals do not add up, so three in a row could wake fewer than three threads. Waiting on done
  // after each one makes sure it was taken before the next. The waiter counts itself before it
  // signals done, so the count is exact when read.
  for (int i = 0; i < 3; ++i) {
    event.Signal();
    done.Wait();
    EXPECT_EQ(i + 1, woken.load());
  }
  for (auto& waiter : waiters) waiter.join();
}

TEST(WaitableEventTest, ManualResetSignalWakesEveryWaiter) {
  WaitableEvent event(true, false);
  std::vector<std::thread> waiters;
  std::atomic<int> woken{0};
  for (int i = 0; i < 4; ++i) {
    waiters.emplace_back([&] {
      event.Wait();
      ++woken;
    });
  }
  // Some threads may reach Wait only after this call. They still pass, because a manual-reset
  // event stays signaled and a wait does not clear it.
  event.Signal();
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(4, woken.load());
}

class WaitManyTest : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 5; ++i) {
      events_.push_back(std::make_unique<WaitableEvent>(false, false));
      // Both vectors keep the same order, so an index returned by WaitMany also names the event in
      // events_. The raw pointers stay valid while events_ grows, since only the owning pointers
      // move.
      raw_.push_back(events_.back().get());
    }
  }

  std::vector<std::unique_ptr<WaitableEvent>> events_;
  std::vector<WaitableEvent*> raw_;
};

TEST_F(WaitManyTest, ReturnsTheIndexOfTheSignaledEvent) {
  events_[2]->Signal();
  EXPECT_EQ(2u, WaitableEvent::WaitMany(raw_.data(), raw_.size()));
  EXPECT_FALSE(events_[2]->IsSignaled());  // The auto-reset signal was consumed.
}

TEST_F(WaitManyTest, WakesWhenAnEventIsSignaledLater) {
  // Whether the signal comes before the wait or during it, the result must be 4. The loop below
  // then checks that this signal was consumed and that no other event was left signaled.
  std::thread signaller([&] { events_[4]->Signal(); });
  EXPECT_EQ(4u, WaitableEvent::WaitMany(raw_.data(), raw_.size()));
  signaller.join();
  for (auto& event : events_) EXPECT_FALSE(event->IsSignaled());
}

TEST_F(WaitManyTest, ALaterSignalOfAnotherEventStaysPending) {
  std::thread signaller([&] { events_[1]->Signal(); });
  EXPECT_EQ(1u, WaitableEvent::WaitMany(raw_.data(), raw_.size()));
  signaller.join();
  // The earlier wait also covered event 3. Once it has returned it must no longer take signals
  // from that event, so this one is still there to be read.
  events_[3]->Signal();
  EXPECT_TRUE(events_[3]->IsSignaled());
}

}  // namespace
}  // namespace cr_base
