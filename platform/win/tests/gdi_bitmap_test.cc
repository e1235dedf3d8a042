// DIB sections and compatible bitmaps: zero-filled pixels, row order, size limits, GetObjectW.
#include <gtest/gtest.h>

#include "gdi_test_util.h"
#include "windows.h"

namespace {

using gdi_test::TestDib;

// A negative height asks for rows from the top down, a positive one for rows from the bottom up.
// biSizeImage stays zero, which BI_RGB allows because the size follows from the other fields.
BITMAPINFO Info(LONG width, LONG height, WORD bits = 32) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bits;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// The height of -2 is reported as 2, as BITMAP has no sign for row order. Three pixels of 4 bytes
// give 12 bytes a row, and two rows give the six pixels checked for zero.
TEST(GdiBitmapTest, DibSectionIsZeroFilledAndReportsItsRecord) {
  const BITMAPINFO info = Info(3, -2);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(bits, nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<uint32_t*>(bits)[i], 0u);
  BITMAP record = {};
  EXPECT_EQ(GetObjectW(bitmap, sizeof(record), &record), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(record.bmWidth, 3);
  EXPECT_EQ(record.bmHeight, 2);
  EXPECT_EQ(record.bmWidthBytes, 12);
  EXPECT_EQ(record.bmBitsPixel, 32);
  EXPECT_EQ(record.bmPlanes, 1);
  EXPECT_EQ(record.bmBits, bits);
  // With a null buffer the call returns the size needed and writes nothing.
  EXPECT_EQ(GetObjectW(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  EXPECT_TRUE(DeleteObject(bitmap));
  // The first call ended the handle, so the second must be refused, not free the pixels twice.
  EXPECT_FALSE(DeleteObject(bitmap));
}

TEST(GdiBitmapTest, DibSectionRecordTellsWhichWayItsRowsRun) {
  for (const LONG height : {-2, 2}) {
    const BITMAPINFO info = Info(3, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION section = {};
    EXPECT_EQ(GetObjectW(bitmap, sizeof(section), &section), static_cast<int>(sizeof(DIBSECTION)));
    EXPECT_EQ(section.dsBm.bmHeight, 2);
    EXPECT_EQ(section.dsBm.bmBits, bits);
    EXPECT_EQ(section.dsBmih.biWidth, 3);
    // The header keeps the sign that bmHeight loses, so this field is the one that tells the row
    // order. The image size is 3 * 4 * 2 = 24 bytes either way.
    EXPECT_EQ(section.dsBmih.biHeight, height);
    EXPECT_EQ(section.dsBmih.biBitCount, 32);
    EXPECT_EQ(section.dsBmih.biSizeImage, 24u);
    DeleteObject(bitmap);
  }
  // Other bitmaps have no section to report.
  HDC screen = CreateCompatibleDC(nullptr);
  HBITMAP compatible = CreateCompatibleBitmap(screen, 5, 4);
  DIBSECTION section = {};
  // The buffer has room for a DIBSECTION, but the return value says that only the BITMAP part was
  // filled; biSize keeps its zero.
  EXPECT_EQ(GetObjectW(compatible, sizeof(section), &section), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(section.dsBmih.biSize, 0u);
  DeleteObject(compatible);
  DeleteDC(screen);
}

TEST(GdiBitmapTest, RowsRunTopDownForNegativeHeightAndBottomUpOtherwise) {
  for (bool top_down : {true, false}) {
    TestDib dib(4, 3, top_down);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT top_row = {0, 0, 4, 1};
    FillRect(dib.dc(), &top_row, red);
    DeleteObject(red);
    // The painted top row is the first row in memory for top-down, the last for bottom-up.
    const int memory_row = top_down ? 0 : 2;
    // Memory holds 0xAARRGGBB, unlike RGB(), which keeps red in the lowest byte. For bottom-up
    // rows, row 2 starts at index 2 * 4 = 8 and must be red, while index 0 must still be zero.
    EXPECT_EQ(dib.bits()[memory_row * 4], 0xFFFF0000u) << top_down;
    EXPECT_EQ(dib.bits()[(2 - memory_row) * 4], 0u) << top_down;
    // Pixel counts rows from the top for both layouts, so the same coordinates find the painted
    // row.
    EXPECT_EQ(dib.Pixel(3, 0), 0xFFFF0000u) << top_down;
  }
}

TEST(GdiBitmapTest, RefusesSizesItCannotHonour) {
  struct Case {
    LONG width;
    LONG height;
    WORD bits;
    bool created;
  };
  // Two limits apply: a side may be at most 32767, and the pixels may take at most 1 GiB. 16384 *
  // 16384 * 4 is exactly that and passes; 20000 * 20000 * 4 exceeds it though both sides are
  // allowed. The negative height shows that the side limit uses the absolute value.
  const Case cases[] = {
      {1, 1, 32, true},         {32767, -1, 32, true},     {32768, 1, 32, false},
      {1, -32768, 32, false},   {0, 10, 32, false},        {10, 0, 32, false},
      {-5, 5, 32, false},       {20000, 20000, 32, false},  // 1.6 GB of pixels
      {16384, 16384, 32, true},                             // exactly 1 GiB
      {4, 4, 24, false},
  };
  for (const Case& c : cases) {
    const BITMAPINFO info = Info(c.width, c.height, c.bits);
    // Starts as a non-null marker, so that a refused request can be seen to set it to null.
    void* bits = reinterpret_cast<void*>(1);
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_EQ(bitmap != nullptr, c.created) << c.width << "x" << c.height;
    EXPECT_EQ(bits != nullptr, c.created) << c.width << "x" << c.height;
    // Released in each round, so the largest bitmap is not held while the next one is made.
    DeleteObject(bitmap);
  }
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST(GdiBitmapTest, CompatibleBitmapDrawsButKeepsItsPixelsPrivate) {
  HDC screen = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 5, 4);
  ASSERT_NE(bitmap, nullptr);
  BITMAP record = {};
  ASSERT_EQ(GetObjectW(bitmap, sizeof(record), &record), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(record.bmWidth, 5);
  EXPECT_EQ(record.bmHeight, 4);
  // GetObjectW gives no address for these pixels, unlike a DIB section, so they are reached only
  // through drawing or copying calls.
  EXPECT_EQ(record.bmBits, nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(screen, 0, 4), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 5, 4), nullptr);
  DeleteObject(bitmap);
  DeleteDC(screen);
}

TEST(GdiBitmapTest, SelectedBitmapBelongsToOneDcAndCannotBeDeleted) {
  TestDib dib(2, 2);
  HDC other = CreateCompatibleDC(nullptr);
  // The bitmap is already selected into the DC of dib, and a bitmap can be in one DC at a time.
  // Deletion is refused for the same reason.
  EXPECT_EQ(SelectObject(other, dib.bitmap()), nullptr);
  EXPECT_FALSE(DeleteObject(dib.bitmap()));
  DeleteDC(other);
}

TEST(GdiBitmapTest, DeviceBitmapFromAPackedDib) {
  // 2x2, 24 bits, bottom-up: rows padded to 8 bytes; the first row in memory is the bottom one.
  const uint8_t bits[16] = {0,   0, 255, 0,   255, 0,   0, 0,   // bottom: red, green
                            255, 0, 0,   255, 255, 255, 0, 0};  // top: blue, white
  // Two 3-byte pixels take 6 bytes, and rows are padded to a multiple of 4, hence 8. Bytes run
  // blue, green, red: 0, 0, 255 is red.
  const BITMAPINFO info = Info(2, 2, 24);
  TestDib screen(1, 1);
  HBITMAP bitmap =
      CreateDIBitmap(screen.dc(), &info.bmiHeader, CBM_INIT, bits, &info, DIB_RGB_COLORS);
  ASSERT_NE(bitmap, nullptr);
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, bitmap);
  TestDib target(2, 2);
  ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 2, 2, source, 0, 0, SRCCOPY));
  // Row 0 of the target comes from the second row in memory: its bytes 255, 0, 0 are blue and read
  // back as 0xFF0000FF, with the alpha filled in.
  EXPECT_EQ(target.Pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(target.Pixel(1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(target.Pixel(0, 1), 0xFFFF0000u);
  EXPECT_EQ(target.Pixel(1, 1), 0xFF00FF00u);
  // The old bitmap goes back first, because a bitmap that is still selected cannot be deleted.
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(bitmap);
  const BITMAPINFO palette = Info(2, 2, 8);
  // Refused for its 8 bits a pixel; the next call is refused because CBM_INIT promises pixels and
  // none are passed.
  EXPECT_EQ(
      CreateDIBitmap(screen.dc(), &palette.bmiHeader, CBM_INIT, bits, &palette, DIB_RGB_COLORS),
      nullptr);
  EXPECT_EQ(CreateDIBitmap(screen.dc(), &info.bmiHeader, CBM_INIT, nullptr, &info, DIB_RGB_COLORS),
            nullptr);
  // No metafile can exist here.
  ENHMETAHEADER header = {};
  EXPECT_EQ(GetEnhMetaFileHeader(nullptr, sizeof(header), &header), 0u);
  EXPECT_FALSE(PlayEnhMetaFile(screen.dc(), nullptr, nullptr));
}

}  // namespace
