// SkRRect: square corners for non-positive radii and proportional shrinking of radii too large.
#include "SkRRect.h"

#include <gtest/gtest.h>

#include "SkPath.h"

namespace {

// Checks how requested corner radii are turned into the radii a rounded rectangle keeps. Uniform
// radii go through setRectXY and per-corner radii through setRectRadii, and the results are read
// back by corner. The remaining tests cover degenerate rectangles and the bounds of a path built
// from the shape.
TEST(SkRRectTest, SetRectXYRules) {
  struct Case {
    SkRect rect;
    SkScalar rx, ry;
    SkVector expected;
  };
  const Case cases[] = {
      {SkRect::MakeWH(40, 40), 10, 10, {10, 10}},
      {SkRect::MakeWH(40, 30), 20, 20, {15, 15}},  // scaled by 30 / 40
      {SkRect::MakeWH(40, 30), 0, 10, {0, 0}},
      {SkRect::MakeWH(40, 30), -5, -5, {0, 0}},
      {SkRect::MakeWH(100, 10), 50, 2, {50, 2}},
  };
  for (const Case& c : cases) {
    SkRRect rr;
    rr.setRectXY(c.rect, c.rx, c.ry);
    for (int corner = 0; corner < 4; ++corner) {
      SkVector r = rr.radii(static_cast<SkRRect::Corner>(corner));
      EXPECT_FLOAT_EQ(r.fX, c.expected.fX) << c.rx;
      EXPECT_FLOAT_EQ(r.fY, c.expected.fY) << c.rx;
    }
    // Square corners on a non-empty rectangle make it a plain rect, so the expected x radius alone
    // decides the answer.
    EXPECT_EQ(rr.isRect(), c.expected.fX == 0);
  }
}

TEST(SkRRectTest, SetRectRadiiSquaresNonPositiveCornersAndScalesTogether) {
  SkRRect rr;
  // The corners run clockwise from the upper left. One non-positive component squares the corner,
  // so {30, -1} loses its 30 as well.
  SkVector radii[4] = {{30, 30}, {30, -1}, {10, 10}, {0, 5}};
  rr.setRectRadii(SkRect::MakeLTRB(10, 10, 50, 70), radii);
  // Top side: 30 + 0 fits 40; left side: 30 + 0 fits 60; bottom: 10 + 0. Nothing scales.
  EXPECT_EQ(rr.radii(SkRRect::kUpperLeft_Corner).fX, 30);
  EXPECT_EQ(rr.radii(SkRRect::kUpperRight_Corner).fX, 0);
  EXPECT_EQ(rr.radii(SkRRect::kUpperRight_Corner).fY, 0);
  EXPECT_EQ(rr.radii(SkRRect::kLowerLeft_Corner).fY, 0);

  SkVector big[4] = {{30, 30}, {30, 30}, {10, 10}, {10, 10}};
  rr.setRectRadii(SkRect::MakeWH(40, 100), big);
  // The top side needs 60 in 40: every radius is scaled by 2/3.
  EXPECT_NEAR(rr.radii(SkRRect::kUpperLeft_Corner).fX, 20, 1e-4);
  // The bottom radii would fit by themselves, 10 + 10 in 40, yet they shrink by the same factor to
  // about 6.67.
  EXPECT_NEAR(rr.radii(SkRRect::kLowerRight_Corner).fY, 20.0 / 3, 1e-4);
}

TEST(SkRRectTest, EmptyOrNonFiniteRectIsEmpty) {
  SkRRect rr;
  rr.setRectXY(SkRect::MakeLTRB(5, 5, 5, 20), 2, 2);
  EXPECT_TRUE(rr.isEmpty());
  rr.setRectXY(SkRect::MakeLTRB(0, 0, INFINITY, 20), 2, 2);
  EXPECT_TRUE(rr.isEmpty());
  // Reversed edges are sorted, not treated as empty.
  rr.setRectXY(SkRect::MakeLTRB(20, 30, 0, 0), 2, 2);
  EXPECT_EQ(rr.rect(), SkRect::MakeLTRB(0, 0, 20, 30));
}

TEST(SkRRectTest, PathBoundsAndOffset) {
  SkRRect rr;
  rr.setRectXY(SkRect::MakeLTRB(0, 0, 20, 10), 4, 4);
  SkPath path;
  path.addRRect(rr);
  path.offset(3, 6);
  EXPECT_EQ(path.getBounds(), SkRect::MakeLTRB(3, 6, 23, 16));
}

}  // namespace
