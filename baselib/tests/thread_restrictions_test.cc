// Tests of the per-thread restriction flags and their scoped forms.
#include "base/threading/thread_restrictions.h"

#include <gtest/gtest.h>

#include <thread>

namespace cr_base {
namespace {

// Each setter returns the flag's earlier state, so the tests read a flag by setting it. Such a
// read also changes the flag, and each test therefore ends by passing true, which leaves the
// thread allowed again for the next one.
TEST(ThreadRestrictionsTest, SettersReportThePreviousState) {
  struct Case {
    bool (*set)(bool);
  };
  const Case cases[] = {{&ThreadRestrictions::SetIOAllowed},
                        {&ThreadRestrictions::SetSingletonAllowed},
                        {&ThreadRestrictions::SetWaitAllowed}};
  for (const Case& c : cases) {
    EXPECT_TRUE(c.set(false));  // Allowed at thread start.
    EXPECT_FALSE(c.set(true));  // Was disallowed.
    EXPECT_TRUE(c.set(true));   // Now allowed.
  }
}

TEST(ThreadRestrictionsTest, FlagsArePerThread) {
  ThreadRestrictions::DisallowWaiting();
  bool other_allowed = false;
  std::thread([&] { other_allowed = ThreadRestrictions::SetWaitAllowed(true); }).join();
  EXPECT_TRUE(other_allowed);
  // Returns false because the other thread's call with true did not reach this thread's flag.
  EXPECT_FALSE(ThreadRestrictions::SetWaitAllowed(true));
}

TEST(ThreadRestrictionsTest, ScopedFormsRestoreThePreviousState) {
  ThreadRestrictions::SetWaitAllowed(false);
  ThreadRestrictions::SetSingletonAllowed(false);
  {
    ThreadRestrictions::ScopedAllowWait allow_wait;
    ThreadRestrictions::ScopedAllowSingleton allow_singleton;
    // These calls write true themselves, so the false seen after the block can only come from the
    // scoped objects' destructors.
    EXPECT_TRUE(ThreadRestrictions::SetWaitAllowed(true));
    EXPECT_TRUE(ThreadRestrictions::SetSingletonAllowed(true));
  }
  EXPECT_FALSE(ThreadRestrictions::SetWaitAllowed(true));
  EXPECT_FALSE(ThreadRestrictions::SetSingletonAllowed(true));
}

}  // namespace
}  // namespace cr_base
