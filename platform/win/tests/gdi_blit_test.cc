// Pixel copies and blends: BitBlt, StretchBlt, AlphaBlend and GradientFill.
#include <gtest/gtest.h>

#include "gdi_test_util.h"
#include "windows.h"

namespace {

using gdi_test::TestDib;

TEST(GdiBlitTest, SrcCopyReplacesAllFourBytesWithoutBlending) {
  TestDib source(4, 4);
  TestDib target(4, 4, /*top_down=*/false);
  source.Fill(0x80402010);  // half-transparent, premultiplied
  target.Fill(0xFFFFFFFF);
  ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 4, 4, source.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(target.Pixel(0, 0), 0x80402010u);
  EXPECT_EQ(target.Pixel(3, 3), 0x80402010u);
}

TEST(GdiBlitTest, BitBltIsClippedToBothBitmapsAndTheClipWithOrigins) {
  TestDib source(4, 4);
  TestDib target(10, 10);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) source.bits()[y * 4 + x] = 0xFF000000u | (y << 8) | x;
  }
  SetViewportOrgEx(target.dc(), 2, 2, nullptr);
  HRGN clip = CreateRectRgn(0, 0, 10, 5);  // device rows 0..4
  SelectClipRgn(target.dc(), clip);
  // Source (1,1)..: only 3x3 source pixels exist, copied to device (3,3)..(5,5) minus the clip.
  ASSERT_TRUE(BitBlt(target.dc(), 1, 1, 6, 6, source.dc(), 1, 1, SRCCOPY));
  EXPECT_EQ(target.Pixel(3, 3), 0xFF000101u);
  EXPECT_EQ(target.Pixel(5, 4), 0xFF000203u);
  EXPECT_EQ(target.Pixel(5, 5), 0u);  // clipped
  EXPECT_EQ(target.Pixel(6, 3), 0u);  // beyond the source bitmap
  EXPECT_EQ(target.Pixel(2, 3), 0u);
  DeleteObject(clip);
  EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
}

