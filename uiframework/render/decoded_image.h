// DecodedBitmap and the framework's decoding of images into premultiplied top-down DIBs.
#pragma once

#include <windows.h>

#include <memory>
#include <span>

#include "image/pixel_budget.h"

namespace uifw {

struct ImageEntry;

// A decoded image's DIB section and the share of the pixel budget it holds, deleted with the last
// entry that draws it: every name that reaches one file draws one bitmap.
class DecodedBitmap {
 public:
  DecodedBitmap(HBITMAP bitmap, BYTE* bits, int width, int height, bool alpha,
                platform_image::PixelBudget counted);
  DecodedBitmap(const DecodedBitmap&) = delete;
  DecodedBitmap& operator=(const DecodedBitmap&) = delete;
  ~DecodedBitmap();

  HBITMAP bitmap() const { return bitmap_; }
  BYTE* bits() const { return bits_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool alpha() const { return alpha_; }

 private:
  HBITMAP bitmap_;
  BYTE* bits_;
  int width_;
  int height_;
  bool alpha_;
  platform_image::PixelBudget counted_;
};

// A new entry drawing `bitmap`.
std::unique_ptr<ImageEntry> MakeImageEntry(std::shared_ptr<DecodedBitmap> bitmap);

// A DIB of straight red, green, blue, alpha rows, premultiplied; a pixel equal to `mask` (as
// 0xAARRGGBB after premultiplying) becomes transparent. `counted` is what the pixel budget
// already counts for the DIB; the rest is taken here. Null when the budget has not that much left
// or the DIB cannot be made.
std::unique_ptr<ImageEntry> MakeImageEntry(const BYTE* rgba, int width, int height, DWORD mask,
                                           platform_image::PixelBudget counted = {});

// The line in the log for an image that is not loaded because it would pass the pixel budget.
void LogImageOverBudget(LPCTSTR name);

// Image file bytes decoded into a new entry; null when they cannot be. An image that would pass
// the pixel budget leaves a line in the log under `name`.
std::unique_ptr<ImageEntry> DecodeImageEntry(LPCTSTR name, std::span<const BYTE> bytes, DWORD mask);

}  // namespace uifw
