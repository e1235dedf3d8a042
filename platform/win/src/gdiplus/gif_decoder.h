// Decoding of GIF files: every frame composed onto the logical screen as the animation shows it.
#pragma once

#include <cstdint>
#include <span>

#include "image_decoder.h"

namespace Gdiplus {

bool IsGif(std::span<const uint8_t> bytes);

// All frames at the screen's size, premultiplied, with their delays. A file whose block structure
// is broken, or whose first frame cannot be decoded, gives UnknownImageFormat; a later frame that
// cannot be decoded ends the animation before it. Frames that would pass the pixel budget give
// OutOfMemory before anything is decoded.
DecodedImage DecodeGif(std::span<const uint8_t> bytes);

}  // namespace Gdiplus
