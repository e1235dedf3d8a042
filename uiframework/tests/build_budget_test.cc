// Tests of BuildBudget: what one build may still make, and the Include count bound.
#include "uiframework/core/build_budget.h"

#include <gtest/gtest.h>

namespace uifw {
namespace {

TEST(BuildBudgetTest, RefusesPastEachLimitAndKeepsCounting) {
  BuildBudget budget(2, 1);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(budget.CanBuildControl());
    budget.CountControl();
  }
  EXPECT_FALSE(budget.CanBuildControl());
  EXPECT_FALSE(budget.CanBuildControl());
  EXPECT_EQ(budget.controls(), 2);

  ASSERT_TRUE(budget.CanBuildDocument());
  budget.CountDocument();
  EXPECT_FALSE(budget.CanBuildDocument());
  EXPECT_EQ(budget.documents(), 1);
}

TEST(BuildBudgetTest, DefaultLimitsAndIncludeCountBound) {
  BuildBudget budget;
  EXPECT_TRUE(budget.CanBuildControl());
  EXPECT_TRUE(budget.CanBuildDocument());
  struct Case {
    int count;
    int expected;
  };
  const Case cases[] = {{1, 1}, {9999, 9999}, {10000, 10000}, {10001, 10000}, {2147483647, 10000}};
  for (const Case& c : cases) {
    EXPECT_EQ(BuildBudget::ClampIncludeCount(c.count), c.expected) << c.count;
  }
}

}  // namespace
}  // namespace uifw
