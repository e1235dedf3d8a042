// Writes 24-bit BMP fixtures made of equal vertical bands of colour, for image painting tests.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace uifw {

// A width x height bitmap split left to right into one band per colour (0xRRGGBB); false when
// the file cannot be written.
inline bool WriteBandBitmap(const std::string& path, int width, int height,
                            const std::vector<DWORD>& bands) {
  const int row = (width * 3 + 3) & ~3;
  std::vector<unsigned char> file(54 + static_cast<size_t>(row) * height, 0);
  auto put32 = [&file](int at, unsigned value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(value >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<unsigned>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<unsigned>(width));
  put32(22, static_cast<unsigned>(height));
  file[26] = 1;
  file[28] = 24;
  const int band = width / static_cast<int>(bands.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const DWORD color = bands[std::min<size_t>(x / band, bands.size() - 1)];
      unsigned char* p = &file[54 + static_cast<size_t>(y) * row + x * 3];
      p[0] = static_cast<unsigned char>(color);
      p[1] = static_cast<unsigned char>(color >> 8);
      p[2] = static_cast<unsigned char>(color >> 16);
    }
  }
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace uifw
