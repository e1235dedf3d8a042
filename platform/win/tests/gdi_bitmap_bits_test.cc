// GetBitmapBits and SetBitmapBits: rows from the top whichever way a bitmap keeps them, partial
// sizes, and pixels written back reaching what is drawn from the bitmap.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gdi_test_util.h"
#include "windows.h"

namespace {

using gdi_test::TestDib;

TEST(GdiBitmapBitsTest, RowsComeOutTopFirstForEitherRowOrder) {
  for (bool top_down : {true, false}) {
    TestDib dib(2, 3, top_down);
    dib.Fill(0);
    // Row y, column x holds 0xFF0000yx.
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 2; ++x) {
        const int row = top_down ? y : 2 - y;
        dib.bits()[row * 2 + x] = 0xFF000000u | static_cast<uint32_t>(y << 4 | x);
      }
    }
    std::vector<uint32_t> pixels(6, 0);
    EXPECT_EQ(GetBitmapBits(dib.bitmap(), 24, pixels.data()), 24);
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFF000000u, 0xFF000001u, 0xFF000010u, 0xFF000011u,
                                             0xFF000020u, 0xFF000021u}))
        << top_down;
    // A short buffer takes the leading bytes only; a long one the whole bitmap.
    std::vector<uint32_t> first(6, 7);
    EXPECT_EQ(GetBitmapBits(dib.bitmap(), 12, first.data()), 12);
    EXPECT_EQ(first[2], 0xFF000010u);
    EXPECT_EQ(first[3], 7u);
    EXPECT_EQ(GetBitmapBits(dib.bitmap(), 1000, first.data()), 24);
  }
}

TEST(GdiBitmapBitsTest, WrittenPixelsAreWhatACopyOfTheBitmapDraws) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 2);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  std::vector<uint32_t> pixels(8, 0);
  ASSERT_EQ(GetBitmapBits(bitmap, 32, pixels.data()), 32);
  EXPECT_EQ(pixels, std::vector<uint32_t>(8, 0u));
  pixels[5] = 0xFF123456u;  // row 1, column 1
  EXPECT_EQ(SetBitmapBits(bitmap, 32, pixels.data()), 32);

  TestDib target(4, 2);
  target.Fill(0);
  EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 4, 2, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(target.Pixel(1, 1), 0xFF123456u);
  EXPECT_EQ(target.Pixel(1, 0), 0u);

  EXPECT_EQ(GetBitmapBits(nullptr, 32, pixels.data()), 0);
  EXPECT_EQ(SetBitmapBits(bitmap, 32, nullptr), 0);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

}  // namespace
