// Fonts registered from bytes in memory (font files read from resources).
#pragma once

#include <cstddef>
#include <span>

namespace platform_fonts {

// Adds the faces of a font file held in memory to FontConfig(), for the rest of the process.
// Returns the number of faces added (for bytes added before, the faces they added then); 0 when
// the bytes hold no font.
int AddFontBytes(const void* data, size_t size);

// The first faces of a font file that bring at most `room` faces as FontConfig counts them: a
// face, and each named instance of a variable face besides.
struct LeadingFaces {
  // How many of the file's faces, from its first, fit.
  int file_faces = 0;
  // The faces FontConfig makes of them.
  int faces = 0;
  // Whether they are all the file holds (so for bytes that hold no font).
  bool whole = false;
};

// Read by FreeType from the file's headers, face by face, and no further than the first face
// that does not fit: a collection of many faces costs as much as `room` of them.
LeadingFaces FitFontFaces(const void* data, size_t size, int room);

// Makes the collection in `bytes` declare only its first `faces` faces, so that the rest are
// never enumerated. False, with the bytes unchanged, when they hold no collection of more.
bool KeepLeadingFaces(std::span<unsigned char> bytes, int faces);

}  // namespace platform_fonts
