// Building the framework's premultiplied top-down DIB from decoded red, green, blue, alpha rows.
#include "uiframework/render/decoded_image.h"

#include <algorithm>

#include "uiframework/core/paint_manager.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

bool IsAllowedImageSize(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height * 4 <= kMaxImageBytes;
}

std::unique_ptr<ImageEntry> MakeImageEntry(const BYTE* rgba, int width, int height, DWORD mask) {
  if (!IsAllowedImageSize(width, height)) return nullptr;
  BYTE* bits = nullptr;
  HBITMAP bitmap = CDrawEngine::CreateARGB32Bitmap(nullptr, width, -height, &bits);
  if (bitmap == nullptr || bits == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    return nullptr;
  }
  auto entry = std::make_unique<ImageEntry>();
  entry->hBitmap = bitmap;
  entry->nX = width;
  entry->nY = height;
  entry->pDibBits = bits;
  size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < pixels; ++i) {
    const BYTE* src = rgba + i * 4;
    BYTE* dst = entry->pDibBits + i * 4;
    BYTE alpha = src[3];
    dst[3] = alpha;
    if (alpha == 255) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    } else {
      dst[0] = static_cast<BYTE>(src[2] * alpha / 255);
      dst[1] = static_cast<BYTE>(src[1] * alpha / 255);
      dst[2] = static_cast<BYTE>(src[0] * alpha / 255);
      entry->bAlpha = true;
    }
    DWORD converted = (DWORD{dst[3]} << 24) | (DWORD{dst[2]} << 16) | (DWORD{dst[1]} << 8) | dst[0];
    if (converted == mask) {
      std::fill(dst, dst + 4, BYTE{0});
      entry->bAlpha = true;
    }
  }
  return entry;
}

}  // namespace uifw
