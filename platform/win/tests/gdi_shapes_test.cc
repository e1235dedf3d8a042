// Pens and brushes: aliased lines without their end point, dash patterns, rectangles, solid and
// pattern fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "gdi_test_util.h"
#include "windows.h"

namespace {

using gdi_test::TestDib;

constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;

class GdiShapesTest : public ::testing::Test {
 protected:
  // Selects a pen for the test and deletes it afterwards.
  void UsePen(int style, int width, COLORREF color) {
    pen_ = CreatePen(style, width, color);
    old_pen_ = SelectObject(dib_.dc(), pen_);
  }
  void TearDown() override {
    if (pen_) {
      SelectObject(dib_.dc(), old_pen_);
      DeleteObject(pen_);
    }
  }
  TestDib dib_{40, 20};
  HPEN pen_ = nullptr;
  HGDIOBJ old_pen_ = nullptr;
};

TEST_F(GdiShapesTest, SolidLineStopsBeforeItsEndPoint) {
  UsePen(PS_SOLID, 1, RGB(0, 0, 255));
  MoveToEx(dib_.dc(), 2, 5, nullptr);
  LineTo(dib_.dc(), 10, 5);
  EXPECT_EQ(dib_.Pixel(2, 5), kBlue);
  EXPECT_EQ(dib_.Pixel(9, 5), kBlue);
  EXPECT_EQ(dib_.Pixel(10, 5), 0u);
  EXPECT_EQ(dib_.Pixel(5, 4), 0u);
  // The current position moved to the end point.
  LineTo(dib_.dc(), 10, 8);
  EXPECT_EQ(dib_.Pixel(10, 5), kBlue);
  EXPECT_EQ(dib_.Pixel(10, 7), kBlue);
  EXPECT_EQ(dib_.Pixel(10, 8), 0u);
}

TEST(GdiPenTest, DashAndDotPensLeaveGaps) {
  struct Case {
    int style;
    int on;   // first pixels drawn
    int off;  // then left out
  };
  const Case cases[] = {{PS_DASH, 18, 6}, {PS_DOT, 3, 3}};
  for (const Case& c : cases) {
    TestDib dib(40, 1);
    HPEN pen = CreatePen(c.style, 1, RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(dib.dc(), pen);
    MoveToEx(dib.dc(), 0, 0, nullptr);
    LineTo(dib.dc(), 40, 0);
    EXPECT_EQ(dib.Pixel(c.on - 1, 0), kBlue) << c.style;
    EXPECT_EQ(dib.Pixel(c.on, 0), 0u) << c.style;
    EXPECT_EQ(dib.Pixel(c.on + c.off - 1, 0), 0u) << c.style;
    EXPECT_EQ(dib.Pixel(c.on + c.off, 0), kBlue) << c.style;
    SelectObject(dib.dc(), old);
    DeleteObject(pen);
  }
}

TEST_F(GdiShapesTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  UsePen(PS_SOLID, 1, RGB(0, 0, 255));
  HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
  HGDIOBJ old_brush = SelectObject(dib_.dc(), brush);
  SetViewportOrgEx(dib_.dc(), 1, 1, nullptr);
  ASSERT_TRUE(Rectangle(dib_.dc(), 0, 0, 10, 8));  // device (1,1)-(11,9)
  EXPECT_EQ(dib_.Pixel(1, 1), kBlue);
  EXPECT_EQ(dib_.Pixel(10, 1), kBlue);
  EXPECT_EQ(dib_.Pixel(10, 8), kBlue);
  EXPECT_EQ(dib_.Pixel(1, 8), kBlue);
  EXPECT_EQ(dib_.Pixel(5, 5), kGreen);
  EXPECT_EQ(dib_.Pixel(11, 5), 0u);
  EXPECT_EQ(dib_.Pixel(5, 9), 0u);
  // A null brush leaves the inside alone.
  dib_.Fill(0);
  SelectObject(dib_.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(dib_.dc(), 0, 0, 10, 8);
  EXPECT_EQ(dib_.Pixel(5, 5), 0u);
  EXPECT_EQ(dib_.Pixel(1, 5), kBlue);
  SelectObject(dib_.dc(), old_brush);
  DeleteObject(brush);
}

TEST_F(GdiShapesTest, WidePenAndNullPen) {
  UsePen(PS_SOLID, 3, RGB(0, 0, 255));
  MoveToEx(dib_.dc(), 5, 10, nullptr);
  LineTo(dib_.dc(), 30, 10);
  EXPECT_EQ(dib_.Pixel(15, 9), kBlue);
  EXPECT_EQ(dib_.Pixel(15, 10), kBlue);
  EXPECT_EQ(dib_.Pixel(15, 11), kBlue);
  EXPECT_EQ(dib_.Pixel(15, 13), 0u);
  dib_.Fill(0);
  SelectObject(dib_.dc(), GetStockObject(NULL_PEN));
  LineTo(dib_.dc(), 5, 10);
  EXPECT_EQ(dib_.Pixel(15, 10), 0u);
}

TEST_F(GdiShapesTest, FillRectPaintsOpaqueAndRejectsBadBrushes) {
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
  const RECT rect = {0, 0, 4, 4};
  EXPECT_TRUE(FillRect(dib_.dc(), &rect, brush));
  // Black is painted opaque, so it survives into the picture.
  EXPECT_EQ(dib_.Pixel(3, 3), 0xFF000000u);
  EXPECT_EQ(dib_.Pixel(4, 4), 0u);
  EXPECT_FALSE(FillRect(dib_.dc(), &rect, nullptr));
  EXPECT_FALSE(FillRect(dib_.dc(), nullptr, brush));
  DeleteObject(brush);
  EXPECT_FALSE(FillRect(dib_.dc(), &rect, brush));
}

// A 3 x 2 pattern whose pixels all differ, some translucent (premultiplied).
uint32_t PatternPixel(int x, int y) {
  const uint32_t pixels[2][3] = {{0xFF102030, 0x80402010, 0x00000000},
                                 {0xFFA0B0C0, 0x40101010, 0xFF0000FF}};
  return pixels[y][x];
}

// Pattern pixels are copied as they are, repeated from the brush origin (a device point): in
// every case each pixel of the filled part holds the pattern pixel its device point falls on,
// and every other pixel keeps its colour.
TEST(GdiPatternBrushTest, RepeatsThePatternFromTheBrushOrigin) {
  TestDib pattern(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) pattern.bits()[y * 3 + x] = PatternPixel(x, y);
  }
  HBRUSH brush = CreatePatternBrush(pattern.bitmap());
  ASSERT_NE(brush, nullptr);
  // The brush holds a copy: later changes to the bitmap do not reach it.
  pattern.Fill(0xFFFFFFFF);
  struct Case {
    RECT fill;  // logical
    POINT brush_origin;
    POINT viewport;
    bool clipped;    // to x < 20 (device)
    bool fill_rect;  // FillRect with the brush instead of PatBlt with it selected
  };
  const Case cases[] = {
      {{0, 0, 40, 20}, {0, 0}, {0, 0}, false, false},
      {{5, 3, 17, 11}, {0, 0}, {0, 0}, false, true},
      {{5, 3, 17, 11}, {1, 1}, {0, 0}, false, false},
      {{5, 3, 17, 11}, {-7, 5}, {0, 0}, false, false},
      {{5, 3, 17, 11}, {2147483647, -2147483647}, {0, 0}, false, false},
      {{-10, -10, 30, 30}, {4, 0}, {6, 2}, true, false},
      {{17, 11, 5, 3}, {1, 0}, {0, 0}, false, false},  // negative extents
      {{-2147483647, 0, 2147483647, 20}, {0, 1}, {0, 0}, false, true},
  };
  for (const Case& c : cases) {
    TestDib dib(40, 20);
    dib.Fill(0xFF00FF00);
    SetViewportOrgEx(dib.dc(), c.viewport.x, c.viewport.y, nullptr);
    SetBrushOrgEx(dib.dc(), c.brush_origin.x, c.brush_origin.y, nullptr);
    if (c.clipped) {
      HRGN region = CreateRectRgn(0, 0, 20, 20);
      SelectClipRgn(dib.dc(), region);
      DeleteObject(region);
    }
    if (c.fill_rect) {
      EXPECT_TRUE(FillRect(dib.dc(), &c.fill, brush));
    } else {
      HGDIOBJ old = SelectObject(dib.dc(), brush);
      EXPECT_TRUE(PatBlt(dib.dc(), c.fill.left, c.fill.top, c.fill.right - c.fill.left,
                         c.fill.bottom - c.fill.top, PATCOPY));
      SelectObject(dib.dc(), old);
    }
    const RECT device = {std::min(c.fill.left, c.fill.right) + c.viewport.x,
                         std::min(c.fill.top, c.fill.bottom) + c.viewport.y,
                         std::max(c.fill.left, c.fill.right) + c.viewport.x,
                         std::max(c.fill.top, c.fill.bottom) + c.viewport.y};
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool filled = x >= device.left && x < device.right && y >= device.top &&
                            y < device.bottom && (!c.clipped || x < 20);
        const int64_t px = ((int64_t{x} - c.brush_origin.x) % 3 + 3) % 3;
        const int64_t py = ((int64_t{y} - c.brush_origin.y) % 2 + 2) % 2;
        const uint32_t expected =
            filled ? PatternPixel(static_cast<int>(px), static_cast<int>(py)) : 0xFF00FF00;
        ASSERT_EQ(dib.Pixel(x, y), expected)
            << x << "," << y << " filling " << c.fill.left << "," << c.fill.top << " from "
            << c.brush_origin.x << "," << c.brush_origin.y;
      }
    }
  }
  DeleteObject(brush);
}

