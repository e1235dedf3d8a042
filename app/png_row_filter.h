// PngRowFilter: the scanlines of a PNG, made from a rendering's rows exactly as stb's writer makes
// them with its default settings.
#pragma once

#include <cstdint>
#include <vector>

namespace app {

// Rows of premultiplied blue, green, red, alpha pixels, top to bottom, become straight red,
// green, blue, alpha (ConvertToStraightRgba) and are filtered as stb's writer filters them: each
// row tries the five PNG filters (none, sub, up, average, Paeth; the first row sees a row of
// zeros above it) and keeps the first whose bytes, read as signed, have the smallest sum of
// absolute values. The work is done sixteen bytes at a time, and a row equal to the one above
// it is known at once to filter to zeros.
class PngRowFilter {
 public:
  explicit PngRowFilter(int width);
  PngRowFilter(const PngRowFilter&) = delete;
  PngRowFilter& operator=(const PngRowFilter&) = delete;
  ~PngRowFilter();

  // Writes the scanline of the next row, its filter type byte then width x 4 filtered bytes, to
  // `scanline`, which must hold zeros: bytes that filter to zero are not written.
  void FilterRow(const uint8_t* bgra, uint8_t* scanline);

 private:
  // The filter of stb's choice for `row_` below `prev_`; *zero tells whether `row_` is all zeros.
  // The row filtered by Paeth, the costliest to make again, is kept in `paeth_`.
  int ChooseFilter(bool* zero);
  void WriteFiltered(int filter, uint8_t* out) const;

  const int row_bytes_;
  // Two converted rows, each with zeros before and after it, so that the pixel left of the first
  // one reads as zeros and whole blocks can be read past the last one.
  std::vector<uint8_t> buffer_;
  uint8_t* row_;
  uint8_t* prev_;
  uint8_t* paeth_;
  bool prev_is_zero_ = true;
  // The last row taken, to know a row equal to it without converting it.
  const uint8_t* last_bgra_ = nullptr;
};

// Rewrites `width` premultiplied blue, green, red, alpha pixels at `bgra` as straight red, green,
// blue, alpha at `rgba` (which may be `bgra`): each colour becomes min(255, (c x 255 + a / 2) / a)
// for 0 < a < 255; opaque and fully transparent pixels keep their colour bytes.
void ConvertToStraightRgba(const uint8_t* bgra, int width, uint8_t* rgba);

}  // namespace app
