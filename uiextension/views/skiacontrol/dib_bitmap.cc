// DibBitmap: the DIB section and the Skia bitmap over its bits.
#include "uiextension/views/skiacontrol/dib_bitmap.h"

#include <stdint.h>

#include <limits>

#include "SkImageInfo.h"

namespace uiext {

DibBitmap::DibBitmap(int width, int height) { Create(width, height); }

DibBitmap::~DibBitmap() { Release(); }

bool DibBitmap::Create(int width, int height) {
  Release();
  if (width <= 0 || height <= 0) return false;
  // The image size field holds 32 bits; larger sizes are refused before GDI sees them.
  const uint64_t image_size = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
  if (image_size > std::numeric_limits<DWORD>::max()) return false;

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<DWORD>(image_size);
  m_hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_pBits, nullptr, 0);
  if (m_hBitmap == nullptr || m_pBits == nullptr) {
    Release();
    return false;
  }
  m_bitmap.installPixels(
      SkImageInfo::Make(width, height, kBGRA_8888_SkColorType, kPremul_SkAlphaType), m_pBits, 0);
  return true;
}

HBITMAP DibBitmap::Detach() {
  HBITMAP handed_out = m_hBitmap;
  m_hBitmap = nullptr;
  m_pBits = nullptr;
  m_bitmap.reset();
  return handed_out;
}

void DibBitmap::Release() {
  if (m_hBitmap != nullptr) DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
  m_pBits = nullptr;
  m_bitmap.reset();
}

}  // namespace uiext
