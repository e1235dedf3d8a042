// The PNG of a rendering: a 32-bit DIB section's premultiplied rows encoded as 8-bit straight
// RGBA, byte for byte as stb's writer encodes them with its default settings.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace app {

// Where the encoder hands the PNG file, in one call: stb's write callback.
using PngWriteFunction = void (*)(void* context, void* data, int size);

// Encodes `height` rows of `width` premultiplied blue, green, red, alpha pixels, the top row at
// `top_row` and each next one `stride` bytes on (negative for rows that run bottom-up in
// memory), as the PNG file that stb's writer makes of them converted to straight RGBA
// (ConvertToStraightRgba) with its default filters and level, its deflate done by libdeflate.
// The file goes to `write` with `context` in one call. False when the size is refused or there
// is no memory.
bool EncodePixelsAsPng(const uint8_t* top_row, int width, int height, int64_t stride,
                       PngWriteFunction write, void* context);

// The PNG encoder's write callback: appends `size` bytes at `data` to the std::string at
// `context`.
void AppendPngChunk(void* context, void* data, int size);

// Encodes the bitmap, a 32-bit DIB section, rows top to bottom whichever way they run in memory;
// the bitmap is left as it is. False when the bitmap cannot be read or the encoder fails.
bool EncodeBitmapAsPng(HBITMAP bitmap, PngWriteFunction write, void* context);
// The same, the file into `png`.
bool EncodeBitmapAsPng(HBITMAP bitmap, std::string* png);

}  // namespace app
