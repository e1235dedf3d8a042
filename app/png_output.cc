// Straight-alpha RGBA conversion of DIB pixels and their PNG encoding.
#include "app/png_output.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>

namespace app {
namespace {

uint8_t Unpremultiply(uint8_t colour, uint8_t alpha) {
  const unsigned straight = (colour * 255u + alpha / 2u) / alpha;
  return static_cast<uint8_t>(std::min(255u, straight));
}

}  // namespace

void ConvertToStraightRgba(uint8_t* pixels, int width, int height, int64_t stride) {
  for (int y = 0; y < height; ++y) {
    uint8_t* pixel = pixels + stride * y;
    for (int x = 0; x < width; ++x, pixel += 4) {
      const uint8_t blue = pixel[0];
      const uint8_t red = pixel[2];
      const uint8_t alpha = pixel[3];
      pixel[0] = red;
      pixel[2] = blue;
      if (alpha != 0 && alpha != 255) {
        pixel[0] = Unpremultiply(pixel[0], alpha);
        pixel[1] = Unpremultiply(pixel[1], alpha);
        pixel[2] = Unpremultiply(pixel[2], alpha);
      }
    }
  }
}

void AppendPngChunk(void* context, void* data, int size) {
  if (size <= 0) return;
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<size_t>(size));
}

bool EncodeBitmapAsPng(HBITMAP bitmap, std::string* png) {
  BITMAP record = {};
  if (GetObjectW(bitmap, sizeof(record), &record) == 0) return false;
  const int width = record.bmWidth;
  const int height = std::abs(record.bmHeight);
  const int64_t row_bytes = static_cast<int64_t>(width) * 4;
  if (record.bmBits == nullptr || record.bmBitsPixel != 32 || width <= 0 || height <= 0 ||
      record.bmWidthBytes < row_bytes) {
    return false;
  }
  auto* pixels = static_cast<uint8_t*>(record.bmBits);
  ConvertToStraightRgba(pixels, width, height, record.bmWidthBytes);
  png->clear();
  const int written = stbi_write_png_to_func(&AppendPngChunk, png, width, height, 4, pixels,
                                             static_cast<int>(record.bmWidthBytes));
  return written != 0 && !png->empty();
}

}  // namespace app