TEST(GdiBlitTest, BitBltOntoItselfReadsTheOriginalPixels) {
  TestDib dib(4, 1);
  for (int x = 0; x < 4; ++x) dib.bits()[x] = 0xFF000000u | x;
  ASSERT_TRUE(BitBlt(dib.dc(), 1, 0, 3, 1, dib.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(dib.Pixel(1, 0), 0xFF000000u);
  EXPECT_EQ(dib.Pixel(2, 0), 0xFF000001u);
  EXPECT_EQ(dib.Pixel(3, 0), 0xFF000002u);
}

TEST(GdiBlitTest, StretchBltHalftoneAveragesAndOtherModesPickNearest) {
  TestDib source(2, 1);
  source.bits()[0] = 0xFF000000;
  source.bits()[1] = 0xFFFFFFFF;
  TestDib target(1, 1);
  EXPECT_EQ(SetStretchBltMode(target.dc(), HALFTONE), BLACKONWHITE);
  ASSERT_TRUE(StretchBlt(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(target.Pixel(0, 0), 0xFF808080u);
  SetStretchBltMode(target.dc(), COLORONCOLOR);
  ASSERT_TRUE(StretchBlt(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
  const uint32_t nearest = target.Pixel(0, 0);
  EXPECT_TRUE(nearest == 0xFF000000u || nearest == 0xFFFFFFFFu);
  // Enlarging repeats pixels.
  TestDib wide(4, 1);
  ASSERT_TRUE(StretchBlt(wide.dc(), 0, 0, 4, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(wide.Pixel(1, 0), 0xFF000000u);
  EXPECT_EQ(wide.Pixel(2, 0), 0xFFFFFFFFu);
  // A negative width mirrors.
  ASSERT_TRUE(StretchBlt(wide.dc(), 4, 0, -4, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(wide.Pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(wide.Pixel(3, 0), 0xFF000000u);
}

TEST(GdiBlitTest, AlphaBlendArithmetic) {
  struct Case {
    uint32_t source;
    uint32_t destination;
    BYTE constant;
    BYTE format;
    uint32_t expected;
  };
  const Case cases[] = {
      {0xFF102030, 0xFFFFFFFF, 255, AC_SRC_ALPHA, 0xFF102030},  // opaque source replaces
      {0x00000000, 0xFF336699, 255, AC_SRC_ALPHA, 0xFF336699},  // transparent leaves
      {0x80800000, 0xFF0000FF, 255, AC_SRC_ALPHA, 0xFF80007F},  // half red over blue
      {0xFF0000FF, 0x00000000, 128, AC_SRC_ALPHA, 0x80000080},  // constant alpha scales
      {0xFFFF0000, 0xFF0000FF, 128, 0, 0xFF80007F},             // constant alpha only
  };
  for (const Case& c : cases) {
    TestDib source(1, 1);
    TestDib target(1, 1);
    source.Fill(c.source);
    target.Fill(c.destination);
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, c.constant, c.format};
    ASSERT_TRUE(AlphaBlend(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 1, 1, blend));
    EXPECT_EQ(target.Pixel(0, 0), c.expected) << std::hex << c.source << " " << c.destination;
  }
}

TEST(GdiBlitTest, AlphaBlendStretchesNearestAndFailsOutsideTheSource) {
  TestDib source(2, 2);
  source.bits()[0] = 0xFFFF0000;
  source.bits()[1] = 0xFF00FF00;
  source.bits()[2] = 0xFF0000FF;
  source.bits()[3] = 0xFFFFFFFF;
  TestDib target(4, 4);
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(AlphaBlend(target.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, blend));
  EXPECT_EQ(target.Pixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(target.Pixel(2, 1), 0xFF00FF00u);
  EXPECT_EQ(target.Pixel(1, 2), 0xFF0000FFu);
  EXPECT_EQ(target.Pixel(3, 3), 0xFFFFFFFFu);
  EXPECT_FALSE(AlphaBlend(target.dc(), 0, 0, 4, 4, source.dc(), 1, 0, 2, 2, blend));
  EXPECT_FALSE(AlphaBlend(target.dc(), 0, 0, 4, 4, source.dc(), -1, 0, 2, 2, blend));
  EXPECT_FALSE(AlphaBlend(target.dc(), 0, 0, -4, 4, source.dc(), 0, 0, 2, 2, blend));
  const BLENDFUNCTION bad_op = {1, 0, 255, AC_SRC_ALPHA};
  EXPECT_FALSE(AlphaBlend(target.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, bad_op));
}

TEST(GdiBlitTest, GradientFillWritesInterpolatedColoursAndVertexAlpha) {
  for (ULONG mode : {GRADIENT_FILL_RECT_H, GRADIENT_FILL_RECT_V}) {
    TestDib target(4, 4, /*top_down=*/false);
    TRIVERTEX vertices[2] = {{0, 0, 0x0000, 0x0000, 0xFF00, 0x8000},
                             {4, 4, 0xFF00, 0x0000, 0x0000, 0x8000}};
    GRADIENT_RECT rect = {0, 1};
    ASSERT_TRUE(GradientFill(target.dc(), vertices, 2, &rect, 1, mode));
    const bool horizontal = mode == GRADIENT_FILL_RECT_H;
    // First step: all blue; third step (2 of 4): half way.
    EXPECT_EQ(target.Pixel(0, 0), 0x800000FFu);
    const uint32_t middle = horizontal ? target.Pixel(2, 0) : target.Pixel(0, 2);
    EXPECT_EQ(middle, 0x807F007Fu);
    const uint32_t across = horizontal ? target.Pixel(0, 3) : target.Pixel(3, 0);
    EXPECT_EQ(across, 0x800000FFu);
  }
  TestDib target(2, 2);
  TRIVERTEX vertices[2] = {};
  GRADIENT_RECT bad = {0, 5};
  EXPECT_FALSE(GradientFill(target.dc(), vertices, 2, &bad, 1, GRADIENT_FILL_RECT_H));
  GRADIENT_RECT rect = {0, 1};
  EXPECT_FALSE(GradientFill(target.dc(), vertices, 2, &rect, 1, GRADIENT_FILL_TRIANGLE));
}

}  // namespace
