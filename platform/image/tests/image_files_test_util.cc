// Image files written for the tests and the image fuzzer's seeds.
#include "image_files_test_util.h"

// jpeglib.h needs FILE and size_t declared before it.
// clang-format off
#include <stdio.h>
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace image_files {
namespace {

// The write callback MakePng gives libpng: the io pointer is its output Bytes, so each piece
// libpng emits is appended and the file grows in memory.
void AppendPng(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Draws waves of brightness with a striped disc in the middle, then adds grain, so that a JPEG
// made from it holds smooth areas, edges and noise.
Bytes NaturalRgb(int width, int height) {
  Bytes rgb(size_t{3} * width * height);
  Noise noise(3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgb[(size_t{3} * y * width) + size_t{3} * x];
      const double sky = 0.5 + 0.5 * std::sin(x * 0.05) * std::cos(y * 0.03);
      const bool object = (x - width / 2) * (x - width / 2) + (y - height / 2) * (y - height / 2) <
                          (width / 4) * (width / 4);
      // One draw from -12 to 11 for each pixel, shared by its three channels.
      const int grain = noise.Next() % 24 - 12;
      const int stripes = ((x / 3 + y / 5) % 2) * 30;
      for (int c = 0; c < 3; ++c) {
        const double base = object ? 60 + 40 * c + stripes : 255 * sky * (0.4 + 0.3 * c);
        // The clamp comes before the cast: the sky reaches from 0 to 255 in the last channel, and
        // grain past either end would wrap round.
        p[c] = static_cast<uint8_t>(std::clamp(static_cast<int>(base) + grain, 0, 255));
      }
    }
  }
  return rgb;
}

// Low byte first, as BMP and TGA headers need it: 0x1234 goes out as 34 12.
void Put16(Bytes* out, uint32_t value) {
  out->push_back(static_cast<uint8_t>(value));
  out->push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(Bytes* out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::string Describe(const PngSpec& spec) {
  return "type " + std::to_string(spec.color_type) + " depth " + std::to_string(spec.depth) +
         (spec.interlaced ? " interlaced" : "") + (spec.transparency ? " tRNS" : "");
}

// Fills a picture of fixed size with noise for any colour type and depth. The tests count on 13 x
// 11, both for the decoded width and for the budget sums.
Bytes MakePng(const PngSpec& spec) {
  constexpr int kWidth = 13;
  constexpr int kHeight = 11;
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendPng, nullptr);
  png_set_IHDR(png, info, kWidth, kHeight, spec.depth, spec.color_type,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // PngReader skips this chunk, so the gamma must leave no trace in the decoded pixels.
  png_set_gAMA(png, info, 0.7);
  const int channels = png_get_channels(png, info);
  // A full palette for the depth (16 entries at depth 4), so that whatever index the random rows
  // hold has a colour.
  const int palette_size = spec.color_type == PNG_COLOR_TYPE_PALETTE ? (1 << spec.depth) : 0;
  // Transparency is not in the seed, and its alphas are drawn after the rows, so specs that differ
  // in nothing else start from the same seed.
  Noise noise(static_cast<uint32_t>(spec.color_type * 97 + spec.depth * 7 + spec.interlaced));
  std::vector<png_color> palette(palette_size);
  for (png_color& c : palette) c = {noise.Next(), noise.Next(), noise.Next()};
  if (palette_size > 0) png_set_PLTE(png, info, palette.data(), palette_size);
  // Rounded up to whole bytes: 13 gray pixels of 1 bit take 2 bytes, 13 RGB pixels of 16 bits take
  // 78.
  const size_t row_bytes = (size_t{kWidth} * channels * spec.depth + 7) / 8;
  std::vector<Bytes> rows(kHeight, Bytes(row_bytes));
  for (Bytes& row : rows) {
    for (uint8_t& b : row) b = noise.Next();
  }
  // Pixel 0 repeated at a few places, so that a colour key has pixels to match.
  for (int y : {0, 5, 10}) std::copy(rows[0].begin(), rows[0].begin() + 1, rows[y].begin());
  // Must come before png_write_info, which writes the tRNS chunk. PNG allows no tRNS with the
  // alpha colour types, so a spec must not ask for both.
  if (spec.transparency) {
    if (palette_size > 0) {
      // Larger palettes get fewer alphas than entries, 9 for 16 colours; the entries left over are
      // opaque.
      std::vector<png_byte> alphas(palette_size / 2 + 1);
      for (png_byte& a : alphas) a = noise.Next();
      png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    } else {
      // The key is the first pixel's value, read as the rows hold it.
      const int shift = spec.depth < 8 ? 8 - spec.depth : 0;
      png_color_16 key = {};
      // Channel i of the first pixel. Two-byte samples are big-endian, and below 8 bits the first
      // pixel sits in the top bits: at depth 2 the byte 0b10110001 gives 2.
      const auto sample = [&](int i) -> png_uint_16 {
        if (spec.depth == 16)
          return static_cast<png_uint_16>(rows[0][2 * i] << 8 | rows[0][2 * i + 1]);
        return static_cast<png_uint_16>(rows[0][i] >> shift);
      };
      if (spec.color_type == PNG_COLOR_TYPE_GRAY) {
        key.gray = sample(0);
      } else {
        key.red = sample(0);
        key.green = sample(1);
        key.blue = sample(2);
      }
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  png_write_info(png, info);
  std::vector<png_bytep> pointers;
  for (Bytes& row : rows) pointers.push_back(row.data());
  // Takes all rows at once because libpng goes over them several times when the picture is
  // interlaced.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes MakeJpeg(const JpegSpec& spec, int width, int height) {
  const Bytes rgb = NaturalRgb(width, height);
  jpeg_compress_struct info = {};
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the buffer and may replace it as the file grows; pointer and size are final
  // after jpeg_finish_compress, and freeing the buffer is left to the caller.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  const int components = spec.space == JCS_GRAYSCALE ? 1 : spec.space == JCS_CMYK ? 4 : 3;
  info.input_components = components;
  // The layout of the rows handed in, not of the file: for JCS_YCbCr the rows are RGB and libjpeg
  // converts them.
  info.in_color_space = spec.space == JCS_GRAYSCALE ? JCS_GRAYSCALE
                        : spec.space == JCS_CMYK    ? JCS_CMYK
                                                    : JCS_RGB;
  // The order matters: the defaults depend on the input colour space, and setting the colour space
  // resets the sampling factors, so those are set afterwards.
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, static_cast<J_COLOR_SPACE>(spec.space));
  jpeg_set_quality(&info, 90, TRUE);
  // The other components stay at 1 x 1, so 2 x 2 here gives 4:2:0 and 2 x 1 gives 4:2:2.
  info.comp_info[0].h_samp_factor = spec.h_sampling;
  info.comp_info[0].v_samp_factor = spec.v_sampling;
  if (spec.progressive) jpeg_simple_progression(&info);
  std::vector<jpeg_scan_info> scans;
  // Replaces the progression script with one scan for all DC coefficients and one for each AC
  // coefficient of each component: 1 + 3 * 63 = 190 scans for three components. The vector is
  // declared outside this block since libjpeg reads it until compression ends.
  if (spec.scan_per_coefficient) {
    scans.push_back({components, {0, 1, 2, 3}, 0, 0, 0, 0});
    for (int c = 0; c < components; ++c) {
      for (int k = 1; k < 64; ++k) scans.push_back({1, {c}, k, k, 0, 0});
    }
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
  }
  jpeg_start_compress(&info, TRUE);
  Bytes row(size_t{4} * width);
  while (info.next_scanline < info.image_height) {
    const uint8_t* source = &rgb[size_t{3} * info.next_scanline * width];
    for (int x = 0; x < width; ++x) {
      const uint8_t* s = source + 3 * x;
      if (components == 1) {
        row[x] = s[1];
      } else if (components == 3) {
        std::copy(s, s + 3, &row[3 * x]);
      } else {
        // Adobe CMYK is stored inverted: the channels as red, green, blue, and K.
        const uint8_t k = static_cast<uint8_t>(255 - (255 - std::max({s[0], s[1], s[2]})) / 2);
        std::copy(s, s + 3, &row[4 * x]);
        // K stays between 128 and 255: a brightest channel of 55 gives 255 - 200 / 2 = 155.
        row[4 * x + 3] = k;
      }
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(buffer, buffer + size);
  free(buffer);
  return out;
}

Bytes MakeBmp(int width, int height, int bits) {
  const uint32_t palette = bits == 8 ? 256 * 4 : 0;
  // Rows are padded to 4 bytes: 7 pixels of 24 bits are 21 bytes, stored as 24. At 16 pixels there
  // is no padding, so a file cut by one byte loses pixel data.
  const uint32_t stride = (static_cast<uint32_t>(width) * bits / 8 + 3) / 4 * 4;
  const uint32_t offset = 14 + 40 + palette;
  Bytes out = {'B', 'M'};
  Put32(&out, offset + stride * height);
  Put32(&out, 0);
  Put32(&out, offset);
  Put32(&out, 40);
  Put32(&out, static_cast<uint32_t>(width));
  Put32(&out, static_cast<uint32_t>(height));
  Put16(&out, 1);
  Put16(&out, static_cast<uint32_t>(bits));
  // The last 24 of the header's 40 bytes. Zero means no compression and, for the colour count, the
  // full palette of 256.
  for (int i = 0; i < 6; ++i) Put32(&out, 0);
  Noise noise(static_cast<uint32_t>(bits));
  for (uint32_t i = 0; i < palette + stride * height; ++i) out.push_back(noise.Next());
  return out;
}

// Writes the 18-byte header and then noise, raw (type 2) or in packets (type 10).
Bytes MakeTga(int width, int height, int bits, bool runs) {
  Bytes out = {0, 0, static_cast<uint8_t>(runs ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put16(&out, static_cast<uint32_t>(width));
  Put16(&out, static_cast<uint32_t>(height));
  out.push_back(static_cast<uint8_t>(bits));
  out.push_back(bits == 32 ? 8 : 0);
  Noise noise(static_cast<uint32_t>(bits + runs));
  const int pixel_bytes = bits / 8;
  // The count is at least 1 and cut to the pixels left, so the loop ends exactly at the last
  // pixel.
  for (int pixel = 0; pixel < width * height;) {
    // Runs of 1 to 4 equal pixels, and raw packets of 1 to 3.
    const int count = std::min(width * height - pixel, 1 + noise.Next() % 3);
    const bool run = runs && noise.Next() % 2 == 0;
    // The high bit marks a run and the rest holds the count less one: a run of 3 is 0x82, a raw
    // packet of 2 is 0x01. A run is followed by a single pixel.
    if (runs) out.push_back(static_cast<uint8_t>((run ? 0x80 : 0) | (count - 1)));
    for (int i = 0; i < (run ? 1 : count) * pixel_bytes; ++i) out.push_back(noise.Next());
    pixel += count;
  }
  return out;
}

// The drawing keeps its own 100 x 100 coordinates; width and height set just the size it is scaled
// to.
Bytes MakeSvg(int width, int height) {
  const std::string w = std::to_string(width);
  const std::string h = std::to_string(height);
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
      "\" viewBox=\"0 0 100 100\"><defs><linearGradient id=\"g\"><stop offset=\"0\" "
      "stop-color=\"#f00\"/><stop offset=\"1\" stop-color=\"#00f\" stop-opacity=\"0.5\"/>"
      "</linearGradient></defs><rect width=\"100\" height=\"100\" fill=\"url(#g)\"/>"
      "<circle cx=\"50\" cy=\"50\" r=\"30\" fill=\"none\" stroke=\"#0f0\" "
      "stroke-width=\"4\"/></svg>";
  return Bytes(svg.begin(), svg.end());
}

// Writes by hand a PNG whose rows are all zero, so a huge picture costs little: 13 bits stand for
// 258 bytes. The row size allows one sample a pixel, so the colour type must be gray or palette.
std::string ZeroPng(uint32_t side, uint8_t color_type, uint8_t depth, const std::string& palette) {
  // The leading 1 is the row's filter byte, here zero too, for no filter.
  const uint64_t row = 1 + (uint64_t{side} * depth + 7) / 8;
  const uint64_t total = row * side;
  std::string deflate = "\x78\x01";
  uint32_t bits = 0;
  int count = 0;
  auto put = [&](uint32_t value, int length) {  // Huffman codes go most significant bit first
    for (int i = length - 1; i >= 0; --i) {
      bits |= ((value >> i) & 1) << count;
      if (++count == 8) {
        deflate += static_cast<char>(bits);
        bits = 0;
        count = 0;
      }
    }
  };
  put(0b110, 3);  // the final block, fixed codes (the header's bits go least significant first)
  put(0b00110000, 8);  // literal 0
  // The literal gives the matches a byte to copy from. For a total of 600, two matches reach 517
  // and 83 literals do the rest.
  uint64_t written = 1;
  for (; written + 258 <= total; written += 258)
    put(0b11000101 << 5, 13);  // length 258, distance 1
  for (; written < total; ++written) put(0b00110000, 8);
  put(0, 7);  // end of block
  if (count > 0) deflate += static_cast<char>(bits);
  // Adler-32 of zeros: the low sum stays 1, and the high sum gains 1 a byte, so it is the length
  // modulo 65521.
  const uint32_t adler = static_cast<uint32_t>(total % 65521) << 16 | 1;
  auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  deflate += be32(adler);
  // Checksums of chunks are not checked by the decoders.
  auto chunk = [&](const std::string& type, const std::string& data) {
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(0);
  };
  const std::string header = be32(side) + be32(side) + static_cast<char>(depth) +
                             static_cast<char>(color_type) + std::string(3, '\0');
  return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) +
         (palette.empty() ? "" : chunk("PLTE", palette)) + chunk("IDAT", deflate) +
         chunk("IEND", "");
}

}  // namespace image_files
