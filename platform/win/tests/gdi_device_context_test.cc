// Device contexts: selected objects, saved states, origins and the clip in device coordinates.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gdi_test_util.h"
#include "windows.h"

namespace {

using gdi_test::TestDib;

// Changes the state of a device context, draws a solid fill or asks for the clip box, and checks
// that the state had its effect. Fixture tests share a 20x20 bitmap that is new for each test and
// starts cleared, so a zero pixel means nothing was drawn there. Two further groups create a bare
// memory context, to select its bitmap late or not at all. Fills and clip boxes use logical
// coordinates, while clip regions and pixel reads use device coordinates. Objects are put back or
// deselected before they are deleted, except where a test is about deleting early.
constexpr uint32_t kRed = 0xFFFF0000;

class GdiDeviceContextTest : public ::testing::Test {
 protected:
  // Takes a logical rectangle, so the origins and the clip of the context apply. The fill writes
  // opaque pixels: RGB(255, 0, 0) reads back as 0xFFFF0000.
  void Fill(const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dib_.dc(), &rect, brush);
    DeleteObject(brush);
  }
  TestDib dib_{20, 20};
};

TEST_F(GdiDeviceContextTest, SelectObjectReturnsThePreviousObject) {
  HPEN first = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  HPEN second = CreatePen(PS_DOT, 1, RGB(4, 5, 6));
  HGDIOBJ stock = SelectObject(dib_.dc(), first);
  EXPECT_EQ(stock, GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dib_.dc(), second), first);
  // Reselecting the stock pen frees both created pens for deletion below.
  EXPECT_EQ(SelectObject(dib_.dc(), stock), second);
  EXPECT_EQ(SelectObject(dib_.dc(), nullptr), nullptr);
  EXPECT_EQ(SelectObject(nullptr, first), nullptr);
  DeleteObject(first);
  DeleteObject(second);
  // Stock objects survive deletion.
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  EXPECT_NE(SelectObject(dib_.dc(), GetStockObject(WHITE_BRUSH)), nullptr);
}

TEST_F(GdiDeviceContextTest, FontDeletedWhileSelectedStaysUsableUntilDeselected) {
  LOGFONTW logfont = {};
  // A negative height asks for an em of 30 pixels, so the line height, which adds the leading,
  // comes out larger.
  logfont.lfHeight = -30;
  HFONT font = CreateFontIndirectW(&logfont);
  HGDIOBJ old = SelectObject(dib_.dc(), font);
  // Deletion succeeds at once, yet the context must go on using the font until another one is
  // selected.
  EXPECT_TRUE(DeleteObject(font));
  TEXTMETRICW metrics = {};
  ASSERT_TRUE(GetTextMetricsW(dib_.dc(), &metrics));
  EXPECT_GT(metrics.tmHeight, 30);
  SelectObject(dib_.dc(), old);
}

TEST_F(GdiDeviceContextTest, FillObeysViewportAndWindowOrigins) {
  POINT previous = {};
  SetViewportOrgEx(dib_.dc(), 5, 6, &previous);
  EXPECT_EQ(previous.x, 0);
  // Device = logical - window origin + viewport origin, so logical (1, 1) lands on 1 - 1 + 5 = 5
  // and 1 - 1 + 6 = 6.
  SetWindowOrgEx(dib_.dc(), 1, 1, nullptr);
  Fill(RECT{1, 1, 3, 3}, RGB(255, 0, 0));  // device (5, 6) to (7, 8)
  EXPECT_EQ(dib_.Pixel(5, 6), kRed);
  EXPECT_EQ(dib_.Pixel(6, 7), kRed);
  EXPECT_EQ(dib_.Pixel(7, 8), 0u);
  EXPECT_EQ(dib_.Pixel(4, 6), 0u);
  POINT origin = {};
  ASSERT_TRUE(GetViewportOrgEx(dib_.dc(), &origin));
  EXPECT_EQ(origin.x, 5);
  EXPECT_EQ(origin.y, 6);
}

