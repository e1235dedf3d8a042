// DecodeImage: the reader chosen by the file's signature, the size checked before decoding.
#include "image/image_decoder.h"

#include <cstring>

#include "image_reader.h"
#include "memory/large_memory.h"

namespace platform_image {
namespace {

bool StartsWith(const uint8_t* data, size_t size, const char* signature, size_t length) {
  return size >= length && std::memcmp(data, signature, length) == 0;
}

std::unique_ptr<ImageReader> ReaderFor(const uint8_t* data, size_t size) {
  if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8)) return MakePngReader(data, size);
  if (StartsWith(data, size, "\xFF\xD8", 2)) return MakeJpegReader(data, size);
  return MakeStbReader(data, size);
}

}  // namespace

std::unique_ptr<uint8_t, PixelsFree> AllocatePixels(size_t bytes) {
  return std::unique_ptr<uint8_t, PixelsFree>(
      static_cast<uint8_t*>(platform_memory::AllocateLarge(bytes)),
      PixelsFree{platform_memory::FreeLarge});
}

DecodedImage DecodeImage(const uint8_t* data, size_t size, int caller_copies) {
  DecodedImage image;
  if (data == nullptr || size == 0) return image;
  std::unique_ptr<ImageReader> reader = ReaderFor(data, size);
  if (!reader->ReadHeader()) return image;
  const std::optional<size_t> picture = PictureBytes(reader->width(), reader->height());
  const uint64_t copies = 1 + static_cast<uint64_t>(caller_copies > 0 ? caller_copies : 0);
  // The output and the caller's copies stay; the work space goes once the decoder is done.
  PixelBudget work;
  if (!picture || copies > PixelBudget::kMaxBytes / *picture ||
      !image.budget.Take(copies * *picture) || !work.Take(reader->WorkBytes())) {
    image.budget.Release();
    image.status = DecodeStatus::kOverBudget;
    return image;
  }
  image.pixels = reader->Decode();
  if (!image.pixels) {
    image.budget.Release();
    return image;
  }
  image.status = DecodeStatus::kOk;
  image.width = reader->width();
  image.height = reader->height();
  return image;
}

}  // namespace platform_image
