// The PNG of a rendering: the scanlines as stb's writer makes them (PngRowFilter), deflated by
// libdeflate at stb's level, in stb's chunks. The writer's work space (the scanlines are as large
// as the picture) is large memory.
#include "app/png_output.h"

#include <libdeflate.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "app/png_row_filter.h"
#include "memory/large_memory.h"

namespace app {
namespace {

// stb's default compression level.
constexpr int kCompressionLevel = 8;
constexpr uint8_t kSignature[] = {137, 80, 78, 71, 13, 10, 26, 10};
// Before the compressed data: the signature, the IHDR chunk, and the IDAT chunk's length and
// tag; after it, the IDAT chunk's CRC and the IEND chunk.
constexpr size_t kHeadSize = 8 + 25 + 8;
constexpr size_t kTailSize = 4 + 12;

struct CompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
  }
};

struct LargeFree {
  void operator()(uint8_t* memory) const { platform_memory::FreeLarge(memory); }
};
using LargeBuffer = std::unique_ptr<uint8_t, LargeFree>;

LargeBuffer AllocateLargeBuffer(size_t size) {
  return LargeBuffer(static_cast<uint8_t*>(platform_memory::AllocateLarge(size)));
}

uint8_t* PutBigEndian(uint32_t value, uint8_t* out) {
  out[0] = static_cast<uint8_t>(value >> 24);
  out[1] = static_cast<uint8_t>(value >> 16);
  out[2] = static_cast<uint8_t>(value >> 8);
  out[3] = static_cast<uint8_t>(value);
  return out + 4;
}

// The CRC of a chunk whose tag starts at `tag` and whose `size` data bytes follow it.
uint8_t* PutChunkCrc(const uint8_t* tag, size_t size, uint8_t* out) {
  return PutBigEndian(static_cast<uint32_t>(libdeflate_crc32(0, tag, 4 + size)), out);
}

uint8_t* PutChunkStart(uint32_t size, const char* tag, uint8_t* out) {
  out = PutBigEndian(size, out);
  std::memcpy(out, tag, 4);
  return out + 4;
}

// A compressor at stb's level. Its work space (650 KiB) is touched here and there: on huge pages
// it faults once instead of a hundred times.
libdeflate_compressor* NewCompressor() {
  static std::once_flag allocator_set;
  std::call_once(allocator_set, [] {
    libdeflate_set_memory_allocator(&platform_memory::AllocateOnHugePages,
                                    &platform_memory::FreeLarge);
  });
  return libdeflate_alloc_compressor(kCompressionLevel);
}

// The scanlines of the picture: height x (1 + width x 4) bytes; null without memory.
LargeBuffer FilterRows(const uint8_t* top_row, int width, int height, int64_t stride,
                       size_t* size) {
  const size_t scanline_bytes = static_cast<size_t>(width) * 4 + 1;
  *size = scanline_bytes * static_cast<size_t>(height);
  LargeBuffer scanlines = AllocateLargeBuffer(*size);
  if (!scanlines) return nullptr;
  PngRowFilter filter(width);
  for (int y = 0; y < height; ++y) {
    filter.FilterRow(top_row + stride * y, scanlines.get() + scanline_bytes * y);
  }
  return scanlines;
}

}  // namespace

bool EncodePixelsAsPng(const uint8_t* top_row, int width, int height, int64_t stride,
                       PngWriteFunction write, void* context) {
  if (width <= 0 || height <= 0 || int64_t{width} * 4 > (stride < 0 ? -stride : stride) ||
      (int64_t{width} * 4 + 1) * height > INT32_MAX) {
    return false;
  }
  size_t raw_size = 0;
  const LargeBuffer scanlines = FilterRows(top_row, width, height, stride, &raw_size);
  if (!scanlines) return false;
  const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(NewCompressor());
  if (!compressor) return false;
  // The whole file in one buffer, the compressed data written in place.
  const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), raw_size);
  const LargeBuffer file = AllocateLargeBuffer(kHeadSize + bound + kTailSize);
  if (!file) return false;
  uint8_t* const data = file.get() + kHeadSize;
  const size_t compressed =
      libdeflate_zlib_compress(compressor.get(), scanlines.get(), raw_size, data, bound);
  if (compressed == 0 || compressed > INT32_MAX - kHeadSize - kTailSize) return false;

  uint8_t* out = file.get();
  std::memcpy(out, kSignature, sizeof(kSignature));
  out += sizeof(kSignature);
  uint8_t* const header = out + 4;
  out = PutChunkStart(13, "IHDR", out);
  out = PutBigEndian(static_cast<uint32_t>(width), out);
  out = PutBigEndian(static_cast<uint32_t>(height), out);
  // 8 bits, colour type 6 (RGBA), standard compression and filtering, no interlace.
  const uint8_t format[] = {8, 6, 0, 0, 0};
  std::memcpy(out, format, sizeof(format));
  out = PutChunkCrc(header, 13, out + sizeof(format));
  out = PutChunkStart(static_cast<uint32_t>(compressed), "IDAT", out);
  out = PutChunkCrc(out - 4, compressed, data + compressed);
  uint8_t* const end = PutChunkStart(0, "IEND", out);
  PutChunkCrc(end - 4, 0, end);

  write(context, file.get(), static_cast<int>(kHeadSize + compressed + kTailSize));
  return true;
}

void AppendPngChunk(void* context, void* data, int size) {
  if (size <= 0) return;
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<size_t>(size));
}

bool EncodeBitmapAsPng(HBITMAP bitmap, PngWriteFunction write, void* context) {
  DIBSECTION section = {};
  if (GetObjectW(bitmap, sizeof(section), &section) != sizeof(section)) return false;
  const BITMAP& record = section.dsBm;
  if (record.bmBits == nullptr || record.bmBitsPixel != 32 || record.bmHeight <= 0) return false;
  // Rows run bottom-up in memory unless the DIB's height is negative.
  const int64_t stride = record.bmWidthBytes;
  const auto* bits = static_cast<const uint8_t*>(record.bmBits);
  const bool top_down = section.dsBmih.biHeight < 0;
  const uint8_t* top_row = top_down ? bits : bits + stride * (record.bmHeight - 1);
  return EncodePixelsAsPng(top_row, record.bmWidth, record.bmHeight, top_down ? stride : -stride,
                           write, context);
}

bool EncodeBitmapAsPng(HBITMAP bitmap, std::string* png) {
  png->clear();
  return EncodeBitmapAsPng(bitmap, &AppendPngChunk, png);
}

}  // namespace app
