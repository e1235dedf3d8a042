// Tests of BuildBudget: what one build may still make, and the Include count bound.
#include "uiframework/core/build_budget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uiframework/tests/log_capture.h"

namespace uifw {
namespace {

TEST(BuildBudgetTest, RefusesPastEachLimitAndKeepsCounting) {
  LogCapture log;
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
  // Each bound is told once.
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{
                "markup builds at most 2 controls; the remaining elements are skipped\n",
                "markup expands at most 1 included documents; the remaining ones are skipped\n"}));
}

// Once a document would pass the bound of markup, it and every later one are refused, even one
// that would still fit.
TEST(BuildBudgetTest, MarkupPastTheBoundIsRefusedWithEveryLaterDocument) {
  LogCapture log;
  BuildBudget budget(10, 10, 100);
  EXPECT_TRUE(budget.TakeMarkup(60));
  EXPECT_FALSE(budget.IsMarkupSpent());
  EXPECT_TRUE(budget.TakeMarkup(40));
  EXPECT_FALSE(budget.TakeMarkup(1));
  EXPECT_TRUE(budget.IsMarkupSpent());
  EXPECT_FALSE(budget.TakeMarkup(0));
  EXPECT_EQ(budget.markup_characters(), 100);
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{"markup builds at most 100 characters of included "
                                      "documents; the remaining ones are skipped\n"}));
}

TEST(BuildBudgetTest, DefaultLimitsAndIncludeCountBound) {
  LogCapture log;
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
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{"Include count 10001 is treated as 10000\n",
                                      "Include count 2147483647 is treated as 10000\n"}));
}

}  // namespace
}  // namespace uifw
