// Image decoding: GIFs by their own decoder with every frame, other formats through stb_image.
#include "image_decoder.h"

#include <stb_image.h>

#include <climits>

#include "gif_decoder.h"
#include "pixel_store.h"

namespace Gdiplus {
namespace {

struct StbiFree {
  void operator()(void* pointer) const { stbi_image_free(pointer); }
};
using StbiPixels = std::unique_ptr<stbi_uc, StbiFree>;

// Stores stb's RGBA pixels as premultiplied blue, green, red, alpha.
void StorePremultiplied(const stbi_uc* rgba, size_t bytes, uint8_t* out) {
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
  if (IsGif(bytes)) return DecodeGif(bytes);
  if (bytes.empty() || bytes.size() > INT_MAX) return {nullptr, UnknownImageFormat};
  const auto* data = bytes.data();
  int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, components = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &components)) {
    return {nullptr, UnknownImageFormat};
  }
  std::optional<size_t> frame_bytes = PixelBufferBytes(width, height);
  if (!frame_bytes) return {nullptr, OutOfMemory};
  // While stb decodes, its rows and its work space are alive beside the image's own pixels.
  PixelBudget decoding;
  if (!decoding.Take(2 * *frame_bytes)) return {nullptr, OutOfMemory};
  PixelStore store(*frame_bytes);
  if (!store) return {nullptr, OutOfMemory};
  StbiPixels pixels(stbi_load_from_memory(data, length, &width, &height, &components, 4));
  if (!pixels) return {nullptr, UnknownImageFormat};
  StorePremultiplied(pixels.get(), *frame_bytes, store.data());

  auto image = std::make_unique<GpImage>();
  image->format = PixelFormat32bppPARGB;
  image->width = width;
  image->height = height;
  GpFrame& frame = image->frames.emplace_back();
  frame.scan0 = store.data();
  frame.stride = int64_t{width} * 4;
  image->store = std::move(store);
  return {std::move(image), Ok};
}

}  // namespace Gdiplus
