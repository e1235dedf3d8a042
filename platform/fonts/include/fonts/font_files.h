// Font files mapped into memory once for the process and shared by everything that reads them.
#pragma once

#include <span>
#include <string>

namespace platform_fonts {

// The bytes of the font file at `path`, mapped on first use and kept for the life of the process:
// the metrics reader, HarfBuzz and FreeType (Pango's faces and the Skia stand-in's) all read this
// one mapping, so each file is opened once. A file replaced at the same path is mapped anew.
// Empty when the file cannot be read. Thread-safe.
std::span<const unsigned char> FontFileBytes(const std::string& path);

}  // namespace platform_fonts
