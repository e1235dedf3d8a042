// SkImageInfo: the size and pixel format of a bitmap.
#ifndef SKINSHOT_PLATFORM_SKIA_SKIMAGEINFO_H_
#define SKINSHOT_PLATFORM_SKIA_SKIMAGEINFO_H_

#include "SkTypes.h"

enum SkColorType {
  kUnknown_SkColorType,
  // Bytes blue, green, red, alpha in memory: one 32-bit ARGB word on a little-endian machine.
  kBGRA_8888_SkColorType,
  kN32_SkColorType = kBGRA_8888_SkColorType,
};

enum SkAlphaType {
  kUnknown_SkAlphaType,
  kPremul_SkAlphaType,
};

class SkImageInfo {
 public:
  SkImageInfo() = default;

  static SkImageInfo Make(int width, int height, SkColorType ct, SkAlphaType at) {
    return SkImageInfo(width, height, ct, at);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  SkColorType colorType() const { return color_type_; }
  SkAlphaType alphaType() const { return alpha_type_; }
  bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
  int bytesPerPixel() const { return color_type_ == kUnknown_SkColorType ? 0 : 4; }
  // Bytes of one row without padding, in 64 bits.
  uint64_t minRowBytes64() const {
    return width_ <= 0 ? 0 : static_cast<uint64_t>(width_) * bytesPerPixel();
  }
  size_t minRowBytes() const { return static_cast<size_t>(minRowBytes64()); }

 private:
  SkImageInfo(int width, int height, SkColorType ct, SkAlphaType at)
      : width_(width), height_(height), color_type_(ct), alpha_type_(at) {}

  int width_ = 0;
  int height_ = 0;
  SkColorType color_type_ = kUnknown_SkColorType;
  SkAlphaType alpha_type_ = kUnknown_SkAlphaType;
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKIMAGEINFO_H_
