// Tests of the control and window bitmaps: a control's pixels copied out, tinted, or cut at a
// stop control.
#include <gtest/gtest.h>

#include "uiframework/render/draw_engine.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

// The pixel of a bottom-up 32-bit DIB section as 0xAARRGGBB.
DWORD DibPixel(HBITMAP bitmap, int x, int y) {
  BITMAP info = {};
  // A bitmap that is not a DIB section has no bits to read and gives 0. The coordinates are not
  // checked, so callers must keep x and y inside the bitmap.
  if (GetObjectW(bitmap, sizeof(info), &info) != sizeof(info) || info.bmBits == nullptr) return 0;
  const auto* bits = static_cast<const BYTE*>(info.bmBits);
  // The first row in memory is the lowest of the picture. In a bitmap 20 high, y = 0 is read from
  // row 19. The four bytes of a pixel lie in the order blue, green, red, alpha.
  const BYTE* p = bits + (static_cast<size_t>(info.bmHeight - 1 - y) * info.bmWidth + x) * 4;
  return (DWORD{p[3]} << 24) | (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
}

SIZE DibSize(HBITMAP bitmap) {
  BITMAP info = {};
  // If the handle is not a bitmap, the structure stays zeroed and the size is 0 x 0.
  GetObjectW(bitmap, sizeof(info), &info);
  return SIZE{info.bmWidth, info.bmHeight};
}

class ControlBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<MarkupWindow>(
        L"<Window><VerticalLayout bkcolor=\"#FF0000FF\"><Label name=\"red\" height=\"20\" "
        L"bkcolor=\"#FFFF0000\"/><Label name=\"green\" height=\"20\" bkcolor=\"#FF00FF00\"/>"
        L"</VerticalLayout></Window>");
    ASSERT_TRUE(window_->Open(100, 60));
    // Laying out puts red at 0 to 20, green at 20 to 40, and leaves the blue root visible from 40
    // to 60. The tests' pixel positions rely on these bands.
    window_->Layout(100, 60);
  }

  std::unique_ptr<MarkupWindow> window_;
};

TEST_F(ControlBitmapTest, ControlBitmapHoldsTheControlsRectangle) {
  CControlUI* green = window_->Find(L"green");
  HBITMAP bitmap =
      CDrawEngine::GenerateControlBitmap(&window_->GetPaintManager(), green, green->GetPos());
  ASSERT_NE(bitmap, nullptr);
  const SIZE size = DibSize(bitmap);
  EXPECT_EQ(size.cx, 100);
  EXPECT_EQ(size.cy, 20);
  // The bitmap has its own origin: its pixel (0, 0) is the window's (0, 20), where green begins.
  EXPECT_EQ(DibPixel(bitmap, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(DibPixel(bitmap, 99, 19), 0xFF00FF00u);
  DeleteObject(bitmap);
}

TEST_F(ControlBitmapTest, TintIsBlendedOverTheCopy) {
  CControlUI* red = window_->Find(L"red");
  HBITMAP bitmap = CDrawEngine::GenerateControlBitmap(&window_->GetPaintManager(), red,
                                                      red->GetPos(), 0x80000000);
  ASSERT_NE(bitmap, nullptr);
  const DWORD pixel = DibPixel(bitmap, 10, 10);
  EXPECT_EQ(pixel >> 24, 0xFFu);
  // Black at alpha 128 leaves 255 * 127 / 255 = 127 of the red, with some room for rounding. The
  // copy itself stays opaque.
  EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 127, 2);
  EXPECT_EQ(pixel & 0xFFFF, 0u);
  DeleteObject(bitmap);
}

TEST_F(ControlBitmapTest, WindowBitmapStopsAtTheStopControl) {
  CPaintManagerUI* manager = &window_->GetPaintManager();
  HBITMAP whole = CDrawEngine::GenerateWindowBitmap(manager, RECT{0, 0, 100, 60}, nullptr);
  HBITMAP cut =
      CDrawEngine::GenerateWindowBitmap(manager, RECT{0, 0, 100, 60}, window_->Find(L"green"));
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(DibPixel(whole, 50, 10), 0xFFFF0000u);
  EXPECT_EQ(DibPixel(whole, 50, 30), 0xFF00FF00u);
  EXPECT_EQ(DibPixel(whole, 50, 50), 0xFF0000FFu);
  EXPECT_EQ(DibPixel(cut, 50, 10), 0xFFFF0000u);
  // Red comes before the stop control and is still drawn; green is the stop control itself, so the
  // root shows in its place.
  EXPECT_EQ(DibPixel(cut, 50, 30), 0xFF0000FFu);
  DeleteObject(whole);
  DeleteObject(cut);
}

TEST_F(ControlBitmapTest, NothingWithoutManagerOrControl) {
  CControlUI* red = window_->Find(L"red");
  EXPECT_EQ(CDrawEngine::GenerateControlBitmap(nullptr, red, red->GetPos()), nullptr);
  EXPECT_EQ(CDrawEngine::GenerateControlBitmap(&window_->GetPaintManager(), nullptr, red->GetPos()),
            nullptr);
  EXPECT_EQ(CDrawEngine::GenerateWindowBitmap(nullptr, RECT{0, 0, 10, 10}, nullptr), nullptr);
  // An empty rectangle gives null as well, although manager and control are both valid.
  EXPECT_EQ(CDrawEngine::GenerateControlBitmap(&window_->GetPaintManager(), red, RECT{5, 5, 5, 5}),
            nullptr);
}

}  // namespace
}  // namespace uifw
