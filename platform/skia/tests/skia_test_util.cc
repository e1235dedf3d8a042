// Pixel buffers with a canvas over them, for tests that probe what was drawn.
#include "skia_test_util.h"

#include <cmath>

namespace sk_test {

// Chains a word buffer, a bitmap over it, a device and a canvas, so that drawing lands in words
// that at() can split into channels. WrapPixels does not copy the words, so the vector must
// outlive the bitmap and must not reallocate.
PixelCanvas::PixelCanvas(int width, int height, uint32_t fill)
    : width_(width), pixels_(static_cast<size_t>(width) * height, fill) {
  bitmap_ = WrapPixels(pixels_, width, height);
  device_.reset(new SkBitmapDevice(bitmap_));
  canvas_ = std::make_unique<SkCanvas>(device_.get());
}

Pixel PixelCanvas::at(int x, int y) const {
  uint32_t w = word(x, y);
  return {static_cast<int>(w >> 24), static_cast<int>((w >> 16) & 0xFF),
          static_cast<int>((w >> 8) & 0xFF), static_cast<int>(w & 0xFF)};
}

SkBitmap WrapPixels(std::vector<uint32_t>& words, int width, int height) {
  SkBitmap bitmap;
  bitmap.installPixels(
      SkImageInfo::Make(width, height, kBGRA_8888_SkColorType, kPremul_SkAlphaType), words.data(),
      static_cast<size_t>(width) * 4);
  return bitmap;
}

uint32_t Premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  // Rounds to the nearest value: a channel of 255 at alpha 128 becomes 128, and 100 becomes 50.
  auto mul = [a](uint32_t c) { return static_cast<uint32_t>(std::lround(c * a / 255.0)); };
  return (a << 24) | (mul((argb >> 16) & 0xFF) << 16) | (mul((argb >> 8) & 0xFF) << 8) |
         mul(argb & 0xFF);
}

}  // namespace sk_test
