// StbReader: BMP, GIF (its first frame) and TGA through stb_image, built here with those three
// formats only, so that no other format is ever tried. A BMP or TGA must hold the bytes its
// pixels need before it is decoded: stb_image reads zeros past the end of the data.
#include <algorithm>
#include <climits>

#include "image_reader.h"

#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace platform_image {
namespace {

uint32_t Little16(const uint8_t* p) { return p[0] | uint32_t{p[1]} << 8; }
uint32_t Little32(const uint8_t* p) { return Little16(p) | Little16(p + 2) << 16; }

// Bytes a BMP must hold: up to its pixel data, then every row (each padded to 4 bytes but the
// last). Nothing for a header stb_image does not decode.
std::optional<uint64_t> BmpBytesNeeded(const uint8_t* data, size_t size) {
  if (size < 30) return std::nullopt;
  const uint64_t offset = Little32(data + 10);
  const uint32_t header = Little32(data + 14);
  const bool core = header == 12;
  const uint64_t width = core ? Little16(data + 18) : Little32(data + 18);
  const int64_t signed_height =
      core ? Little16(data + 20) : static_cast<int32_t>(Little32(data + 22));
  const uint64_t height = static_cast<uint64_t>(std::abs(signed_height));
  const uint32_t bits = Little16(data + (core ? 24 : 28));
  if (width == 0 || height == 0) return std::nullopt;
  uint64_t row;
  switch (bits) {
    case 1:
      row = (width + 7) / 8;
      break;
    case 4:
      row = (width + 1) / 2;
      break;
    case 8:
    case 16:
    case 24:
    case 32:
      row = width * (bits / 8);
      break;
    default:
      return std::nullopt;
  }
  const uint64_t padded = (row + 3) / 4 * 4;
  return offset + (height - 1) * padded + row;
}

// Bytes a TGA must hold: its header, identifier and palette, then its pixels, raw or in runs of
// at most 128 pixels behind a count byte each. Nothing for a header stb_image does not decode.
std::optional<uint64_t> TgaBytesNeeded(const uint8_t* data, size_t size) {
  if (size < 18) return std::nullopt;
  const uint64_t id_length = data[0];
  const bool paletted = data[1] == 1;
  const int type = data[2];
  const uint64_t palette_entries = Little16(data + 5);
  const uint64_t palette_bytes = paletted ? palette_entries * ((data[7] + 7) / 8) : 0;
  const uint64_t pixels = uint64_t{Little16(data + 12)} * Little16(data + 14);
  const uint64_t pixel_bytes = (data[16] + 7) / 8;
  if (pixels == 0 || pixel_bytes == 0) return std::nullopt;
  const uint64_t header = 18 + id_length + palette_bytes;
  if (type >= 8) return header + (pixels + 127) / 128 * (1 + pixel_bytes);
  return header + pixels * pixel_bytes;
}

class StbReader : public ImageReader {
 public:
  StbReader(const uint8_t* data, size_t size, uint64_t file_size)
      : data_(data), size_(size), file_size_(file_size) {}

  bool ReadHeader() override {
    if (size_ > INT_MAX) return false;
    int components = 0;
    if (!stbi_info_from_memory(data_, static_cast<int>(size_), &width_, &height_, &components)) {
      return false;
    }
    if (width_ <= 0 || height_ <= 0) return false;
    const bool bmp = data_[0] == 'B' && data_[1] == 'M';
    gif_ = !bmp && size_ >= 4 && std::equal(data_, data_ + 4, "GIF8");
    if (gif_) return true;
    const std::optional<uint64_t> needed =
        bmp ? BmpBytesNeeded(data_, size_) : TgaBytesNeeded(data_, size_);
    return needed && *needed <= file_size_;
  }

  // stb_image keeps a GIF's screen, its background and a byte a pixel beside its output (5 bytes
  // a pixel), and a TGA's own pixels until it has made four channels of them (at most 4).
  size_t WorkBytes() const override {
    const size_t pixels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    if (gif_) return pixels * 5;
    return data_[0] == 'B' ? 0 : pixels * 4;
  }

  std::unique_ptr<uint8_t, PixelsFree> Decode() override {
    int width = 0;
    int height = 0;
    int components = 0;
    std::unique_ptr<uint8_t, PixelsFree> pixels(
        stbi_load_from_memory(data_, static_cast<int>(size_), &width, &height, &components, 4),
        PixelsFree{stbi_image_free});
    if (pixels && (width != width_ || height != height_)) pixels.reset();
    return pixels;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  uint64_t file_size_;
  bool gif_ = false;
};

}  // namespace

std::unique_ptr<ImageReader> MakeStbReader(const uint8_t* data, size_t size, uint64_t file_size) {
  return std::make_unique<StbReader>(data, size, file_size);
}

}  // namespace platform_image
