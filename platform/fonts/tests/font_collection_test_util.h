// Font collections made at test time from an installed font file.
#pragma once

#include <string>

namespace platform_fonts {

// An installed OpenType font file of one face.
constexpr char kInstalledFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A collection of `faces` faces that are all the one face of `font` (an OpenType or TrueType
// file): its tables once, after a header that lists them `faces` times, and padded to the size
// the font library asks of a collection that long. Empty when `font` is no such file.
std::string FontCollection(const std::string& font, int faces);

}  // namespace platform_fonts
