// Tests of ThreadCheckerImpl.
#include "base/threading/thread_checker_impl.h"

#include <gtest/gtest.h>

#include <thread>

namespace cr_base {
namespace {

TEST(ThreadCheckerImplTest, BoundToTheConstructingThreadUntilDetached) {
  ThreadCheckerImpl checker;
  EXPECT_TRUE(checker.CalledOnValidThread());
  bool on_other = true;
  std::thread([&] { on_other = checker.CalledOnValidThread(); }).join();
  EXPECT_FALSE(on_other);

  checker.DetachFromThread();
  std::thread([&] { on_other = checker.CalledOnValidThread(); }).join();
  EXPECT_TRUE(on_other);  // Rebound to the first caller after the detach.
  EXPECT_FALSE(checker.CalledOnValidThread());
}

}  // namespace
}  // namespace cr_base