// Far from the origin the repeat stays exact, and only PATCOPY is known.
TEST(GdiPatternBrushTest, FarPixelsAndOtherOperations) {
  TestDib pattern(3, 1);
  for (int x = 0; x < 3; ++x) pattern.bits()[x] = 0xFF000000u | static_cast<uint32_t>(x + 1);
  HBRUSH brush = CreatePatternBrush(pattern.bitmap());
  TestDib wide(32767, 1);
  HGDIOBJ old = SelectObject(wide.dc(), brush);
  SetBrushOrgEx(wide.dc(), 1, 0, nullptr);
  EXPECT_TRUE(PatBlt(wide.dc(), 0, 0, 32767, 1, PATCOPY));
  for (int x : {0, 1, 32765, 32766}) {
    EXPECT_EQ(wide.Pixel(x, 0), 0xFF000000u | static_cast<uint32_t>((x + 2) % 3 + 1)) << x;
  }
  EXPECT_FALSE(PatBlt(wide.dc(), 0, 0, 1, 1, SRCCOPY));
  EXPECT_FALSE(PatBlt(nullptr, 0, 0, 1, 1, PATCOPY));
  SelectObject(wide.dc(), old);
  DeleteObject(brush);
  EXPECT_EQ(CreatePatternBrush(nullptr), nullptr);
}

}  // namespace
