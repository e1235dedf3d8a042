// Tests of LambdaClosure: the callable runs on any thread and lives as long as the last copy.
#include "base/lambda_closure.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace cr_base {
namespace {

// Checks that copies of a Closure built from a lambda share one callable, which lives until the
// final copy is reset. Capture counts its destruction in a counter owned by the test. The tests
// that use it give up their own shared_ptr once the closure exists, so that the closure's copies
// alone keep the capture alive.
struct Capture {
  explicit Capture(std::atomic<int>* destroyed) : destroyed(destroyed) {}
  ~Capture() { ++*destroyed; }
  std::atomic<int>* destroyed;
};

TEST(LambdaClosureTest, CapturesLiveUntilTheLastCopyGoes) {
  std::atomic<int> destroyed{0};
  int runs = 0;
  auto capture = std::make_shared<Capture>(&destroyed);
  Closure first = LambdaClosure([capture, &runs] { ++runs; });
  // Otherwise the test's own reference would hold the capture and destroyed would stay 0 at the
  // end.
  capture.reset();
  Closure second = first;
  Closure third = second;
  Closure fourth = third;
  third.Run();
  EXPECT_EQ(1, runs);
  first.Reset();
  second.Reset();
  third.Reset();
  EXPECT_EQ(0, destroyed.load());
  fourth.Run();
  EXPECT_EQ(2, runs);
  fourth.Reset();
  EXPECT_EQ(1, destroyed.load());
}

TEST(LambdaClosureTest, CopiesRunOnTwoThreadsAndTheCallableIsDestroyedOnce) {
  std::atomic<int> destroyed{0};
  std::atomic<int> runs{0};
  auto capture = std::make_shared<Capture>(&destroyed);
  Closure closure = LambdaClosure([capture, &runs] { ++runs; });
  capture.reset();
  // The init-capture copies closure on this thread before the new one starts, so closure.Reset()
  // below cannot overlap with the copying.
  std::thread a([copy = closure]() mutable {
    copy.Run();
    copy.Reset();
  });
  std::thread b([copy = closure]() mutable {
    copy.Run();
    copy.Reset();
  });
  closure.Reset();
  a.join();
  b.join();
  EXPECT_EQ(2, runs.load());
  EXPECT_EQ(1, destroyed.load());
}

TEST(LambdaClosureTest, MutableStateIsKeptBetweenRuns) {
  int seen = 0;
  // count lives inside the callable; if a run began from a fresh copy, seen would end as 1.
  Closure closure = LambdaClosure([count = 0, &seen]() mutable { seen = ++count; });
  closure.Run();
  closure.Run();
  EXPECT_EQ(2, seen);
}

}  // namespace
}  // namespace cr_base
