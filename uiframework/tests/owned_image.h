// Loaded images as the tests hold them: freed through the draw engine, pixels read back.
#pragma once

#include <windows.h>

#include <memory>

#include "uiframework/render/draw_engine.h"

namespace uifw {

struct EntryFree {
  void operator()(ImageEntry* image) const { CDrawEngine::FreeImage(image); }
};
using Image = std::unique_ptr<ImageEntry, EntryFree>;

// The stored premultiplied pixel of a top-down image as 0xAARRGGBB.
inline DWORD DibPixel(const ImageEntry& image, int x, int y) {
  const BYTE* p = image.pDibBits + (static_cast<size_t>(y) * image.nX + x) * 4;
  return (DWORD{p[3]} << 24) | (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
}

}  // namespace uifw
