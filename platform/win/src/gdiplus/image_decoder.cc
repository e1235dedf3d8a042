// Image decoding through stb_image; GIFs keep every frame and its delay.
#include "image_decoder.h"

#include <stb_image.h>

#include <climits>
#include <cstring>
#include <optional>

namespace Gdiplus {
namespace {

struct StbiFree {
  void operator()(void* pointer) const { stbi_image_free(pointer); }
};
using StbiPixels = std::unique_ptr<stbi_uc, StbiFree>;
using StbiDelays = std::unique_ptr<int, StbiFree>;

bool IsGif(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0;
}

// Counts the image descriptors of a GIF by walking its blocks, so that the decoder is never asked
// to hold more frames than the size limit allows. Nothing when the block structure is broken.
std::optional<int64_t> CountGifFrames(const std::vector<uint8_t>& bytes) {
  size_t size = bytes.size();
  auto skip_sub_blocks = [&](size_t pos) -> std::optional<size_t> {
    while (pos < size) {
      uint8_t length = bytes[pos];
      pos += 1 + size_t{length};
      if (length == 0) return pos;
    }
    return std::nullopt;
  };
  auto colour_table_bytes = [](uint8_t flags) -> size_t {
    return (flags & 0x80) ? 3 * (size_t{2} << (flags & 7)) : 0;
  };
  if (size < 13) return std::nullopt;
  size_t pos = 13 + colour_table_bytes(bytes[10]);
  int64_t frames = 0;
  while (pos < size) {
    uint8_t block = bytes[pos];
    if (block == 0x3B) break;
    if (block == 0x21) {
      if (pos + 2 > size) return std::nullopt;
      std::optional<size_t> next = skip_sub_blocks(pos + 2);
      if (!next) return std::nullopt;
      pos = *next;
    } else if (block == 0x2C) {
      if (pos + 10 > size) return std::nullopt;
      ++frames;
      // Descriptor, local colour table, LZW code size, then the data sub-blocks.
      std::optional<size_t> next =
          skip_sub_blocks(pos + 10 + colour_table_bytes(bytes[pos + 9]) + 1);
      if (!next) return std::nullopt;
      pos = *next;
    } else {
      return std::nullopt;
    }
  }
  return frames;
}

// Stores stb's RGBA rows as premultiplied blue, green, red, alpha.
void StoreFrame(const stbi_uc* rgba, int width, int height, GpImage* image) {
  GpFrame& frame = image->frames.emplace_back();
  size_t bytes = static_cast<size_t>(width) * height * 4;
  frame.owned.resize(bytes);
  frame.scan0 = frame.owned.data();
  frame.stride = int64_t{width} * 4;
  uint8_t* out = frame.owned.data();
  for (size_t i = 0; i < bytes; i += 4) {
    uint8_t alpha = rgba[i + 3];
    out[i + 0] = Premultiply(rgba[i + 2], alpha);
    out[i + 1] = Premultiply(rgba[i + 1], alpha);
    out[i + 2] = Premultiply(rgba[i + 0], alpha);
    out[i + 3] = alpha;
  }
}

}  // namespace

DecodedImage DecodeImage(const std::vector<uint8_t>& bytes) {
  if (bytes.empty() || bytes.size() > INT_MAX) return {nullptr, UnknownImageFormat};
  const auto* data = bytes.data();
  int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, components = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &components)) {
    return {nullptr, UnknownImageFormat};
  }
  int64_t frame_limit = 1;
  if (IsGif(bytes)) {
    std::optional<int64_t> frames = CountGifFrames(bytes);
    if (!frames || *frames == 0) return {nullptr, UnknownImageFormat};
    frame_limit = *frames;
  }
  if (!PixelBufferBytes(width, height, frame_limit)) return {nullptr, OutOfMemory};

  auto image = std::make_unique<GpImage>();
  image->format = PixelFormat32bppPARGB;
  if (IsGif(bytes)) {
    int* raw_delays = nullptr;
    int frames = 0;
    StbiPixels pixels(stbi_load_gif_from_memory(data, length, &raw_delays, &width, &height, &frames,
                                                &components, 4));
    StbiDelays delays(raw_delays);
    if (!pixels || frames <= 0 || frames > frame_limit) return {nullptr, UnknownImageFormat};
    size_t frame_bytes = static_cast<size_t>(width) * height * 4;
    image->animated = true;
    for (int i = 0; i < frames; ++i) {
      StoreFrame(pixels.get() + i * frame_bytes, width, height, image.get());
      // stb reports milliseconds; the property holds hundredths of a second.
      int milliseconds = delays ? delays.get()[i] : 0;
      image->delays.push_back(milliseconds > 0 ? static_cast<uint32_t>(milliseconds / 10) : 0);
    }
  } else {
    StbiPixels pixels(stbi_load_from_memory(data, length, &width, &height, &components, 4));
    if (!pixels) return {nullptr, UnknownImageFormat};
    StoreFrame(pixels.get(), width, height, image.get());
  }
  image->width = width;
  image->height = height;
  return {std::move(image), Ok};
}

}  // namespace Gdiplus
