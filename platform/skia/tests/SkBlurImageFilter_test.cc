// SkBlurImageFilter: separate sigmas per axis, transparent surroundings, input beyond the clip.
#include "SkBlurImageFilter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SkCanvas.h"
#include "skia_test_util.h"

namespace {

using sk_test::PixelCanvas;

// Draws a blurred image onto a small canvas and checks the pixels read back. The fixture's image
// is a single opaque red pixel, which a test stretches over a rectangle to get a flat area, a line
// or an edge whose blur can be worked out by hand. The bitmap points into the vector, so the
// vector is declared first and must not be resized. The clip test at the end brings a varied image
// of its own and compares two drawings instead.
class SkBlurImageFilterTest : public ::testing::Test {
 protected:
  SkBlurImageFilterTest() : red_(1, 0xFFFF0000) { bitmap_ = sk_test::WrapPixels(red_, 1, 1); }

  void DrawBlurred(SkCanvas& canvas, const SkRect& dst, SkScalar sx, SkScalar sy) {
    sk_sp<SkImageFilter> filter(SkBlurImageFilter::Create(sx, sy));
    SkPaint paint;
    paint.setImageFilter(filter.get());
    // The null source rectangle selects the whole bitmap.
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
  // The pixel's centre lies half a pixel inside the edge, so at sigma 5 it keeps about 54% of the
  // Gaussian, or 138 of 255. The corner loses that share on both axes and ends near 74.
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
  // The image starts at x = 60, just where the clip ends, so whatever shows comes from pixels
  // outside the clip. At sigma 4 column 59 should get about 45% of full alpha, 115, and column 55
  // about 13%, 33.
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
    // Column 5 is the first one right of the rectangle, where even a slight blur would leave some
    // alpha.
    EXPECT_EQ(pc.word(5, 3), 0u) << sigma;
  }
}

TEST_F(SkBlurImageFilterTest, OnePixelLineFollowsGaussian) {
  // PlanAxis takes the sampled kernel for 1 and 2.5 and boxes from 4 up. Sigma 4 gives the even
  // width 8, the others the odd widths 11, 13 and 23, so both box layouts are compared with the
  // curve.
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
    // The line has 60 pixels on either side, more than the 36 that sigma 12 reaches, so no alpha
    // is lost at the borders. The tolerance leaves room for the rounding of each pixel.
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
    // The edge pixel keeps the share of the Gaussian that falls inside the image.
    const SkScalar sigma = c.sigma_x > 0 ? c.sigma_x : c.sigma_y;
    const sk_test::Pixel edge = c.sigma_x > 0 ? pc.at(0, c.height / 2) : pc.at(c.width / 2, 0);
    // This is the normal distribution up to 0.5 / sigma; sigma 4 gives about 0.55, an alpha of
    // 140.
    EXPECT_NEAR(edge.a, 255 * 0.5 * std::erfc(-0.5 / sigma / std::sqrt(2.0)), 4)
        << c.sigma_x << "," << c.sigma_y;
  }
}

// The blur's buffers are kept between blurs. A strip three pixels across fills only part of a
// group of lanes; what a large blur left in the rest must not reach the strip's sums (whose range
// a sanitized build checks), nor its pixels. Sigmas this large sum in 64 bits.
TEST_F(SkBlurImageFilterTest, EarlierBlursLeaveNoTrace) {
  const auto blurred_strip = [this](bool across) {
    const int width = across ? 300 : 3;
    const int height = across ? 3 : 300;
    PixelCanvas pc(width, height);
    DrawBlurred(pc.canvas(), SkRect::MakeWH(width, height), across ? 120 : 0, across ? 0 : 120);
    std::vector<uint32_t> words;
    for (int i = 0; i < 300; ++i) words.push_back(across ? pc.word(i, 1) : pc.word(1, i));
    return words;
  };
  for (const bool across : {true, false}) {
    const std::vector<uint32_t> alone = blurred_strip(across);
    {
      PixelCanvas large(300, 300);
      DrawBlurred(large.canvas(), SkRect::MakeWH(300, 300), 120, 120);
    }
    EXPECT_EQ(blurred_strip(across), alone) << across;
    // Two blank strips would compare equal too, so the middle must have been drawn.
    EXPECT_NE(alone[150], 0u) << across;
  }
}

TEST(SkBlurImageFilterClipTest, ClipLeavesVisiblePixelsAsWithoutIt) {
  std::vector<uint32_t> words;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      // Alpha steps through roughly a quarter, half, three quarters and full along the diagonals
      // while the colours drift, so a shift by one pixel changes the result.
      words.push_back(sk_test::Premultiply(0x40000000u * ((x + y) % 4) + 0x3FFFFFFFu -
                                           uint32_t(x * 0x0B0300 + y * 0x050907)));
    }
  }
  SkBitmap image = sk_test::WrapPixels(words, 20, 20);
  struct Case {
    SkScalar sigma_x, sigma_y;
    bool chained;
    SkIRect clip;
  };
  // The image covers 30 to 70 on both axes. Some clips lie within it, others show mostly its halo:
  // the one ending at x = 31 holds a single image column.
  const Case cases[] = {
      {2, 2, false, SkIRect::MakeLTRB(40, 40, 50, 50)},
      {5, 3, false, SkIRect::MakeLTRB(20, 45, 90, 52)},
      {6, 6, false, SkIRect::MakeLTRB(0, 0, 31, 100)},
      {7, 0, false, SkIRect::MakeLTRB(65, 30, 100, 35)},
      {0, 9, false, SkIRect::MakeLTRB(35, 66, 60, 100)},
      {3, 5, true, SkIRect::MakeLTRB(28, 28, 45, 72)},
  };
  for (const Case& c : cases) {
    PixelCanvas whole(100, 100);
    PixelCanvas clipped(100, 100);
    clipped.canvas().clipRect(SkRect::Make(c.clip));
    for (PixelCanvas* pc : {&whole, &clipped}) {
      // The input filter blurs first, so the margins add up: 12 + 9 pixels across and 3 + 15 down
      // must be drawn beyond the clip.
      sk_sp<SkImageFilter> input(c.chained ? SkBlurImageFilter::Create(4, 1) : nullptr);
      sk_sp<SkImageFilter> filter(SkBlurImageFilter::Create(c.sigma_x, c.sigma_y, input.get()));
      SkPaint paint;
      paint.setImageFilter(filter.get());
      pc->canvas().drawBitmapRectToRect(image, nullptr, SkRect::MakeLTRB(30, 30, 70, 70), &paint);
    }
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        const bool inside =
            x >= c.clip.fLeft && x < c.clip.fRight && y >= c.clip.fTop && y < c.clip.fBottom;
        // The match is exact, so a clip may not change even the rounding of a visible pixel.
        ASSERT_EQ(clipped.word(x, y), inside ? whole.word(x, y) : 0u)
            << c.sigma_x << "," << c.sigma_y << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
