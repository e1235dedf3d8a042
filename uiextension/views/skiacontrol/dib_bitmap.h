// DibBitmap: a 32-bit top-down DIB section whose bits are also the pixels of a Skia bitmap.
#pragma once

#include <windows.h>

#include "SkBitmap.h"

namespace uiext {

// GDI and Skia paint the same premultiplied BGRA memory. Owns its DIB section until Detach.
class DibBitmap {
 public:
  // A failed creation leaves an empty object: no DIB and no pixels.
  DibBitmap(int width, int height);
  DibBitmap(const DibBitmap&) = delete;
  DibBitmap& operator=(const DibBitmap&) = delete;
  ~DibBitmap();

  // Makes the DIB section and points the Skia bitmap at its bits; false when none can be made
  // (an empty size, or one GDI refuses). Replaces a DIB held before.
  bool Create(int width, int height);

  HBITMAP GetHBitmap() const { return m_hBitmap; }
  // The pixels, rows top-down of width x 4 bytes; null without a DIB.
  void* GetBits() const { return m_pBits; }
  const SkBitmap& bitmap() const { return m_bitmap; }
  int width() const { return m_bitmap.width(); }
  int height() const { return m_bitmap.height(); }

  // Hands the DIB to the caller, who deletes it with DeleteObject; the object becomes empty.
  HBITMAP Detach();

 private:
  void Release();

  SkBitmap m_bitmap;
  HBITMAP m_hBitmap = nullptr;
  void* m_pBits = nullptr;
};

}  // namespace uiext
