// SkGradientShader: linear stops, positions, mirror and clamp tiles, paint alpha, sweep angles.
#include "SkGradientShader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "skia_test_util.h"

namespace {

using sk_test::Pixel;
using sk_test::PixelCanvas;

constexpr SkColor kRed = SK_ColorRED;
constexpr SkColor kBlue = SK_ColorBLUE;
constexpr SkColor kGreen = SK_ColorGREEN;

// Fills the whole canvas with the shader and the paint alpha.
void FillWith(PixelCanvas& pc, SkShader* shader, U8CPU alpha = 255) {
  // Adopts the caller's reference and releases it on return, so a shader passed in must not be
  // used afterwards. A null shader is harmless to the sk_sp itself.
  sk_sp<SkShader> owned(shader);
  SkPaint paint;
  paint.setShader(shader);
  paint.setAlpha(alpha);
  pc.canvas().drawRect(SkRect::MakeWH(pc.bitmap().width(), pc.bitmap().height()), paint);
}

// Expected values are premultiplied, with 2 levels of slack per channel for rounding.
void ExpectPixel(const Pixel& p, int a, int r, int g, int b, const char* where) {
  EXPECT_NEAR(p.a, a, 2) << where;
  EXPECT_NEAR(p.r, r, 2) << where;
  EXPECT_NEAR(p.g, g, 2) << where;
  EXPECT_NEAR(p.b, b, 2) << where;
}

TEST(SkGradientShaderTest, LinearEvenlySpacedStops) {
  SkPoint pts[2] = {{0, 0}, {100, 0}};
  SkColor colors[2] = {kRed, kBlue};
  PixelCanvas pc(100, 1);
  FillWith(pc, SkGradientShader::CreateLinear(pts, colors, nullptr, 2, SkShader::kClamp_TileMode));
  for (int x : {0, 25, 50, 99}) {
    // Colour is taken at the pixel centre: x = 25 gives t = 0.255, so red is 190 and blue 65.
    double t = (x + 0.5) / 100;
    ExpectPixel(pc.at(x, 0), 255, std::lround(255 * (1 - t)), 0, std::lround(255 * t), "even");
  }
}

TEST(SkGradientShaderTest, LinearPositionsPlaceStops) {
  SkPoint pts[2] = {{0, 0}, {100, 0}};
  SkColor colors[3] = {kRed, kGreen, kBlue};
  SkScalar pos[3] = {0, 0.2f, 1};
  PixelCanvas pc(100, 1);
  FillWith(pc, SkGradientShader::CreateLinear(pts, colors, pos, 3, SkShader::kClamp_TileMode));
  // x = 19.5 .. 20.5 straddles the green stop at 20.
  EXPECT_GE(pc.at(20, 0).g, 250);
  ExpectPixel(pc.at(60, 0), 255, 0, 127, 128, "half way from green to blue");
}

TEST(SkGradientShaderTest, MirrorRunsBackAndClampHolds) {
  SkPoint pts[2] = {{0, 0}, {50, 0}};
  SkColor colors[2] = {kRed, kBlue};
  PixelCanvas mirror(100, 1);
  FillWith(mirror,
           SkGradientShader::CreateLinear(pts, colors, nullptr, 2, SkShader::kMirror_TileMode));
  PixelCanvas clamp(100, 1);
  FillWith(clamp,
           SkGradientShader::CreateLinear(pts, colors, nullptr, 2, SkShader::kClamp_TileMode));
  // Mirror: x mirrors about 50, so 74.5 looks like 25.5; clamp stays blue past the end.
  Pixel m = mirror.at(74, 0);
  Pixel n = mirror.at(25, 0);
  EXPECT_NEAR(m.r, n.r, 2);
  EXPECT_NEAR(m.b, n.b, 2);
  // 99.5 mirrors to 0.5, 1% of the way from red, which leaves about 252.
  EXPECT_GE(mirror.at(99, 0).r, 250);
  ExpectPixel(clamp.at(74, 0), 255, 0, 0, 255, "clamped");
}

TEST(SkGradientShaderTest, PaintAlphaMultipliesEveryStop) {
  SkPoint pts[2] = {{0, 0}, {10, 0}};
  SkColor colors[2] = {kRed, 0x80FF0000};
  PixelCanvas pc(10, 1);
  FillWith(pc, SkGradientShader::CreateLinear(pts, colors, nullptr, 2, SkShader::kClamp_TileMode),
           128);
  // At t = 0.05 the stops blend to an alpha near 249, and 128 / 255 of that is 125. At t = 0.95
  // the blend is about 134, which comes to 67.
  EXPECT_NEAR(pc.at(0, 0).a, 125, 2);
  EXPECT_NEAR(pc.at(9, 0).a, 66, 2);
}

TEST(SkGradientShaderTest, InterpolatesUnpremultiplied) {
  SkPoint pts[2] = {{0, 0}, {100, 0}};
  // The second stop is blue with zero alpha. Premultiplying the stops first would erase its blue,
  // and the middle pixel would show red alone; blending first keeps about 64 of blue there.
  SkColor colors[2] = {kRed, 0x000000FF};
  PixelCanvas pc(100, 1);
  FillWith(pc, SkGradientShader::CreateLinear(pts, colors, nullptr, 2, SkShader::kClamp_TileMode));
  // Half way: unpremultiplied (127, 0, 128) at alpha 128 premultiplies to about (64, 0, 64).
  ExpectPixel(pc.at(50, 0), 126, 62, 0, 64, "mid");
}

TEST(SkGradientShaderTest, DegeneratePointsDrawNothing) {
  SkPoint pts[2] = {{5, 5}, {5, 5}};
  SkColor colors[2] = {kRed, kBlue};
  SkShader* shader =
      SkGradientShader::CreateLinear(pts, colors, nullptr, 2, SkShader::kMirror_TileMode);
  // Equal end points still give a shader, one that paints nothing, whereas a colour count of zero
  // gives null. The raw pointer is owned by nobody until FillWith adopts it.
  ASSERT_NE(shader, nullptr);
  PixelCanvas pc(10, 10);
  FillWith(pc, shader);
  EXPECT_EQ(pc.word(5, 5), 0u);
  EXPECT_EQ(SkGradientShader::CreateLinear(pts, colors, nullptr, 0, SkShader::kClamp_TileMode),
            nullptr);
}

TEST(SkGradientShaderTest, SweepStartsAtThreeOClockAndTurnsClockwise) {
  // Five even stops fall 90 degrees apart. Red stands at both ends so that the colours meet
  // without a jump at the full turn.
  SkColor colors[5] = {kRed, kGreen, kBlue, SK_ColorBLACK, kRed};
  struct Case {
    int x, y;
    SkColor expected;
    const char* angle;
  } cases[] = {{30, 20, kRed, "0"},
               {20, 30, kGreen, "90"},
               {10, 20, kBlue, "180"},
               {20, 10, SK_ColorBLACK, "270"}};
  PixelCanvas pc(41, 41);
  // The centre is the middle of pixel (20, 20), so the four probes, 10 pixels away along the axes,
  // sit exactly on the stops.
  FillWith(pc, SkGradientShader::CreateSweep(20.5f, 20.5f, colors, nullptr, 5));
  for (const Case& c : cases) {
    ExpectPixel(pc.at(c.x, c.y), 255, SkColorGetR(c.expected), SkColorGetG(c.expected),
                SkColorGetB(c.expected), c.angle);
  }
}

TEST(SkGradientShaderTest, SweepLocalMatrixTurnsThePattern) {
  SkColor colors[5] = {kRed, kGreen, kBlue, SK_ColorBLACK, kRed};
  SkMatrix turn;
  turn.setRotate(90, 20.5f, 20.5f);
  PixelCanvas pc(41, 41);
  // The flip maps y to 41 - y, which keeps the sweep centre in place and the rectangle over the
  // same pixels.
  pc.canvas().translate(0, 41);
  pc.canvas().scale(1, -1);  // the window canvas flip must not change where colours land
  FillWith(pc, SkGradientShader::CreateSweep(20.5f, 20.5f, colors, nullptr, 5, 0, &turn));
  // Turned by 90 degrees the red start sits at 6 o'clock in local space, which the flip shows
  // at 12 o'clock on the pixels.
  ExpectPixel(pc.at(20, 10), 255, 255, 0, 0, "red");
  // The flip does not move the right-hand side. The quarter turn brings the stop from 270 degrees
  // there, which is black.
  ExpectPixel(pc.at(30, 20), 255, 0, 0, 0, "black");
}

}  // namespace
