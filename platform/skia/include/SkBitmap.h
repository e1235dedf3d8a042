// SkBitmap: a view of pixels that belong to someone else (the bitmap never owns or frees them).
#ifndef SKINSHOT_PLATFORM_SKIA_SKBITMAP_H_
#define SKINSHOT_PLATFORM_SKIA_SKBITMAP_H_

#include "SkImageInfo.h"
#include "SkRect.h"

class SkBitmap {
 public:
  SkBitmap() = default;

  const SkImageInfo& info() const { return info_; }
  int width() const { return info_.width(); }
  int height() const { return info_.height(); }
  SkColorType colorType() const { return info_.colorType(); }
  SkAlphaType alphaType() const { return info_.alphaType(); }
  size_t rowBytes() const { return row_bytes_; }
  void* getPixels() const { return pixels_; }
  SkIRect bounds() const { return SkIRect::MakeWH(width(), height()); }
  // No size.
  bool empty() const { return info_.isEmpty(); }
  // No pixel memory.
  bool isNull() const { return pixels_ == nullptr; }
  // Nothing to draw from or into: no size or no pixels.
  bool drawsNothing() const { return empty() || isNull(); }

  // Describes the pixels; rowBytes 0 means width x 4. Refuses (and empties the bitmap) a negative
  // size or rows shorter than a pixel row; forgets any pixels set before.
  bool setInfo(const SkImageInfo& info, size_t rowBytes = 0);
  // Points the bitmap at memory of the described layout (null: no pixels).
  void setPixels(void* pixels);
  // setInfo, then setPixels; on a refused info the bitmap stays empty.
  bool installPixels(const SkImageInfo& info, void* pixels, size_t rowBytes);
  // Back to an empty bitmap without pixels.
  void reset();

 private:
  SkImageInfo info_;
  size_t row_bytes_ = 0;
  void* pixels_ = nullptr;
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKBITMAP_H_
