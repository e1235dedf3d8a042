// SkBitmapDevice and SkBitmap: drawing straight into borrowed pixels, and refusing layouts that
// cannot be trusted.
#include "SkBitmapDevice.h"

#include <gtest/gtest.h>

#include "SkCanvas.h"
#include "skia_test_util.h"

namespace {

// A device as the control layer derives one: no image-filter cache.
class UncachedDevice : public SkBitmapDevice {
 public:
  // The counter is borrowed and written in the destructor, so it must outlive every reference to
  // the device.
  UncachedDevice(const SkBitmap& bitmap, int* destroyed)
      : SkBitmapDevice(bitmap), destroyed_(destroyed) {}
  ~UncachedDevice() override { ++*destroyed_; }
  SkImageFilter::Cache* getImageFilterCache() override { return nullptr; }

 private:
  int* destroyed_;
};

TEST(SkBitmapDeviceTest, CanvasKeepsDerivedDeviceAliveAndDrawsIntoMemory) {
  // 3 x 2, top-down rows of 12 bytes, as a DIB section lays them out.
  std::vector<uint32_t> pixels(6, 0);
  SkBitmap bitmap = sk_test::WrapPixels(pixels, 3, 2);
  EXPECT_EQ(bitmap.rowBytes(), 12u);
  int destroyed = 0;
  SkCanvas* canvas;
  {
    // The handle adopts the reference the new device starts with and drops it at the end of the
    // block. From there on only the canvas's own reference keeps the device alive, which the count
    // of 0 below proves.
    sk_sp<UncachedDevice> device(new UncachedDevice(bitmap, &destroyed));
    canvas = new SkCanvas(device.get());
  }
  EXPECT_EQ(destroyed, 0);
  SkPaint paint;
  paint.setColor(0xFF00FF00);
  canvas->drawRect(SkRect::MakeLTRB(0, 1, 3, 2), paint);
  delete canvas;
  EXPECT_EQ(destroyed, 1);
  // The rectangle covers row 1 only. With three pixels a row that is indices 3 to 5, so index 0
  // must still be clear.
  EXPECT_EQ(pixels[0], 0u);
  EXPECT_EQ(pixels[3], 0xFF00FF00u);
  EXPECT_EQ(pixels[5], 0xFF00FF00u);
}

TEST(SkBitmapDeviceTest, UnsupportedPixelsDrawNothing) {
  // These 256 bytes hold the small cases, but the 40000-pixel case claims 160000. It depends on
  // the drawing being refused before anything is written.
  std::vector<uint32_t> pixels(64, 0);
  struct Case {
    const char* name;
    SkImageInfo info;
    size_t row_bytes;
    bool with_pixels;
  };
  // Each case breaks one condition that SurfaceOverBitmap checks. Row bytes of 14, for example,
  // are enough for three pixels of 4 bytes but not a multiple of 4.
  const Case cases[] = {
      {"unknown colour type", SkImageInfo::Make(4, 4, kUnknown_SkColorType, kPremul_SkAlphaType),
       16, true},
      {"not premultiplied", SkImageInfo::Make(4, 4, kBGRA_8888_SkColorType, kUnknown_SkAlphaType),
       16, true},
      {"row bytes not whole pixels",
       SkImageInfo::Make(3, 4, kBGRA_8888_SkColorType, kPremul_SkAlphaType), 14, true},
      {"no pixels", SkImageInfo::Make(4, 4, kBGRA_8888_SkColorType, kPremul_SkAlphaType), 16,
       false},
      {"too wide for Cairo",
       SkImageInfo::Make(40000, 1, kBGRA_8888_SkColorType, kPremul_SkAlphaType), 160000, true},
  };
  for (const Case& c : cases) {
    SkBitmap bitmap;
    bitmap.setInfo(c.info, c.row_bytes);
    if (c.with_pixels) bitmap.setPixels(pixels.data());
    SkCanvas canvas(bitmap);
    canvas.drawColor(0xFFFF0000);
    for (uint32_t p : pixels) ASSERT_EQ(p, 0u) << c.name;
  }
}

TEST(SkBitmapTest, SetInfoRefusesBadLayouts) {
  SkBitmap bitmap;
  SkImageInfo info = SkImageInfo::Make(10, 2, kBGRA_8888_SkColorType, kPremul_SkAlphaType);
  EXPECT_TRUE(bitmap.setInfo(info));
  EXPECT_EQ(bitmap.rowBytes(), 40u);
  // One byte short of the 40 that ten pixels need. The refusal also discards the layout accepted
  // just before, so a failed call leaves an empty bitmap, not the previous one.
  EXPECT_FALSE(bitmap.setInfo(info, 39));
  EXPECT_TRUE(bitmap.empty());
  EXPECT_FALSE(
      bitmap.setInfo(SkImageInfo::Make(-1, 2, kBGRA_8888_SkColorType, kPremul_SkAlphaType)));
  // An empty bitmap never holds pixels, so nothing can write through them.
  std::vector<uint32_t> pixels(4);
  EXPECT_TRUE(bitmap.installPixels(
      SkImageInfo::Make(0, 10, kBGRA_8888_SkColorType, kPremul_SkAlphaType), pixels.data(), 0));
  EXPECT_TRUE(bitmap.isNull());
  EXPECT_TRUE(bitmap.drawsNothing());
  bitmap.reset();
  EXPECT_EQ(bitmap.width(), 0);
}

}  // namespace
