// SkMatrix: type masks, rotation about a point, concatenation order and inversion.
#include "SkMatrix.h"

#include <gtest/gtest.h>

namespace {

// mapPoints overwrites its input, so a local copy is mapped and returned.
SkPoint Map(const SkMatrix& m, SkScalar x, SkScalar y) {
  SkPoint p = {x, y};
  m.mapPoints(&p, 1);
  return p;
}

TEST(SkMatrixTest, TypeMaskFollowsSkia) {
  struct Case {
    const char* name;
    SkMatrix matrix;
    int mask;
  };
  SkMatrix translate, scale, rotate90, rotate180, rotate30;
  translate.setTranslate(3, 0);
  // A negative factor sets just the scale bit; mirroring has no bit of its own.
  scale.setScale(2, -1);
  rotate90.setRotate(90);
  rotate180.setRotate(180, 10, 10);
  rotate30.setRotate(30);
  const Case cases[] = {
      {"identity", SkMatrix(), SkMatrix::kIdentity_Mask},
      {"translate", translate, SkMatrix::kTranslate_Mask},
      {"scale", scale, SkMatrix::kScale_Mask},
      {"rotate 90", rotate90, SkMatrix::kAffine_Mask | SkMatrix::kScale_Mask},
      // sin(180 degrees) is snapped to 0, so a half turn has no skew.
      {"rotate 180 about a point", rotate180, SkMatrix::kTranslate_Mask | SkMatrix::kScale_Mask},
      {"rotate 30", rotate30, SkMatrix::kAffine_Mask | SkMatrix::kScale_Mask},
  };
  for (const Case& c : cases) EXPECT_EQ(c.matrix.getType(), c.mask) << c.name;
  // A quarter turn swaps the axes, so rectangles stay upright although the affine bit is set. The
  // affine bit alone therefore does not rule this out.
  EXPECT_TRUE(rotate90.rectStaysRect());
  EXPECT_FALSE(rotate30.rectStaysRect());
}

TEST(SkMatrixTest, RotationAboutCentreBuiltFromPreAndPostTranslate) {
  SkMatrix m;
  m.setRotate(90);
  // The pre step acts first and moves the centre to the origin; the post step moves it back after
  // the turn. (15, 20) becomes (5, 0), turns to (0, 5) and ends at (10, 25).
  m.preTranslate(-10, -20);
  m.postTranslate(10, 20);
  SkMatrix direct;
  direct.setRotate(90, 10, 20);
  SkPoint p = Map(m, 15, 20);
  SkPoint q = Map(direct, 15, 20);
  // Clockwise on a y-down surface: right of the centre goes below it.
  EXPECT_NEAR(p.fX, 10, 1e-4);
  EXPECT_NEAR(p.fY, 25, 1e-4);
  EXPECT_NEAR(q.fX, p.fX, 1e-4);
  EXPECT_NEAR(q.fY, p.fY, 1e-4);
}

TEST(SkMatrixTest, PreAppliesFirstPostAppliesLast) {
  SkMatrix scale;
  scale.setScale(2, 2);
  SkMatrix pre = scale;
  pre.preTranslate(5, 0);
  SkMatrix post = scale;
  post.postTranslate(5, 0);
  // Pre-translation is scaled too: (1 + 5) * 2 = 12. Post-translation is added afterwards: 1 * 2 +
  // 5 = 7.
  EXPECT_EQ(Map(pre, 1, 1).fX, 12);
  EXPECT_EQ(Map(post, 1, 1).fX, 7);
}

TEST(SkMatrixTest, InvertsOrRefuses) {
  SkMatrix m;
  m.setScale(2, 4);
  m.postTranslate(3, 5);
  SkMatrix inverse;
  ASSERT_TRUE(m.invert(&inverse));
  // (7, 9) maps to (17, 41), and the inverse has to bring it back.
  SkPoint p = Map(inverse, Map(m, 7, 9).fX, Map(m, 7, 9).fY);
  EXPECT_NEAR(p.fX, 7, 1e-5);
  EXPECT_NEAR(p.fY, 9, 1e-5);
  SkMatrix flat;
  // A zero factor flattens all x values to one, which cannot be undone, so invert() reports false.
  flat.setScale(0, 1);
  EXPECT_FALSE(flat.invert(&inverse));
}

TEST(SkMatrixTest, MapRectGivesBoundsOfFlippedRect) {
  SkMatrix flip;
  flip.setTranslate(0, 100);
  flip.preScale(1, -1);
  SkRect r;
  EXPECT_TRUE(flip.mapRect(&r, SkRect::MakeLTRB(10, 20, 30, 40)));
  // The flip maps y to 100 - y, so 20 becomes 80 and 40 becomes 60. The edges change places and
  // must be sorted for top to stay above bottom.
  EXPECT_EQ(r, SkRect::MakeLTRB(10, 60, 30, 80));
  // Mirroring keeps lengths, so the radius stays 3 and does not turn negative.
  EXPECT_FLOAT_EQ(flip.mapRadius(3), 3);
}

}  // namespace
