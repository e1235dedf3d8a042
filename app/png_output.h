// The PNG of a rendering: a 32-bit top-down DIB section turned into straight RGBA and encoded.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace app {

// Rewrites rows of premultiplied blue, green, red, alpha pixels as straight red, green, blue,
// alpha: each colour becomes min(255, (c x 255 + a / 2) / a) for 0 < a < 255; opaque and fully
// transparent pixels keep their colour bytes.
void ConvertToStraightRgba(uint8_t* pixels, int width, int height, int64_t stride);

// The PNG encoder's write callback: appends `size` bytes at `data` to the std::string at
// `context`.
void AppendPngChunk(void* context, void* data, int size);

// Encodes the bitmap, a 32-bit DIB section, as an 8-bit RGBA PNG into `png`, converting its
// pixels in place. False when the bitmap cannot be read or the encoder fails or yields nothing.
bool EncodeBitmapAsPng(HBITMAP bitmap, std::string* png);

}  // namespace app
