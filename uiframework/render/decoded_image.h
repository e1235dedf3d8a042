// Building the framework's premultiplied top-down DIB from decoded red, green, blue, alpha rows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

namespace uifw {

struct ImageEntry;

// Images larger than this on a side, or in bytes, are refused like missing ones.
constexpr int64_t kMaxImageSide = 32767;
constexpr int64_t kMaxImageBytes = int64_t{1} << 30;

bool IsAllowedImageSize(int64_t width, int64_t height);
// A DIB of the pixels, premultiplied; a pixel equal to `mask` (as 0xAARRGGBB after
// premultiplying) becomes transparent. Null when the size is refused or the DIB cannot be made.
std::unique_ptr<ImageEntry> MakeImageEntry(const BYTE* rgba, int width, int height, DWORD mask);

}  // namespace uifw
