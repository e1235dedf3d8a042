// Tests of the drawing engine's colour texts, HSL adjustments, fills, gradients and outlines.
#include <gtest/gtest.h>

#include "uiframework/core/paint_manager.h"
#include "uiframework/render/draw_engine.h"
#include "uiframework/tests/dib_canvas.h"

namespace uifw {
namespace {

// Checks CDrawEngine's static helpers from two sides: colour functions are compared value by
// value, and shape functions paint on a device context whose pixels or raw bytes are then read
// back. Colours are DWORDs with alpha in the top byte, then red, green and blue, while bitmap
// memory runs blue, green, red, alpha. Every DibCanvas here is first filled with opaque white, so
// white also stands for "not painted". The tests share no state; each builds its own canvas, image
// or bitmap.
TEST(DrawEngineColorTest, ParsesColorTexts) {
  struct Case {
    const wchar_t* text;
    DWORD expected;
  };
  // A percentage replaces the alpha: 50% of 255 is 127.5, cut to 0x7F, and a percent sign without
  // a number gives full opacity. Otherwise the alpha comes from the digits, so the six digits
  // 00FF00 have alpha 0. Leading blanks, one # and trailing non-hex letters do no harm, a second #
  // gives 0, and a number too long for 32 bits ends as 0xFFFFFFFF.
  const Case cases[] = {
      {L"#FF00FF00", 0xFF00FF00},
      {L"00FF00", 0x0000FF00},
      {L"  #FF0000 50%", 0x7FFF0000},
      {L"FF0000 %", 0xFFFF0000},
      {L"#80ff0000zz", 0x80FF0000},
      {L"\t#ffffffff", 0xFFFFFFFF},
      {L"##FF", 0},
      {L"", 0},
      {L"123456789ABC", 0xFFFFFFFF},
      {L"0000FF 0%", 0x000000FF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CDrawEngine::ParseColor(c.text), c.expected) << c.text;
  }
  EXPECT_EQ(CDrawEngine::ParseColor(nullptr), 0u);
}

TEST(DrawEngineColorTest, AvoidPureBlackKeepsAlpha) {
  // Only the colour channels decide: when all three are 0, blue is raised to 1 and the alpha byte
  // stays as it was. The third case has green at 1 and must come back unchanged.
  const DWORD cases[][2] = {
      {0xFF000000, 0xFF000001}, {0x00000000, 0x00000001}, {0xFF000100, 0xFF000100}};
  for (const auto& c : cases) {
    DWORD color = c[0];
    CDrawEngine::AvoidPureBlack(color);
    EXPECT_EQ(color, c[1]);
  }
}

TEST(DrawEngineColorTest, HslRoundTripsPrimaryColors) {
  struct Case {
    DWORD color;
    float hue;
    float saturation;
    float lightness;
  };
  // Hue is in degrees, saturation and lightness run from 0 to 1. Lightness is the mean of the
  // largest and the smallest channel, so pure red gives (1 + 0) / 2 = 0.5. Greys have no hue of
  // their own and are expected to report 0.
  const Case cases[] = {
      {0xFFFF0000, 0, 1, 0.5f},         {0xFF00FF00, 120, 1, 0.5f}, {0xFF0000FF, 240, 1, 0.5f},
      {0x80808080, 0, 0, 128 / 255.0f}, {0xFFFFFF00, 60, 1, 0.5f},  {0xFF000000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // -1 lies outside every expected range, so an output that is never written fails the checks.
    float h = -1;
    float s = -1;
    float l = -1;
    CDrawEngine::RGBtoHSL(c.color, &h, &s, &l);
    EXPECT_NEAR(h, c.hue, 0.01) << std::hex << c.color;
    EXPECT_NEAR(s, c.saturation, 0.01) << std::hex << c.color;
    EXPECT_NEAR(l, c.lightness, 0.01) << std::hex << c.color;
    // Only the alpha is preset, so equality with the full colour shows that HSLtoRGB fills the
    // three channels and keeps the top byte.
    DWORD back = c.color & 0xFF000000;
    CDrawEngine::HSLtoRGB(&back, h, s, l);
    EXPECT_EQ(back, c.color) << std::hex << c.color;
  }
}

TEST(DrawEngineColorTest, AdjustsColorsByHueSaturationAndLightness) {
  struct Case {
    DWORD color;
    short hue;
    short saturation;
    short lightness;
    DWORD expected;
  };
  // Hue is an offset from 180 in degrees, saturation and lightness are percentages, so 180, 100,
  // 100 is neutral. Lightness 50 takes red from 0.5 to 0.25, where the largest channel is 2 * 0.25
  // * 255 = 127.5, cut to 0x7F.
  const Case cases[] = {
      {0xFF123456, 180, 100, 100, 0xFF123456},  // unchanged values keep the colour as it is
      {0xFFFF0000, 180, 100, 50, 0xFF7F0000},   // lightness halved, alpha kept
      {0x80FF0000, 300, 100, 100, 0x8000FF00},  // red turned 120 degrees is green
      {0xFF00FF00, 60, 100, 100, 0xFFFF0000},   // 120 - 120 = 0 becomes 360: red
      {0xFFFF0000, 180, 0, 100, 0xFF7F7F7F},    // no saturation is grey
      {0xFFFF0000, 180, 100, 200, 0xFFFFFFFF},  // channels clamp on the way back
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CDrawEngine::AdjustColor(c.color, c.hue, c.saturation, c.lightness), c.expected)
        << std::hex << c.color << " " << std::dec << c.hue << "/" << c.saturation << "/"
        << c.lightness;
  }
}

TEST(DrawEngineColorTest, AdjustImageRebuildsAndRestoresPixels) {
  ImageEntry image;
  image.hBitmap = reinterpret_cast<HBITMAP>(1);  // only its presence is looked at
  image.nX = 2;
  image.nY = 1;
  image.bUseHSL = true;
  image.pBits = std::make_unique<BYTE[]>(8);
  // The adjusted pixels are computed from pSrcBits and written to pBits, so the original survives
  // and repeated adjustments do not add up.
  image.pSrcBits = std::make_unique<BYTE[]>(8);
  const BYTE source[8] = {0, 0, 255, 255, 0, 0, 0x80, 0x80};  // opaque red, premultiplied red
  std::copy(source, source + 8, image.pSrcBits.get());
  // Hue 300 turns red by 120 degrees to green. In the second pixel green must be 0x80, not 255,
  // because a premultiplied channel cannot exceed its alpha.
  CDrawEngine::AdjustImage(true, &image, 300, 100, 100);
  EXPECT_EQ(image.pBits[1], 255);  // green
  EXPECT_EQ(image.pBits[2], 0);
  EXPECT_EQ(image.pBits[3], 255);
  EXPECT_EQ(image.pBits[5], 0x80);
  EXPECT_EQ(image.pBits[7], 0x80);
  // With the first argument false the settings have no effect and the source bytes are put back.
  CDrawEngine::AdjustImage(false, &image, 300, 100, 100);
  EXPECT_TRUE(std::equal(source, source + 8, image.pBits.get()));
  // Takes the made-up handle out again, so that nothing can treat it as a real bitmap when the
  // entry goes out of scope.
  image.hBitmap = nullptr;
}

TEST(DrawEngineShapeTest, DrawColorBlendsTranslucentAndSkipsTransparent) {
  DibCanvas canvas(20, 10);
  canvas.Fill(0xFFFFFFFF);
  CDrawEngine::DrawColor(canvas.dc(), {0, 0, 10, 10}, 0xFFFF0000);
  CDrawEngine::DrawColor(canvas.dc(), {10, 0, 20, 10}, 0x00000000);
  // Blue at alpha 0x80 over white leaves red at 255 * 127 / 255 = 127, while blue stays 255.
  CDrawEngine::DrawColor(canvas.dc(), {0, 5, 20, 10}, 0x800000FF);
  EXPECT_EQ(canvas.Pixel(5, 2), 0xFFFF0000u);
  EXPECT_EQ(canvas.Pixel(15, 2), 0xFFFFFFFFu);
  DWORD blended = canvas.Pixel(15, 7);
  EXPECT_EQ(blended >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((blended >> 16) & 0xFF), 127, 2);
  EXPECT_EQ(blended & 0xFF, 0xFFu);
}

TEST(DrawEngineShapeTest, GradientRunsFromFirstToSecondColor) {
  DibCanvas canvas(10, 100);
  canvas.Fill(0xFFFFFFFF);
  CDrawEngine::DrawGradient(canvas.dc(), {0, 0, 10, 100}, 0xFFFF0000, 0xFF0000FF, true, 64);
  DWORD top = canvas.Pixel(5, 0);
  DWORD bottom = canvas.Pixel(5, 99);
  EXPECT_GT((top >> 16) & 0xFF, 240u);
  EXPECT_LT(top & 0xFF, 15u);
  EXPECT_GT(bottom & 0xFF, 240u);
  EXPECT_LT((bottom >> 16) & 0xFF, 15u);

  DibCanvas untouched(10, 10);
  untouched.Fill(0xFFFFFFFF);
  // Alphas of 0 and 1 both count as nothing to draw: blending even 1 / 255 of blue would move
  // white to about 254 in red and green.
  CDrawEngine::DrawGradient(untouched.dc(), {0, 0, 10, 10}, 0x00FF0000, 0x010000FF, false, 8);
  EXPECT_EQ(untouched.Pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(untouched.Pixel(9, 9), 0xFFFFFFFFu);
}

TEST(DrawEngineShapeTest, TranslucentGradientBlendsOverTheTarget) {
  DibCanvas canvas(10, 10);
  canvas.Fill(0xFFFFFFFF);
  // Both ends are the same colour, so the place in the gradient does not matter: black at alpha
  // 0x80 over white gives about 127 everywhere.
  CDrawEngine::DrawGradient(canvas.dc(), {0, 0, 10, 10}, 0x80000000, 0x80000000, false, 8);
  DWORD mid = canvas.Pixel(5, 5);
  EXPECT_EQ(mid >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>(mid & 0xFF), 127, 3);
}

TEST(DrawEngineShapeTest, OutlinesStayInsideTheirRectangles) {
  DibCanvas canvas(40, 40);
  canvas.Fill(0xFFFFFFFF);
  // The right and bottom edges are exclusive: the outline covers columns 5 to 24, so 24 is inked
  // while 4 and 25 stay white.
  CDrawEngine::DrawRect(canvas.dc(), {5, 5, 25, 25}, 1, 0xFF000000);
  EXPECT_EQ(canvas.Pixel(5, 15), 0xFF000000u);
  EXPECT_EQ(canvas.Pixel(15, 5), 0xFF000000u);
  EXPECT_EQ(canvas.Pixel(24, 15), 0xFF000000u);
  EXPECT_EQ(canvas.Pixel(15, 15), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.Pixel(25, 15), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.Pixel(4, 15), 0xFFFFFFFFu);

  CDrawEngine::DrawLine(canvas.dc(), {30, 2, 30, 38}, 1, 0xFF00FF00);
  EXPECT_EQ(canvas.Pixel(30, 20), 0xFF00FF00u);
  EXPECT_EQ(canvas.Pixel(32, 20), 0xFFFFFFFFu);
}

TEST(DrawEngineShapeTest, RoundRectLeavesItsCornersOut) {
  DibCanvas canvas(40, 40);
  canvas.Fill(0xFFFFFFFF);
  CDrawEngine::DrawRoundRect(canvas.dc(), {0, 0, 40, 40}, 2, 20, 7, 0xFF0000FF);
  EXPECT_EQ(canvas.Pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.Pixel(20, 20), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.Pixel(20, 0) & 0xFF, 0xFFu);
  EXPECT_EQ(canvas.Pixel(0, 20) & 0xFF, 0xFFu);

  DibCanvas filled(40, 40);
  filled.Fill(0xFFFFFFFF);
  // Unlike the outline above, this call also paints the middle; the corner must stay white all the
  // same.
  CDrawEngine::DrawRoundRectPath(filled.dc(), 0, 0, 39, 39, 10, 1, 0xFF0000FF, true, 0);
  EXPECT_EQ(filled.Pixel(20, 20), 0xFF0000FFu);
  EXPECT_EQ(filled.Pixel(0, 0), 0xFFFFFFFFu);
}

TEST(DrawEngineShapeTest, Argb32BitmapRowsRunBottomUp) {
  BYTE* bits = nullptr;
  HBITMAP bitmap = CDrawEngine::CreateARGB32Bitmap(nullptr, 4, 3, &bits);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(bits, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  CDrawEngine::DrawColor(dc, {0, 0, 4, 1}, 0xFF102030);
  // The bitmap has to leave the DC before either of them is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  // The top row is stored last, after 2 rows of 4 pixels with 4 bytes each, at offset 32.
  const BYTE* last_row = bits + 2 * 4 * 4;
  EXPECT_EQ(last_row[0], 0x30);
  EXPECT_EQ(last_row[2], 0x10);
  EXPECT_EQ(bits[3], 0);
  DeleteObject(bitmap);

  // A width of 40000 is refused, and the out pointer, which still held the address of the deleted
  // bitmap's memory, must be cleared.
  EXPECT_EQ(CDrawEngine::CreateARGB32Bitmap(nullptr, 40000, 10, &bits), nullptr);
  EXPECT_EQ(bits, nullptr);
}

}  // namespace
}  // namespace uifw
