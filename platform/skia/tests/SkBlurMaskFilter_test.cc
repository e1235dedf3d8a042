// SkBlurMaskFilter: Gaussian profile of Skia's sigma, outer style, and blur fed from beyond the
// clip.
#include "SkBlurMaskFilter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SkBlurMask.h"
#include "skia_test_util.h"

namespace {

using sk_test::PixelCanvas;

SkPaint BlurPaint(SkColor color, SkBlurStyle style, SkScalar sigma) {
  SkPaint paint;
  paint.setColor(color);
  sk_sp<SkMaskFilter> filter(SkBlurMaskFilter::Create(style, sigma));
  paint.setMaskFilter(filter.get());
  return paint;
}

TEST(SkBlurMaskFilterTest, RadiusToSigma) {
  EXPECT_NEAR(SkBlurMaskFilter::ConvertRadiusToSigma(10), 6.2735f, 1e-4);
  EXPECT_NEAR(SkBlurMask::ConvertRadiusToSigma(1), 1.07735f, 1e-4);
  EXPECT_EQ(SkBlurMaskFilter::ConvertRadiusToSigma(0), 0);
  EXPECT_EQ(SkBlurMaskFilter::ConvertRadiusToSigma(-3), 0);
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
      double d = x - 50;
      double gaussian =
          255 * std::exp(-d * d / (2 * sigma * sigma)) / (sigma * std::sqrt(2 * M_PI));
      EXPECT_NEAR(pc.at(x, 10).a, gaussian, 3) << "sigma " << sigma << " x " << x;
      total += pc.at(x, 10).a;
    }
    EXPECT_NEAR(total, 255, 12) << sigma;
  }
}

TEST(SkBlurMaskFilterTest, OuterStyleLeavesInsideUntouched) {
  constexpr uint32_t kBlue = 0xFF0000FF;
  PixelCanvas pc(60, 60, kBlue);
  SkRRect rounded;
  rounded.setRectXY(SkRect::MakeLTRB(20, 20, 40, 40), 4, 4);
  pc.canvas().drawRRect(rounded, BlurPaint(0xFFFF0000, kOuter_SkBlurStyle, 3));
  for (int y = 21; y < 39; ++y) {
    for (int x = 21; x < 39; ++x) ASSERT_EQ(pc.word(x, y), kBlue) << x << "," << y;
  }
  EXPECT_GT(pc.at(18, 30).r, 40);
  EXPECT_EQ(pc.word(5, 30), kBlue);
}

TEST(SkBlurMaskFilterTest, ShapeOutsideClipStillFeedsBlur) {
  PixelCanvas pc(100, 20);
  pc.canvas().clipRect(SkRect::MakeLTRB(0, 0, 50, 20));
  pc.canvas().drawRect(SkRect::MakeLTRB(52, -50, 70, 70),
                       BlurPaint(SK_ColorBLACK, kNormal_SkBlurStyle, 4));
  EXPECT_GT(pc.at(49, 10).a, 60);
  EXPECT_GT(pc.at(45, 10).a, 5);
  EXPECT_EQ(pc.at(50, 10).a, 0);
}

}  // namespace
