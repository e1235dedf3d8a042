// SkDashPathEffect: argument checks and where dashes start along rectangles, rounded rectangles
// and circles.
#include "SkDashPathEffect.h"

#include <gtest/gtest.h>

#include "SkCanvas.h"
#include "skia_test_util.h"

namespace {

using sk_test::PixelCanvas;

TEST(SkDashPathEffectTest, RefusesBadIntervals) {
  struct Case {
    std::vector<SkScalar> intervals;
    bool valid;
  };
  // A valid list has an even count, no negative or NaN entry and a sum above zero. A single zero
  // is therefore fine, as in {1, 0}, while {0, 0} would never advance along the path.
  const Case cases[] = {
      {{5, 5}, true},     {{1, 0}, true},   {{4, 1, 1, 1}, true}, {{5}, false},
      {{5, 5, 5}, false}, {{-1, 5}, false}, {{0, 0}, false},      {{NAN, 1}, false},
  };
  for (const Case& c : cases) {
    sk_sp<SkPathEffect> effect(
        SkDashPathEffect::Create(c.intervals.data(), static_cast<int>(c.intervals.size()), 0));
    EXPECT_EQ(effect != nullptr, c.valid) << c.intervals.size();
  }
}

// A 2-pixel stroke with one dash of `on` pixels, then nothing.
SkPaint OneDash(SkScalar on, SkScalar phase) {
  // The gap is longer than any outline drawn here, the longest being 140, so the pattern does not
  // start over and the one dash marks where the path begins.
  SkScalar intervals[2] = {on, 1000};
  sk_sp<SkPathEffect> dash(SkDashPathEffect::Create(intervals, 2, phase));
  SkPaint paint;
  paint.setColor(SK_ColorBLACK);
  paint.setStyle(SkPaint::kStroke_Style);
  paint.setStrokeWidth(2);
  paint.setPathEffect(dash.get());
  return paint;
}

// Requires more than half coverage, so faint antialiased fringes do not count as part of a dash.
bool Inked(const PixelCanvas& pc, int x, int y) { return pc.at(x, y).a > 128; }

TEST(SkDashPathEffectTest, RoundedRectStartsAboveLowerLeftCornerGoingUp) {
  SkRRect rr;
  rr.setRectXY(SkRect::MakeLTRB(10, 10, 50, 40), 5, 5);
  PixelCanvas pc(60, 50);
  pc.canvas().drawRRect(rr, OneDash(10, 0));
  // The dash runs from (10, 35) up to (10, 25).
  EXPECT_TRUE(Inked(pc, 10, 34));
  EXPECT_TRUE(Inked(pc, 10, 26));
  EXPECT_FALSE(Inked(pc, 10, 22));
  EXPECT_FALSE(Inked(pc, 10, 37));
  EXPECT_FALSE(Inked(pc, 30, 10));

  PixelCanvas phased(60, 50);
  // A phase of 5 begins halfway through the dash, so 5 pixels remain, from y = 35 up to 30.
  phased.canvas().drawRRect(rr, OneDash(10, 5));
  EXPECT_TRUE(Inked(phased, 10, 33));
  EXPECT_FALSE(Inked(phased, 10, 28));
}

TEST(SkDashPathEffectTest, RectStartsTopLeftGoingRight) {
  PixelCanvas pc(60, 50);
  pc.canvas().drawRect(SkRect::MakeLTRB(10, 10, 50, 40), OneDash(10, 0));
  // The dash covers x from 10 to 20 on the top edge. The left edge comes last in this direction
  // and stays bare.
  EXPECT_TRUE(Inked(pc, 15, 10));
  EXPECT_FALSE(Inked(pc, 25, 10));
  EXPECT_FALSE(Inked(pc, 10, 20));
}

TEST(SkDashPathEffectTest, CircleStartsAtThreeOClockGoingDown) {
  SkRRect round;
  // Radii of half the side turn the rounded rectangle into a circle, which must then start like
  // drawCircle and not above the lower left corner.
  round.setRectXY(SkRect::MakeLTRB(20, 20, 40, 40), 10, 10);
  PixelCanvas circle(60, 60);
  circle.canvas().drawCircle(30, 30, 10, OneDash(5, 0));
  PixelCanvas oval(60, 60);
  oval.canvas().drawRRect(round, OneDash(5, 0));
  for (const PixelCanvas* pc : {&circle, &oval}) {
    // Going down from (40, 30), an arc of 5 at radius 10 ends near y = 34.8, so row 31 is inked
    // and row 27, before the start, is not.
    EXPECT_TRUE(Inked(*pc, 40, 31));
    EXPECT_FALSE(Inked(*pc, 40, 27));
  }
}

TEST(SkDashPathEffectTest, SquareCorneredRoundedRectDashesAsRect) {
  SkRRect square;
  square.setRectXY(SkRect::MakeLTRB(10, 10, 50, 40), 0, 0);
  PixelCanvas pc(60, 50);
  pc.canvas().drawRRect(square, OneDash(10, 0));
  EXPECT_TRUE(Inked(pc, 15, 10));
  // Starting at the lower left and going up, as rounded corners do, would ink this pixel.
  EXPECT_FALSE(Inked(pc, 10, 35));
}

}  // namespace
