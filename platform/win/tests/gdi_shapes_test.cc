// Pens and brushes: aliased lines without their end point, dash patterns, rectangles.
#include <gtest/gtest.h>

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

}  // namespace
