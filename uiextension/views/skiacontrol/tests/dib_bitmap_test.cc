// Tests of DibBitmap: the DIB section shared by GDI and Skia.
#include "uiextension/views/skiacontrol/dib_bitmap.h"

#include <gtest/gtest.h>

#include <memory>

#include "SkCanvas.h"
#include "SkPaint.h"
#include "uiextension/views/skiacontrol/canvas_over_bitmap.h"
#include "uiextension/views/skiacontrol/tests/pixel_probe.h"

namespace uiext {
namespace {

// Checks that one block of pixels is seen alike by Skia and by GDI, and who owns it over time.
// Pixels written through one view are read back through the other or from raw memory. The later
// tests follow the bitmap through refused sizes, detaching and repeated creation, after which the
// object is either fully usable or fully empty.
TEST(DibBitmapTest, RowsRunTopDownInBothViews) {
  DibBitmap dib(3, 2);
  ASSERT_NE(dib.GetHBitmap(), nullptr);
  ASSERT_NE(dib.GetBits(), nullptr);
  EXPECT_EQ(dib.bitmap().getPixels(), dib.GetBits());
  EXPECT_EQ(dib.bitmap().width(), 3);
  EXPECT_EQ(dib.bitmap().height(), 2);
  // Three pixels of 4 bytes each, with no padding between rows.
  EXPECT_EQ(dib.bitmap().rowBytes(), 12u);
  EXPECT_EQ(PixelAt(dib.GetBits(), 3, 0, 0), 0u);  // zero-filled at creation

  std::unique_ptr<SkCanvas> canvas(CreateCanvasOverBitmap(dib.bitmap()));
  SkPaint paint;
  paint.setColor(0xFFFF0000);
  canvas->drawRect(SkRect::MakeWH(3, 1), paint);
  // The top row is the first 12 bytes.
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(PixelAt(dib.GetBits(), 3, x, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(dib.GetBits(), 3, x, 1), 0u);
  }
  BITMAP info = {};
  ASSERT_NE(GetObject(dib.GetHBitmap(), sizeof(info), &info), 0);
  EXPECT_EQ(info.bmBits, dib.GetBits());
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmBitsPixel, 32);
}

TEST(DibBitmapTest, SizesWithoutADibLeaveItEmpty) {
  struct Case {
    int width;
    int height;
  };
  // 40000 x 1 takes just 160000 bytes, so it is refused for its side and not its memory; 30000 x
  // 30000 would take 3.6 billion bytes, more than a signed 32-bit count holds.
  const Case cases[] = {{0, 10}, {10, 0}, {-4, 10}, {10, -4}, {40000, 1}, {30000, 30000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    DibBitmap dib(c.width, c.height);
    EXPECT_EQ(dib.GetHBitmap(), nullptr);
    EXPECT_EQ(dib.GetBits(), nullptr);
    EXPECT_TRUE(dib.bitmap().drawsNothing());
    EXPECT_EQ(dib.Detach(), nullptr);
  }
}

TEST(DibBitmapTest, DetachHandsOverTheLiveBitmap) {
  DibBitmap dib(4, 4);
  SetPixelAt(dib.GetBits(), 4, 2, 3, 0xFF00FF00);
  HBITMAP handle = dib.Detach();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(dib.GetHBitmap(), nullptr);
  EXPECT_EQ(dib.GetBits(), nullptr);
  EXPECT_TRUE(dib.bitmap().drawsNothing());

  BITMAP info = {};
  ASSERT_NE(GetObject(handle, sizeof(info), &info), 0);
  ASSERT_NE(info.bmBits, nullptr);
  EXPECT_EQ(PixelAt(info.bmBits, 4, 2, 3), 0xFF00FF00u);
  // Detach passes ownership to the caller, who has to delete the handle.
  EXPECT_TRUE(DeleteObject(handle));
}

TEST(DibBitmapTest, CreateAgainReplacesTheDib) {
  DibBitmap dib(2, 2);
  ASSERT_TRUE(dib.Create(5, 3));
  EXPECT_EQ(dib.width(), 5);
  EXPECT_EQ(dib.height(), 3);
  BITMAP info = {};
  ASSERT_NE(GetObject(dib.GetHBitmap(), sizeof(info), &info), 0);
  EXPECT_EQ(info.bmWidth, 5);
  // A refused size also drops the 5 x 3 bitmap; the old one is not kept.
  EXPECT_FALSE(dib.Create(0, 3));
  EXPECT_EQ(dib.GetHBitmap(), nullptr);
}

}  // namespace
}  // namespace uiext