TEST_F(GdiDeviceContextTest, ClipIsInDeviceCoordinatesAndACopyOfTheRegion) {
  SetViewportOrgEx(dib_.dc(), 10, 0, nullptr);
  HRGN region = CreateRectRgn(0, 0, 12, 5);  // device coordinates: the origin does not move it
  EXPECT_EQ(SelectClipRgn(dib_.dc(), region), SIMPLEREGION);
  // Changing the region afterwards does not change the clip.
  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  // Empties the caller's region after it was selected; a clip that merely referred to it would now
  // be empty too.
  CombineRgn(region, empty, nullptr, RGN_COPY);
  RECT box = {};
  EXPECT_EQ(GetClipBox(dib_.dc(), &box), SIMPLEREGION);
  // The clip box is returned in logical units: device columns 0 to 12 less the origin of 10 give
  // -10 to 2.
  EXPECT_EQ(box.left, -10);  // logical
  EXPECT_EQ(box.right, 2);
  EXPECT_EQ(box.bottom, 5);
  // Logical -10 to 10 is device 0 to 20, the full width, so only the clip limits what is painted.
  Fill(RECT{-10, 0, 10, 20}, RGB(255, 0, 0));
  EXPECT_EQ(dib_.Pixel(0, 0), kRed);
  EXPECT_EQ(dib_.Pixel(11, 4), kRed);
  EXPECT_EQ(dib_.Pixel(12, 4), 0u);
  EXPECT_EQ(dib_.Pixel(5, 5), 0u);
  DeleteObject(region);
  DeleteObject(empty);
}

TEST_F(GdiDeviceContextTest, ExtSelectClipRgnNarrowsAndRemovesTheClip) {
  HRGN left = CreateRectRgn(0, 0, 10, 20);
  HRGN top = CreateRectRgn(0, 0, 20, 10);
  // With no clip selected yet, RGN_AND starts from the whole surface, and the result is just the
  // left half.
  EXPECT_EQ(ExtSelectClipRgn(dib_.dc(), left, RGN_AND), SIMPLEREGION);
  EXPECT_EQ(ExtSelectClipRgn(dib_.dc(), top, RGN_AND), SIMPLEREGION);
  Fill(RECT{0, 0, 20, 20}, RGB(255, 0, 0));
  EXPECT_EQ(dib_.Pixel(9, 9), kRed);
  // Inside the top region but outside the left one; the clip is the 10x10 corner common to both.
  EXPECT_EQ(dib_.Pixel(10, 5), 0u);
  EXPECT_EQ(dib_.Pixel(5, 10), 0u);
  // A null region cannot be combined. Removing the clip takes SelectClipRgn with null, as in the
  // next call.
  EXPECT_EQ(ExtSelectClipRgn(dib_.dc(), nullptr, RGN_AND), ERROR);
  EXPECT_EQ(SelectClipRgn(dib_.dc(), nullptr), SIMPLEREGION);
  RECT box = {};
  GetClipBox(dib_.dc(), &box);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.bottom, 20);
  DeleteObject(left);
  DeleteObject(top);
}

TEST_F(GdiDeviceContextTest, MetaRegionHoldsAgainstEveryClipSelectedInsideIt) {
  const int level = SaveDC(dib_.dc());
  // A frame: the middle (5, 5) to (15, 15) is cut out.
  HRGN frame = CreateRectRgn(0, 0, 20, 20);
  HRGN hole = CreateRectRgn(5, 5, 15, 15);
  CombineRgn(frame, frame, hole, RGN_DIFF);
  SelectClipRgn(dib_.dc(), frame);
  // Moves the current clip into the meta region and leaves no separate clip. Drawing is limited to
  // the intersection of the two from here on.
  EXPECT_EQ(SetMetaRgn(dib_.dc()), COMPLEXREGION);
  // Putting a rectangle back, as a scoped clip does with the box it found, keeps the hole.
  RECT box = {};
  // The bounding box of the frame is the full square, so the box alone no longer knows of the
  // hole.
  EXPECT_EQ(GetClipBox(dib_.dc(), &box), COMPLEXREGION);
  EXPECT_EQ(box.right, 20);
  HRGN whole = CreateRectRgnIndirect(&box);
  SelectClipRgn(dib_.dc(), whole);
  Fill(RECT{0, 0, 20, 20}, RGB(255, 0, 0));
  EXPECT_EQ(dib_.Pixel(2, 2), kRed);
  EXPECT_EQ(dib_.Pixel(10, 10), 0u);
  // A clip selected inside narrows further; removing it leaves the meta region.
  HRGN left = CreateRectRgn(0, 0, 10, 20);
  SelectClipRgn(dib_.dc(), left);
  GetClipBox(dib_.dc(), &box);
  EXPECT_EQ(box.right, 10);
  SelectClipRgn(dib_.dc(), nullptr);
  GetClipBox(dib_.dc(), &box);
  EXPECT_EQ(box.right, 20);
  // A second meta region is cut to the first.
  SelectClipRgn(dib_.dc(), left);
  // The meta region becomes the frame cut to the left half. It can only shrink this way, so
  // removing the clip afterwards still leaves the right edge at 10.
  SetMetaRgn(dib_.dc());
  SelectClipRgn(dib_.dc(), nullptr);
  GetClipBox(dib_.dc(), &box);
  EXPECT_EQ(box.right, 10);
  // Restoring the state the meta region was set in takes it away.
  RestoreDC(dib_.dc(), level);
  Fill(RECT{0, 0, 20, 20}, RGB(0, 0, 255));
  // This pixel lay in the hole, so blue here shows that the meta region went with the saved state.
  EXPECT_EQ(dib_.Pixel(10, 10), 0xFF0000FFu);
  for (HRGN region : {frame, hole, whole, left}) DeleteObject(region);
}

