// Owners of the fontconfig objects the font code makes.
#pragma once

#include <fontconfig/fontconfig.h>

#include <memory>

namespace platform_fonts {

// Destroying drops one reference, so a PatternPtr must own the reference it holds.
struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// Also drops the set's reference to each font in it, which is why SetOf references a font before
// adding it.
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

struct ObjectSetDeleter {
  void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
};
using ObjectSetPtr = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;

// Not for sets from FcPatternGetCharSet, which stay the pattern's.
struct CharSetDeleter {
  void operator()(FcCharSet* chars) const { FcCharSetDestroy(chars); }
};
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetDeleter>;

}  // namespace platform_fonts
