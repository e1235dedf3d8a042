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

bool IsPng(const uint8_t* data, size_t size) {
  return StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8);
}

bool IsJpeg(const uint8_t* data, size_t size) { return StartsWith(data, size, "\xFF\xD8", 2); }

std::unique_ptr<ImageReader> ReaderFor(const uint8_t* data, size_t size, uint64_t file_size) {
  if (IsPng(data, size)) return MakePngReader(data, size);
  if (IsJpeg(data, size)) return MakeJpegReader(data, size);
  return MakeStbReader(data, size, file_size);
}

// Counts the output and the caller's copies of the read header's picture in `output`, and the
// decoder's work space in `work`; false (nothing counted) when they would pass the budget.
bool TakeBudget(const ImageReader& reader, int caller_copies, PixelBudget* output,
                PixelBudget* work) {
  const std::optional<size_t> picture = PictureBytes(reader.width(), reader.height());
  const uint64_t copies = 1 + static_cast<uint64_t>(caller_copies > 0 ? caller_copies : 0);
  if (!picture || copies > PixelBudget::kMaxBytes / *picture) return false;
  if (!output->Take(copies * *picture)) return false;
  if (work->Take(reader.WorkBytes())) return true;
  output->Release();
  return false;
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
  std::unique_ptr<ImageReader> reader = ReaderFor(data, size, size);
  if (!reader->ReadHeader()) return image;
  // The output and the caller's copies stay; the work space goes once the decoder is done.
  PixelBudget work;
  if (!TakeBudget(*reader, caller_copies, &image.budget, &work)) {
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

HeaderStatus CheckImageHeader(const uint8_t* data, size_t size, uint64_t file_size,
                              int caller_copies) {
  if (data == nullptr || size == 0) return HeaderStatus::kUndecodable;
  std::unique_ptr<ImageReader> reader = ReaderFor(data, size, file_size);
  if (!reader->ReadHeader()) {
    // Chunks or segments of any length may come before the size of a PNG or JPEG; the headers
    // of the other formats are short.
    const bool cut = size < file_size && (IsPng(data, size) || IsJpeg(data, size));
    return cut ? HeaderStatus::kUnknown : HeaderStatus::kUndecodable;
  }
  PixelBudget output;
  PixelBudget work;
  return TakeBudget(*reader, caller_copies, &output, &work) ? HeaderStatus::kFits
                                                            : HeaderStatus::kOverBudget;
}

}  // namespace platform_image
