// Test helper: a memory DC drawing into a 32-bit DIB section whose pixels the test reads.
#pragma once

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "windows.h"

namespace gdi_test {

class TestDib {
 public:
  TestDib(int width, int height, bool top_down = true) : width_(width), height_(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = top_down ? -height : height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    top_down_ = top_down;
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~TestDib() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  TestDib(const TestDib&) = delete;
  TestDib& operator=(const TestDib&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  uint32_t* bits() const { return bits_; }
  // The pixel at (x, y) counted from the top, as 0xAARRGGBB.
  uint32_t Pixel(int x, int y) const {
    const int row = top_down_ ? y : height_ - 1 - y;
    return bits_[row * width_ + x];
  }
  void Fill(uint32_t pixel) {
    for (int i = 0; i < width_ * height_; ++i) bits_[i] = pixel;
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_;
  int height_;
  bool top_down_ = true;
  HBITMAP bitmap_ = nullptr;
  uint32_t* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// The extent of `text` in `face` at `height` (as LOGFONTW's lfHeight takes it); 0 x 0 when the
// text cannot be measured.
inline SIZE TextExtentIn(const wchar_t* face, LONG height, const wchar_t* text) {
  TestDib dib(4, 4);
  LOGFONTW logfont = {};
  logfont.lfHeight = height;
  std::wcsncpy(logfont.lfFaceName, face, LF_FACESIZE - 1);
  HFONT font = CreateFontIndirectW(&logfont);
  HGDIOBJ old = SelectObject(dib.dc(), font);
  SIZE size = {};
  if (!GetTextExtentPoint32W(dib.dc(), text, static_cast<int>(std::wcslen(text)), &size)) size = {};
  SelectObject(dib.dc(), old);
  DeleteObject(font);
  return size;
}

}  // namespace gdi_test
