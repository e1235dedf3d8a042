// Tests of the random numbers: ranges, spreads and the unit-interval scaling.
#include "base/rand_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

namespace cr_base {
namespace {

TEST(RandUtilTest, RandIntStaysInRange) {
  struct Case {
    int min;
    int max;
  } cases[] = {{0, 0},
               {5, 5},
               {-3, 3},
               {0, 1},
               {INT_MIN, INT_MIN + 2},
               {INT_MAX - 2, INT_MAX},
               {INT_MIN, INT_MAX}};
  for (const Case& c : cases) {
    for (int i = 0; i < 1000; ++i) {
      const int value = RandInt(c.min, c.max);
      ASSERT_GE(value, c.min);
      ASSERT_LE(value, c.max);
    }
  }
  EXPECT_EQ(5, RandInt(5, 5));
}

TEST(RandUtilTest, RandIntReachesBothEnds) {
  std::set<int> seen;
  for (int i = 0; i < 2000 && seen.size() < 7; ++i) seen.insert(RandInt(-3, 3));
  EXPECT_EQ(7u, seen.size());
  // The full span yields values of both signs.
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    const int value = RandInt(INT_MIN, INT_MAX);
    negative |= value < 0;
    positive |= value > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandUtilTest, RandGeneratorIsRoughlyUniform) {
  // Buckets of a range that does not divide 2^64, so a modulo bias would be possible.
  constexpr uint64_t kRange = 3;
  constexpr int kDraws = 30000;
  int counts[kRange] = {};
  for (int i = 0; i < kDraws; ++i) {
    const uint64_t value = RandGenerator(kRange);
    ASSERT_LT(value, kRange);
    ++counts[value];
  }
  // Each bucket expects 10000 with a standard deviation of about 82.
  for (int count : counts) EXPECT_NEAR(kDraws / 3, count, 600);
  EXPECT_EQ(0u, RandGenerator(1));
  EXPECT_EQ(0u, RandGenerator(0));
}

TEST(RandUtilTest, UnitInterval) {
  EXPECT_EQ(0.0, BitsToUnitInterval(0));
  EXPECT_EQ(1.0 - std::ldexp(1.0, -53), BitsToUnitInterval(~UINT64_C(0)));
  EXPECT_EQ(0.5, BitsToUnitInterval(UINT64_C(1) << 52));
  // Only the low 53 bits count.
  EXPECT_EQ(0.0, BitsToUnitInterval(~UINT64_C(0) << 53));
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    const double value = RandDouble();
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
    sum += value;
  }
  EXPECT_NEAR(0.5, sum / 10000, 0.02);
}

TEST(RandUtilTest, RandBytesFillsEveryLength) {
  for (size_t length : {1u, 7u, 8u, 13u, 64u, 1000u}) {
    // A buffer with guard bytes: the fill stops at the length.
    std::string buffer(length + 8, '\x5A');
    bool changed = false;
    for (int attempt = 0; attempt < 4 && !changed; ++attempt) {
      RandBytes(buffer.data(), length);
      changed = buffer.find_first_not_of('\x5A') < length;
    }
    EXPECT_TRUE(changed) << length;
    EXPECT_EQ(std::string(8, '\x5A'), buffer.substr(length)) << length;
  }
  const std::string text = RandBytesAsString(1000);
  EXPECT_EQ(1000u, text.size());
  std::set<char> distinct(text.begin(), text.end());
  EXPECT_GT(distinct.size(), 200u);
  EXPECT_NE(RandBytesAsString(16), RandBytesAsString(16));
}

TEST(RandUtilTest, Uint64UsesBothHalves) {
  bool high = false, low = false;
  for (int i = 0; i < 64 && !(high && low); ++i) {
    const uint64_t value = RandUint64();
    high |= (value >> 32) != 0;
    low |= (value & 0xFFFFFFFFu) != 0;
  }
  EXPECT_TRUE(high && low);
}

}  // namespace
}  // namespace cr_base
