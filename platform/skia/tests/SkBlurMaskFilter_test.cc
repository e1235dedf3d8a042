// SkBlurMaskFilter: Gaussian profile of Skia's sigma, outer style, and blur fed from beyond the
// clip.
#include "SkBlurMaskFilter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SkBlurMask.h"
#include "skia_test_util.h"

namespace {

using sk_test::PixelCanvas;

// Create hands back a new reference that the local sk_sp adopts and drops on return, so the
// returned paint stays usable because it holds a reference of its own.
SkPaint BlurPaint(SkColor color, SkBlurStyle style, SkScalar sigma) {
  SkPaint paint;
  paint.setColor(color);
  sk_sp<SkMaskFilter> filter(SkBlurMaskFilter::Create(style, sigma));
  paint.setMaskFilter(filter.get());
  return paint;
}

// Sigma is 0.57735 times the radius plus 0.5: 10 gives 5.7735 + 0.5 = 6.2735. Zero and negative
// radii skip the 0.5 and give exactly 0.
TEST(SkBlurMaskFilterTest, RadiusToSigma) {
  EXPECT_NEAR(SkBlurMaskFilter::ConvertRadiusToSigma(10), 6.2735f, 1e-4);
  EXPECT_NEAR(SkBlurMask::ConvertRadiusToSigma(1), 1.07735f, 1e-4);
  EXPECT_EQ(SkBlurMaskFilter::ConvertRadiusToSigma(0), 0);
  EXPECT_EQ(SkBlurMaskFilter::ConvertRadiusToSigma(-3), 0);
  // A sigma that is zero or not a number gives no filter at all, so callers have to expect null.
  EXPECT_EQ(SkBlurMaskFilter::Create(kNormal_SkBlurStyle, 0), nullptr);
  EXPECT_EQ(SkBlurMaskFilter::Create(kNormal_SkBlurStyle, NAN), nullptr);
}

TEST(SkBlurMaskFilterTest, OnePixelLineFollowsGaussian) {
  for (SkScalar sigma :
       {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 8.0f, SkBlurMaskFilter::ConvertRadiusToSigma(10)}) {
    PixelCanvas pc(101, 21);
    // A long vertical line, so that row 10 sees the horizontal profile only.
    pc.canvas().drawRect(SkRect::MakeLTRB(50, -100, 51, 200),
                         BlurPaint(SK_ColorBLACK, kNormal_SkBlurStyle, sigma));
    double total = 0;
    for (int x = 0; x < 101; ++x) {
      // Column 50 holds the line, so x - 50 is the distance between pixel centres.
      double d = x - 50;
      double gaussian =
          255 * std::exp(-d * d / (2 * sigma * sigma)) / (sigma * std::sqrt(2 * M_PI));
      EXPECT_NEAR(pc.at(x, 10).a, gaussian, 3) << "sigma " << sigma << " x " << x;
      total += pc.at(x, 10).a;
    }
    // Blurring spreads the line's coverage without losing it, so the row still sums to one opaque
    // pixel. Even at sigma 8 the canvas reaches 50 pixels, over 6 sigma, to each side; the slack
    // of 12 absorbs rounding over 101 columns.
    EXPECT_NEAR(total, 255, 12) << sigma;
  }
}

TEST(SkBlurMaskFilterTest, OuterStyleLeavesInsideUntouched) {
  constexpr uint32_t kBlue = 0xFF0000FF;
  PixelCanvas pc(60, 60, kBlue);
  SkRRect rounded;
  rounded.setRectXY(SkRect::MakeLTRB(20, 20, 40, 40), 4, 4);
  pc.canvas().drawRRect(rounded, BlurPaint(0xFFFF0000, kOuter_SkBlurStyle, 3));
  // The loops start one pixel inside the 20..40 shape, which leaves its boundary pixels out of the
  // exact comparison.
  for (int y = 21; y < 39; ++y) {
    for (int x = 21; x < 39; ++x) ASSERT_EQ(pc.word(x, y), kBlue) << x << "," << y;
  }
  // The centre of pixel 18 lies 1.5 pixels, half a sigma, outside the edge at 20, where about 31%
  // of the red remains, near 79. Pixel 5 is almost 5 sigma away and must stay pure blue.
  EXPECT_GT(pc.at(18, 30).r, 40);
  EXPECT_EQ(pc.word(5, 30), kBlue);
}

TEST(SkBlurMaskFilterTest, ShapeOutsideClipStillFeedsBlur) {
  PixelCanvas pc(100, 20);
  pc.canvas().clipRect(SkRect::MakeLTRB(0, 0, 50, 20));
  pc.canvas().drawRect(SkRect::MakeLTRB(52, -50, 70, 70),
                       BlurPaint(SK_ColorBLACK, kNormal_SkBlurStyle, 4));
  // The shape begins at 52, wholly outside the clip. Pixel 49 is 2.5 pixels from it, 0.625 sigma,
  // which gives about 68; pixel 45 is 6.5 away and gives about 13. Cutting the shape to the clip
  // before blurring would leave both empty.
  EXPECT_GT(pc.at(49, 10).a, 60);
  EXPECT_GT(pc.at(45, 10).a, 5);
  EXPECT_EQ(pc.at(50, 10).a, 0);
}

TEST(SkBlurMaskFilterTest, ClipLeavesVisibleCoverageAsWithoutIt) {
  struct Case {
    SkBlurStyle style;
    SkScalar sigma;
    SkIRect clip;
  };
  const Case cases[] = {
      {kNormal_SkBlurStyle, 2, SkIRect::MakeLTRB(20, 20, 30, 40)},
      {kNormal_SkBlurStyle, 6, SkIRect::MakeLTRB(0, 35, 80, 42)},
      {kOuter_SkBlurStyle, 5, SkIRect::MakeLTRB(10, 10, 33, 70)},
      {kOuter_SkBlurStyle, 3, SkIRect::MakeLTRB(45, 0, 80, 80)},
  };
  for (const Case& c : cases) {
    PixelCanvas whole(80, 80);
    PixelCanvas clipped(80, 80);
    clipped.canvas().clipRect(SkRect::Make(c.clip));
    SkRRect rounded;
    rounded.setRectXY(SkRect::MakeLTRB(25, 22, 55, 60), 6, 6);
    for (PixelCanvas* pc : {&whole, &clipped}) {
      pc->canvas().drawRRect(rounded, BlurPaint(0xC0204080, c.style, c.sigma));
    }
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 80; ++x) {
        const bool inside =
            x >= c.clip.fLeft && x < c.clip.fRight && y >= c.clip.fTop && y < c.clip.fBottom;
        // The comparison is exact, so a blur worked out for a clipped area must round just as the
        // unclipped one does. Outside the clip the pixels stay zero.
        ASSERT_EQ(clipped.word(x, y), inside ? whole.word(x, y) : 0u)
            << c.sigma << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
