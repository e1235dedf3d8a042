// Pixel buffers with a canvas over them, for tests that probe what was drawn.
#ifndef SKINSHOT_PLATFORM_SKIA_TESTS_SKIA_TEST_UTIL_H_
#define SKINSHOT_PLATFORM_SKIA_TESTS_SKIA_TEST_UTIL_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "SkBitmap.h"
#include "SkBitmapDevice.h"
#include "SkCanvas.h"

namespace sk_test {

// One premultiplied pixel, channels 0..255.
struct Pixel {
  int a, r, g, b;
};

// A transparent BGRA premultiplied buffer and a canvas that draws into it.
class PixelCanvas {
 public:
  PixelCanvas(int width, int height, uint32_t fill = 0);

  SkCanvas& canvas() { return *canvas_; }
  const SkBitmap& bitmap() const { return bitmap_; }
  Pixel at(int x, int y) const;
  uint32_t word(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

 private:
  int width_;
  std::vector<uint32_t> pixels_;
  SkBitmap bitmap_;
  sk_sp<SkBitmapDevice> device_;
  std::unique_ptr<SkCanvas> canvas_;
};

// A bitmap over caller-kept premultiplied ARGB words (row-major, width x height).
SkBitmap WrapPixels(std::vector<uint32_t>& words, int width, int height);

// The premultiplied word of an unpremultiplied colour.
uint32_t Premultiply(uint32_t argb);

}  // namespace sk_test

#endif  // SKINSHOT_PLATFORM_SKIA_TESTS_SKIA_TEST_UTIL_H_
