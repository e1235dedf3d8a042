// Tests of ThreadLocalPointer and ThreadLocalBoolean.
#include "base/threading/thread_local.h"

#include <gtest/gtest.h>

#include <thread>

namespace cr_base {
namespace {

// A joined second thread records what it finds before it writes values of its own, so the checks
// cover both a fresh thread's null and false and the survival of the first thread's values.
TEST(ThreadLocalTest, EachThreadSeesItsOwnValue) {
  ThreadLocalPointer<int> pointer;
  ThreadLocalBoolean flag;
  int mine = 1;
  pointer.Set(&mine);
  flag.Set(true);
  int* other_seen = &mine;
  bool other_flag = true;
  std::thread([&] {
    other_seen = pointer.Get();
    other_flag = flag.Get();
    int theirs = 2;
    pointer.Set(&theirs);
    flag.Set(false);
  }).join();
  EXPECT_EQ(nullptr, other_seen);
  EXPECT_FALSE(other_flag);
  EXPECT_EQ(&mine, pointer.Get());
  EXPECT_TRUE(flag.Get());
  flag.Set(false);
  EXPECT_FALSE(flag.Get());
}

}  // namespace
}  // namespace cr_base
