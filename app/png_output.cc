// Straight-alpha RGBA conversion of DIB pixels and their PNG encoding: stb writes the PNG (its
// filters, chunks and level), libdeflate does its deflate and checksums, and its buffers (the
// filtered rows are as large as the picture) are large memory.
#include "app/png_output.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "memory/large_memory.h"

namespace app {
namespace {

struct CompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
  }
};

// The zlib stream of `data` at the level the PNG writer asks for, in large memory (the writer
// frees it); null when it cannot be made.
unsigned char* DeflateForPng(unsigned char* data, int size, int* out_size, int level) {
  if (size < 0) return nullptr;
  std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
      libdeflate_alloc_compressor(std::clamp(level, 0, 12)));
  if (!compressor) return nullptr;
  const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), static_cast<size_t>(size));
  if (bound > static_cast<size_t>(INT32_MAX)) return nullptr;
  auto* out = static_cast<unsigned char*>(platform_memory::AllocateLarge(bound));
  if (out == nullptr) return nullptr;
  const size_t written =
      libdeflate_zlib_compress(compressor.get(), data, static_cast<size_t>(size), out, bound);
  if (written == 0) {
    platform_memory::FreeLarge(out);
    return nullptr;
  }
  *out_size = static_cast<int>(written);
  return out;
}

unsigned int Crc32ForPng(unsigned char* data, int size) {
  return libdeflate_crc32(0, data, size > 0 ? static_cast<size_t>(size) : 0);
}

}  // namespace
}  // namespace app

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_ZLIB_COMPRESS app::DeflateForPng
#define STBIW_CRC32 app::Crc32ForPng
#define STBIW_MALLOC(size) platform_memory::AllocateLarge(size)
#define STBIW_FREE(memory) platform_memory::FreeLarge(memory)
// The writer resizes buffers only in its own deflate, which the hook above replaces.
#define STBIW_REALLOC_SIZED(memory, old_size, new_size) nullptr
#include <stb_image_write.h>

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
