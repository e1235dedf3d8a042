// DibCanvas: a memory DC over a top-down 32-bit DIB whose pixels tests read back.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>

namespace uifw {

class DibCanvas {
 public:
  DibCanvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<BYTE*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
  }
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;
  ~DibCanvas() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The stored premultiplied pixel as 0xAARRGGBB.
  DWORD Pixel(int x, int y) const {
    const BYTE* p = bits_ + (static_cast<size_t>(y) * width_ + x) * 4;
    return (DWORD{p[3]} << 24) | (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
  }
  void Fill(DWORD argb) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) SetPixel(x, y, argb);
    }
  }
  void SetPixel(int x, int y, DWORD argb) {
    BYTE* p = bits_ + (static_cast<size_t>(y) * width_ + x) * 4;
    p[0] = static_cast<BYTE>(argb);
    p[1] = static_cast<BYTE>(argb >> 8);
    p[2] = static_cast<BYTE>(argb >> 16);
    p[3] = static_cast<BYTE>(argb >> 24);
  }
  // The smallest rectangle that holds every pixel of `argb` (empty when none has it), and how
  // many pixels have it.
  struct Extent {
    RECT bounds;
    int count;
  };
  Extent ExtentOf(DWORD argb) const {
    Extent extent = {{0, 0, 0, 0}, 0};
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (Pixel(x, y) != argb) continue;
        RECT& b = extent.bounds;
        if (extent.count++ == 0) b = RECT{x, y, x + 1, y + 1};
        b = RECT{std::min<LONG>(b.left, x), std::min<LONG>(b.top, y),
                 std::max<LONG>(b.right, x + 1), std::max<LONG>(b.bottom, y + 1)};
      }
    }
    return extent;
  }
  // Pixels of row y that differ from `background`.
  int CountInk(int y, DWORD background) const {
    int count = 0;
    for (int x = 0; x < width_; ++x) count += Pixel(x, y) != background ? 1 : 0;
    return count;
  }

 private:
  int width_;
  int height_;
  HBITMAP bitmap_ = nullptr;
  BYTE* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Absolute path of a fixture in uiframework/tests/data.
inline std::wstring FixturePath(const wchar_t* name) {
  std::string file = __FILE__;
  std::string dir = file.substr(0, file.find_last_of('/') + 1) + "data/";
  return std::wstring(dir.begin(), dir.end()) + name;
}

}  // namespace uifw
