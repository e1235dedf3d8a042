// SkBitmap: checking a pixel layout before any drawing trusts it.
#include "SkBitmap.h"

bool SkBitmap::setInfo(const SkImageInfo& info, size_t rowBytes) {
  // Clearing first means a failed call leaves an empty bitmap, not the previous layout and pixels.
  reset();
  if (info.width() < 0 || info.height() < 0) return false;
  uint64_t min_row = info.minRowBytes64();
  // Zero selects the minimum row size; where size_t is narrower than 64 bits, a truncated value
  // fails the next check.
  if (rowBytes == 0) rowBytes = static_cast<size_t>(min_row);
  if (rowBytes < min_row) return false;
  info_ = info;
  row_bytes_ = rowBytes;
  return true;
}

void SkBitmap::setPixels(void* pixels) { pixels_ = info_.isEmpty() ? nullptr : pixels; }

bool SkBitmap::installPixels(const SkImageInfo& info, void* pixels, size_t rowBytes) {
  if (!setInfo(info, rowBytes)) return false;
  setPixels(pixels);
  return true;
}

void SkBitmap::reset() { *this = SkBitmap(); }
