// Writes the image fuzzer's seeds into a folder: PNG of every colour type, JPEG baseline,
// progressive, gray and CMYK, BMP, GIF (still and animated), TGA raw and in runs, and SVG.
// jpeglib.h needs FILE and size_t declared before it.
// clang-format off
#include <stdio.h>
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "image_files_test_util.h"
#include "uiframework/tests/gif_bytes.h"

namespace {

void Write(const std::string& path, const image_files::Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const image_files::PngSpec pngs[] = {
      {PNG_COLOR_TYPE_GRAY, 1, false, false},       {PNG_COLOR_TYPE_GRAY, 16, true, true},
      {PNG_COLOR_TYPE_RGB, 8, false, true},         {PNG_COLOR_TYPE_PALETTE, 4, false, true},
      {PNG_COLOR_TYPE_PALETTE, 8, true, false},     {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
      {PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false}, {PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
  };
  int index = 0;
  for (const image_files::PngSpec& spec : pngs) {
    Write(folder + "png" + std::to_string(index++), image_files::MakePng(spec));
  }
  const image_files::JpegSpec jpegs[] = {
      {"baseline420", JCS_YCbCr, 2, 2, false}, {"baseline444", JCS_YCbCr, 1, 1, false},
      {"progressive", JCS_YCbCr, 2, 2, true},  {"gray", JCS_GRAYSCALE, 1, 1, false},
      {"cmyk", JCS_CMYK, 1, 1, false},
  };
  for (const image_files::JpegSpec& spec : jpegs) {
    Write(folder + "jpeg_" + spec.name, image_files::MakeJpeg(spec, 24, 17));
  }
  for (int bits : {8, 24, 32}) {
    Write(folder + "bmp" + std::to_string(bits), image_files::MakeBmp(9, 6, bits));
  }
  for (bool runs : {false, true}) {
    Write(folder + (runs ? "tga_runs" : "tga"), image_files::MakeTga(9, 6, runs ? 32 : 24, runs));
  }
  const std::string gif =
      uifw::GifBytes(8, 6, {0xFF0000, 0x00FF00, 0x0000FF}, {{0, 10}, {1, 20, 2, 2, 3, 2}});
  Write(folder + "gif", image_files::Bytes(gif.begin(), gif.end()));
  Write(folder + "svg", image_files::MakeSvg(24, 16));
  return 0;
}
