// Tests of the colour, angle and paint-manager helpers.
#include "uiextension/views/skiacontrol/skia_paint_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace uiext {
namespace {

// Only the top byte is scaled; the low three must come back untouched. 0x80 is 128, so a factor of
// 0.5 gives 64, or 0x40, and alpha 3 gives 1.5, which becomes 2. In the last three rows 2.0 acts
// as 1, while -1.0 and NaN both end at alpha 0.
TEST(SkiaPaintUtilTest, ScaleColorAlphaRoundsAndKeepsTheColour) {
  struct Case {
    DWORD color;
    float factor;
    DWORD expected;
  };
  const Case cases[] = {
      {0x80123456, 0.5f, 0x40123456},
      {0xFF123456, 0.0f, 0x00123456},
      {0xFF123456, 0.999f, 0xFF123456},  // 254.745 rounds up
      {0x03ABCDEF, 0.5f, 0x02ABCDEF},    // 1.5 rounds away from zero
      {0xFF123456, 1.0f, 0xFF123456},
      // Opacities from markup outside 0..1 are clamped.
      {0x80123456, 2.0f, 0x80123456},
      {0x80123456, -1.0f, 0x00123456},
      {0x80123456, std::numeric_limits<float>::quiet_NaN(), 0x00123456},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.color << " x " << c.factor);
    EXPECT_EQ(ScaleColorAlpha(c.color, c.factor), c.expected);
  }
}

TEST(SkiaPaintUtilTest, SetColorAlphaReplacesTheTopByte) {
  EXPECT_EQ(SetColorAlpha(0xFF102030, 0x40), 0x40102030u);
  EXPECT_EQ(SetColorAlpha(0x00102030, 255), 0xFF102030u);
}

TEST(SkiaPaintUtilTest, DegreesToRadiansUsesTheFloatBelowPi) {
  // The nearest float to pi lies slightly above it, so one step towards zero gives the float just
  // below. The comparisons are exact because an approximate one would accept either neighbour.
  const float pi_below = std::nextafter(static_cast<float>(M_PI), 0.0f);
  EXPECT_EQ(DegreesToRadians(180.0f), 3.1415925f);
  EXPECT_EQ(DegreesToRadians(180.0f), pi_below);
  EXPECT_EQ(DegreesToRadians(90.0f), 3.1415925f / 2.0f);
  EXPECT_EQ(DegreesToRadians(0.0f), 0.0f);
}

TEST(SkiaPaintUtilTest, SetPaintManagerLayeredWritesOnlyTheFlag) {
  uifw::CPaintManagerUI pm;
  EXPECT_FALSE(pm.IsLayered());
  SetPaintManagerLayered(&pm, true);
  EXPECT_TRUE(pm.IsLayered());
  SetPaintManagerLayered(&pm, false);
  EXPECT_FALSE(pm.IsLayered());
}

}  // namespace
}  // namespace uiext