TEST_F(GdiDeviceContextTest, RestoreDcBringsBackSavedState) {
  const int level = SaveDC(dib_.dc());
  EXPECT_EQ(level, 1);
  SetViewportOrgEx(dib_.dc(), 3, 3, nullptr);
  SetTextColor(dib_.dc(), RGB(1, 2, 3));
  HRGN clip = CreateRectRgn(0, 0, 1, 1);
  SelectClipRgn(dib_.dc(), clip);
  // The second saved state holds the moved origin, the 1x1 clip and the text colour (1, 2, 3).
  EXPECT_EQ(SaveDC(dib_.dc()), 2);
  SetTextColor(dib_.dc(), RGB(9, 9, 9));
  // A negative level counts back from the latest save, so -1 undoes only the last colour change.
  EXPECT_TRUE(RestoreDC(dib_.dc(), -1));
  EXPECT_EQ(GetTextColor(dib_.dc()), RGB(1, 2, 3));
  // A positive level names a state directly and returns to how the context was before any change.
  EXPECT_TRUE(RestoreDC(dib_.dc(), level));
  EXPECT_EQ(GetTextColor(dib_.dc()), 0u);
  RECT box = {};
  GetClipBox(dib_.dc(), &box);
  EXPECT_EQ(box.left, 0);
  // Proves that clip and origin are both back: with the origin still at 3 the box would run from
  // -3 to 17.
  EXPECT_EQ(box.right, 20);
  EXPECT_FALSE(RestoreDC(dib_.dc(), 1));  // nothing saved any more
  EXPECT_FALSE(RestoreDC(dib_.dc(), 0));
  DeleteObject(clip);
}

TEST(GdiClipOrderTest, ClipSetBeforeTheBitmapIsSelectedStillApplies) {
  // The order a control tree is painted into a bitmap: origin, clip, then the bitmap.
  HDC dc = CreateCompatibleDC(nullptr);
  // Stands for a control at (10, 20) that is drawn as if it began at the bitmap's corner.
  SetViewportOrgEx(dc, -10, -20, nullptr);
  HRGN clip = CreateRectRgn(0, 0, 6, 4);
  EXPECT_EQ(ExtSelectClipRgn(dc, clip, RGN_AND), SIMPLEREGION);
  BITMAPINFO info = {};
  // The negative height makes the rows run top-down, so pixels[y * 8 + x] below addresses (x, y).
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, -8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  // With the origin this spans device -10 to 90 and -20 to 80, covering the bitmap, so only the
  // clip can limit the fill.
  const RECT all = {0, 0, 100, 100};
  FillRect(dc, &all, brush);
  const auto* pixels = static_cast<const uint32_t*>(bits);
  // Column 5 in row 3 is the last pixel inside the 6x4 clip; the next two checks step just past
  // its right and bottom edges.
  EXPECT_EQ(pixels[3 * 8 + 5], 0xFFFF0000u);
  EXPECT_EQ(pixels[3 * 8 + 6], 0u);
  EXPECT_EQ(pixels[4 * 8 + 5], 0u);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  DeleteObject(brush);
  DeleteObject(clip);
}

TEST(GdiWindowDcTest, MemoryDcWithoutBitmapDrawsNothingButMeasures) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  const RECT rect = {0, 0, 10, 10};
  // The call reports success although there is no surface to paint on.
  EXPECT_TRUE(FillRect(dc, &rect, brush));
  SIZE size = {};
  EXPECT_TRUE(GetTextExtentPoint32W(dc, L"abc", 3, &size));
  EXPECT_GT(size.cx, 0);
  EXPECT_EQ(GetLayout(dc), 0u);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1920);
  // The variable must take effect on an existing context. It is unset again so that later tests in
  // the process see the default of 96.
  setenv("SKINSHOT_DPI", "144", 1);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 144);
  unsetenv("SKINSHOT_DPI");
  DeleteObject(brush);
  EXPECT_TRUE(DeleteDC(dc));
  // A deleted handle is recognised: deleting it again fails, and queries return their error value.
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(GetTextColor(dc), CLR_INVALID);
}

}  // namespace
