// Image decoding: GIFs by their own decoder with every frame, other formats by the one image
// decoder of the program.
#include "image_decoder.h"

#include "gif_decoder.h"
#include "image/image_decoder.h"
#include "image/pixel_store.h"

namespace Gdiplus {
namespace {

// Stores straight RGBA pixels as premultiplied blue, green, red, alpha.
void StorePremultiplied(const uint8_t* rgba, size_t bytes, uint8_t* out) {
  for (size_t i = 0; i < bytes; i += 4) {
    uint8_t alpha = rgba[i + 3];
    out[i + 0] = Premultiply(rgba[i + 2], alpha);
    out[i + 1] = Premultiply(rgba[i + 1], alpha);
    out[i + 2] = Premultiply(rgba[i + 0], alpha);
    out[i + 3] = alpha;
  }
}

}  // namespace

DecodedImage DecodeImage(std::span<const uint8_t> bytes) {
  if (IsGif(bytes)) return DecodeGif(bytes);
  // The image's own pixels are made while the decoded ones are alive.
  platform_image::DecodedImage decoded = platform_image::DecodeImage(bytes.data(), bytes.size(), 1);
  if (decoded.status == platform_image::DecodeStatus::kOverBudget) return {nullptr, OutOfMemory};
  if (decoded.status != platform_image::DecodeStatus::kOk) return {nullptr, UnknownImageFormat};
  const size_t frame_bytes = size_t{4} * decoded.width * decoded.height;
  platform_image::PixelStore store(decoded.budget.Split(frame_bytes), frame_bytes);
  if (!store) return {nullptr, OutOfMemory};
  StorePremultiplied(decoded.pixels.get(), frame_bytes, store.data());

  auto image = std::make_unique<GpImage>();
  image->format = PixelFormat32bppPARGB;
  image->width = decoded.width;
  image->height = decoded.height;
  GpFrame& frame = image->frames.emplace_back();
  frame.scan0 = store.data();
  frame.stride = int64_t{decoded.width} * 4;
  image->store = std::move(store);
  return {std::move(image), Ok};
}

}  // namespace Gdiplus
