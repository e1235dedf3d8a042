// SkBlurImageFilter: separate sigmas per axis, transparent surroundings, input beyond the clip.
#include "SkBlurImageFilter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SkCanvas.h"
#include "skia_test_util.h"

namespace {

using sk_test::PixelCanvas;

class SkBlurImageFilterTest : public ::testing::Test {
 protected:
  SkBlurImageFilterTest() : red_(1, 0xFFFF0000) { bitmap_ = sk_test::WrapPixels(red_, 1, 1); }

  void DrawBlurred(SkCanvas& canvas, const SkRect& dst, SkScalar sx, SkScalar sy) {
    sk_sp<SkImageFilter> filter(SkBlurImageFilter::Create(sx, sy));
    SkPaint paint;
    paint.setImageFilter(filter.get());
    canvas.drawBitmapRectToRect(bitmap_, nullptr, dst, &paint);
  }

  std::vector<uint32_t> red_;
  SkBitmap bitmap_;
};

TEST_F(SkBlurImageFilterTest, SigmasApplyPerAxis) {
  PixelCanvas pc(40, 40);
  DrawBlurred(pc.canvas(), SkRect::MakeXYWH(20, 20, 1, 1), 3, 0);
  EXPECT_GT(pc.at(23, 20).a, 0);
  EXPECT_EQ(pc.at(20, 21).a, 0);
  EXPECT_EQ(pc.at(20, 19).a, 0);
}

TEST_F(SkBlurImageFilterTest, OutsideTheImageCountsAsTransparent) {
  PixelCanvas pc(100, 100);
  DrawBlurred(pc.canvas(), SkRect::MakeWH(100, 100), 5, 5);
  EXPECT_EQ(pc.at(50, 50).a, 255);
  EXPECT_NEAR(pc.at(0, 50).a, 150, 25);
  EXPECT_LT(pc.at(0, 0).a, pc.at(0, 50).a);
  EXPECT_LE(pc.at(0, 50).r, pc.at(0, 50).a);
}

TEST_F(SkBlurImageFilterTest, ImageBeyondClipFeedsBlurUnderFlip) {
  PixelCanvas pc(100, 40);
  SkCanvas& canvas = pc.canvas();
  canvas.translate(0, 40);
  canvas.scale(1, -1);
  canvas.clipRect(SkRect::MakeLTRB(0, 0, 60, 40));
  DrawBlurred(canvas, SkRect::MakeLTRB(60, -20, 100, 60), 4, 4);
  EXPECT_GT(pc.at(59, 20).a, 60);
  EXPECT_GT(pc.at(55, 20).a, 5);
  EXPECT_EQ(pc.at(60, 20).a, 0);
}

TEST_F(SkBlurImageFilterTest, ZeroOrBadSigmaLeavesImageSharp) {
  for (SkScalar sigma : {0.0f, -2.0f, NAN}) {
    PixelCanvas pc(10, 10);
    DrawBlurred(pc.canvas(), SkRect::MakeLTRB(2, 2, 5, 5), sigma, sigma);
    EXPECT_EQ(pc.word(3, 3), 0xFFFF0000u) << sigma;
    EXPECT_EQ(pc.word(5, 3), 0u) << sigma;
  }
}

TEST_F(SkBlurImageFilterTest, OnePixelLineFollowsGaussian) {
  for (SkScalar sigma : {1.0f, 2.5f, 4.0f, 6.0f, 7.0f, 12.0f}) {
    PixelCanvas pc(121, 5);
    // A column of red through every row, blurred across only.
    DrawBlurred(pc.canvas(), SkRect::MakeLTRB(60, 0, 61, 5), sigma, 0);
    double total = 0;
    for (int x = 0; x < 121; ++x) {
      double d = x - 60;
      double gaussian =
          255 * std::exp(-d * d / (2 * sigma * sigma)) / (sigma * std::sqrt(2 * M_PI));
      sk_test::Pixel p = pc.at(x, 2);
      EXPECT_NEAR(p.a, gaussian, 3) << "sigma " << sigma << " x " << x;
      EXPECT_EQ(p.r, p.a) << "sigma " << sigma << " x " << x;
      EXPECT_EQ(p.g + p.b, 0) << "sigma " << sigma << " x " << x;
      total += p.a;
    }
    EXPECT_NEAR(total, 255, 12) << sigma;
  }
}

TEST_F(SkBlurImageFilterTest, FlatAreasStayExactlyFlat) {
  struct Case {
    SkScalar sigma_x, sigma_y;
    int width, height;
  };
  // Small, box-sized and very large sigmas, whose sums need wider integers.
  const Case cases[] = {{1.5f, 1.5f, 20, 20}, {3, 3, 60, 60},   {4, 4, 60, 60},
                        {7, 7, 80, 80},       {40, 0, 300, 3},  {0, 40, 3, 300},
                        {200, 0, 1400, 3},    {0, 200, 3, 1400}};
  for (const Case& c : cases) {
    PixelCanvas pc(c.width, c.height);
    DrawBlurred(pc.canvas(),
                SkRect::MakeWH(static_cast<SkScalar>(c.width), static_cast<SkScalar>(c.height)),
                c.sigma_x, c.sigma_y);
    EXPECT_EQ(pc.word(c.width / 2, c.height / 2), 0xFFFF0000u) << c.sigma_x << "," << c.sigma_y;
    // The edge pixel keeps the part of the Gaussian that falls inside the image.
    const SkScalar sigma = c.sigma_x > 0 ? c.sigma_x : c.sigma_y;
    const sk_test::Pixel edge = c.sigma_x > 0 ? pc.at(0, c.height / 2) : pc.at(c.width / 2, 0);
    EXPECT_NEAR(edge.a, 255 * 0.5 * std::erfc(-0.5 / sigma / std::sqrt(2.0)), 4)
        << c.sigma_x << "," << c.sigma_y;
  }
}

}  // namespace
