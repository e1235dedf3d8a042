// SkBlurImageFilter: separate sigmas per axis, transparent surroundings, input beyond the clip.
#include "SkBlurImageFilter.h"

#include <gtest/gtest.h>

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

}  // namespace
