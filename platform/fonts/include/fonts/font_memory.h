// Fonts registered from bytes in memory (font files read from resources).
#pragma once

#include <cstddef>

namespace platform_fonts {

// Adds the faces of a font file held in memory to FontConfig(), for the rest of the process.
// Returns the number of faces added (for bytes added before, the faces they added then); 0 when
// the bytes hold no font.
int AddFontBytes(const void* data, size_t size);

}  // namespace platform_fonts
