// Decoding of encoded image bytes (PNG, JPEG, BMP, GIF with all its frames, ...) into a GpImage.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "gdiplus/types.h"
#include "gp_image.h"

namespace Gdiplus {

struct DecodedImage {
  std::unique_ptr<GpImage> image;  // null on failure
  Status status = Ok;
};

// Undecodable bytes give UnknownImageFormat; an image too large to hold gives OutOfMemory.
DecodedImage DecodeImage(std::span<const uint8_t> bytes);

}  // namespace Gdiplus
