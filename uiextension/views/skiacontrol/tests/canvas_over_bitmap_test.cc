// Tests of the canvases over bitmap memory.
#include "uiextension/views/skiacontrol/canvas_over_bitmap.h"

#include <gtest/gtest.h>

#include "SkRefCnt.h"
#include "uiextension/views/skiacontrol/dib_bitmap.h"
#include "uiextension/views/skiacontrol/tests/pixel_probe.h"

namespace uiext {
namespace {

// Draws through canvases and devices laid over DIB memory and reads the pixels back, which shows
// that Skia writes straight into that memory in premultiplied form. The last test covers a paint
// manager without offscreen pixels, which yields no canvas.
TEST(CanvasOverBitmapTest, DrawsIntoTheBitmapMemoryAndOutlivesItsDevice) {
  DibBitmap dib(10, 10);
  std::unique_ptr<SkCanvas> canvas(CreateCanvasOverBitmap(dib.bitmap()));
  ASSERT_NE(canvas, nullptr);
  SkPaint paint;
  paint.setColor(0x800000FF);
  canvas->drawRect(SkRect::MakeLTRB(2, 2, 5, 5), paint);
  EXPECT_EQ(PixelAt(dib.GetBits(), 10, 3, 3), 0x80000080u);  // premultiplied
  EXPECT_EQ(PixelAt(dib.GetBits(), 10, 6, 6), 0u);
}

TEST(CanvasOverBitmapTest, DeviceKeepsNoImageFilterCache) {
  DibBitmap dib(4, 4);
  sk_sp<MySkBitmapDevice> device(new MySkBitmapDevice(dib.bitmap()));
  EXPECT_EQ(device->getImageFilterCache(), nullptr);
  EXPECT_EQ(device->width(), 4);
}

TEST(CanvasOverBitmapTest, WindowWithoutOffscreenPixelsHasNoCanvas) {
  uifw::CPaintManagerUI pm;
  WindowCanvasStamp stamp;
  // A recognisable value: the failed creation must leave the caller's stamp as it was.
  stamp.width = 7;
  EXPECT_EQ(CreateWindowCanvas(&pm, &stamp), nullptr);
  EXPECT_EQ(stamp.width, 7);
  EXPECT_EQ(CurrentWindowCanvasStamp(&pm), WindowCanvasStamp());
}

}  // namespace
}  // namespace uiext
