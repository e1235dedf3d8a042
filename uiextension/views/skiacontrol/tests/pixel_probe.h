// Reading pixels of 32-bit top-down premultiplied BGRA memory in tests.
#pragma once

#include <stdint.h>
#include <windows.h>

namespace uiext {

// The stored pixel as 0xAARRGGBB.
inline DWORD PixelAt(const void* bits, int width, int x, int y) {
  // Rows follow each other without padding: at width 40, pixel (5, 5) starts at byte (5 * 40 + 5)
  // * 4 = 820. The coordinates are not checked.
  const uint8_t* p = static_cast<const uint8_t*>(bits) + (static_cast<int64_t>(y) * width + x) * 4;
  // Widened before shifting, since a byte of 0x80 or more moved up 24 bits would not fit a signed
  // int.
  return (DWORD{p[3]} << 24) | (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
}

// Stores the value as given, without premultiplying, so a test can write colour with zero alpha
// such as 0x00FF0000.
inline void SetPixelAt(void* bits, int width, int x, int y, DWORD argb) {
  uint8_t* p = static_cast<uint8_t*>(bits) + (static_cast<int64_t>(y) * width + x) * 4;
  p[0] = static_cast<uint8_t>(argb);
  p[1] = static_cast<uint8_t>(argb >> 8);
  p[2] = static_cast<uint8_t>(argb >> 16);
  p[3] = static_cast<uint8_t>(argb >> 24);
}

inline int Channel(DWORD argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }
inline int Red(DWORD argb) { return Channel(argb, 16); }
inline int Green(DWORD argb) { return Channel(argb, 8); }
inline int Blue(DWORD argb) { return Channel(argb, 0); }
inline int Alpha(DWORD argb) { return Channel(argb, 24); }

}  // namespace uiext
