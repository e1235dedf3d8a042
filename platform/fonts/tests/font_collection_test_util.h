// Font collections and variable fonts made at test time from an installed font file.
#pragma once

#include <string>

namespace platform_fonts {

// An installed OpenType font file of one face.
constexpr char kInstalledFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A collection of `faces` faces that are all the one face of `font` (an OpenType or TrueType
// file): its tables once, after a header that lists them `faces` times, and padded to the size
// the font library asks of a collection that long. Empty when `font` is no such file.
std::string FontCollection(const std::string& font, int faces);

// `font` (an OpenType or TrueType file of one face) made a variable font of one weight axis with
// `instances` named instances, each at the default weight: a font variations table is added, and
// nothing else. Empty when `font` is no such file.
std::string VariableFont(const std::string& font, int instances);

}  // namespace platform_fonts
