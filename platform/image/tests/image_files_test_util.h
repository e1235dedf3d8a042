// Image files written for the tests and the image fuzzer's seeds: PNG and JPEG of every kind the
// decoders read, BMP, TGA and SVG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image_files {

using Bytes = std::vector<uint8_t>;

// Deterministic noise for pixel data.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  uint8_t Next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<uint8_t>(state_ >> 16);
  }

 private:
  uint32_t state_;
};

struct PngSpec {
  int color_type;  // PNG_COLOR_TYPE_...
  int depth;
  bool interlaced;
  bool transparency;  // a tRNS chunk
};
std::string Describe(const PngSpec& spec);
// A 13 x 11 PNG of noise (a size that leaves every interlace pass a partial block), with a gAMA
// chunk that decoding ignores. A tRNS chunk keys the colour of pixel 0, which recurs, or gives
// half the palette alphas.
Bytes MakePng(const PngSpec& spec);

struct JpegSpec {
  const char* name;
  int space;       // J_COLOR_SPACE of the file: JCS_YCbCr, JCS_GRAYSCALE, JCS_RGB or JCS_CMYK
  int h_sampling;  // of the first component; the others 1
  int v_sampling;
  bool progressive;
  // Progressive with one scan for each coefficient of each component (190 scans for three).
  bool scan_per_coefficient = false;
};
// A picture that looks photographed (soft gradients, hard edges, fine texture, noise) written as
// `spec` says at quality 90; CMYK with an Adobe marker, stored inverted as Adobe writes it.
Bytes MakeJpeg(const JpegSpec& spec, int width, int height);

// A bottom-up BMP of noise: 8 bits with a palette, or 24 or 32 bits a pixel.
Bytes MakeBmp(int width, int height, int bits);
// A TGA of noise: 24 or 32 bits a pixel, raw or in runs.
Bytes MakeTga(int width, int height, int bits, bool runs);
// An SVG document of that size with a gradient, a shape and a stroke.
Bytes MakeSvg(int width, int height);

// A PNG of side x side pixels whose samples are all 0, with the palette given when there is one
// (colour type 3): a picture of any size in a few kilobytes, for its zlib stream repeats the
// longest match over and over (13 bits for 258 bytes). The bytes as text, as files are written.
std::string ZeroPng(uint32_t side, uint8_t color_type, uint8_t depth, const std::string& palette);

}  // namespace image_files
