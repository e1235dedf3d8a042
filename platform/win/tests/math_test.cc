/*
 * Checks that MulDiv keeps a wide product, rounds to the nearest whole number and answers -1 for a
 * zero divisor or an overflow.
 */
#include <windows.h>

#include <gtest/gtest.h>

TEST(MulDivTest, RoundsHalfAwayFromZeroAndGuardsDivisor) {
  struct Case {
    // 5 * 3 / 2 is 7.5 and gives 8; with one negative factor it gives -8.
    int number, numerator, denominator, expected;
  } cases[] = {
      {12, 144, 96, 18},   {5, 3, 2, 8},          {-5, 3, 2, -8},       {5, -3, 2, -8},
      {5, 3, -2, -8},      {7, 1, 0, -1},         {1, 1, 3, 0},         {2, 1, 3, 1},
      {0x7fffffff, 2, 2, 0x7fffffff},             {0x7fffffff, 4, 2, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << "*" << c.numerator << "/" << c.denominator;
  }
}
