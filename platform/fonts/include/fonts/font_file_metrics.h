// The vertical and width metrics a font file declares for one of its faces, in design units.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform_fonts {

struct FontFileMetrics {
  // The OS/2 table's fields that metrics use.
  struct Os2 {
    uint16_t version = 0;
    uint16_t win_ascent = 0;
    uint16_t win_descent = 0;
    int16_t average_width = 0;
    // Where the design puts the top of its glyphs (a CJK face's ideographic em box).
    int16_t typo_ascender = 0;
    uint16_t first_char = 0;
    uint16_t last_char = 0;
    // Present from version 2 on; 0 before.
    uint16_t default_char = 0;
    uint16_t break_char = 0;

    bool operator==(const Os2&) const = default;
  };

  uint16_t units_per_em = 0;
  bool fixed_pitch = false;
  // From the hhea table when the face has one, else FreeType's values for the face; the
  // descender is negative below the baseline.
  int16_t ascender = 0;
  int16_t descender = 0;
  int16_t line_gap = 0;
  uint16_t max_advance = 0;
  std::optional<Os2> os2;

  bool operator==(const FontFileMetrics&) const = default;
};

// The metrics of face `index` of the font file at `path`, read once per face for the process:
// straight from the tables of an OpenType or TrueType file (opening a large face with FreeType
// costs milliseconds), through FreeType for other formats. Nothing when the face cannot be read.
// Thread-safe.
std::optional<FontFileMetrics> ReadFontFileMetrics(const std::string& path, int index);

// The table reader on its own: nothing when the file is not a plain OpenType or TrueType file
// (or collection) or its tables are not as FreeType would accept them.
std::optional<FontFileMetrics> ReadSfntMetrics(const std::string& path, int index);

// The same metrics as FreeType reports them after opening the face.
std::optional<FontFileMetrics> ReadFreeTypeMetrics(const std::string& path, int index);

}  // namespace platform_fonts
