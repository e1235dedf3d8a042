// Tests of DecodeImage: PNG, BMP, GIF and TGA pixels exactly as stb_image gives them, JPEG pixels
// within the decoders' rounding of them, formats that are never tried, and the pixel budget.
#include "image/image_decoder.h"

// jpeglib.h needs FILE and size_t declared before it.
// clang-format off
#include <stdio.h>
#include <jpeglib.h>
// clang-format on
#include <gtest/gtest.h>
#include <png.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "image_files_test_util.h"

namespace platform_image {

// Failures name the status rather than print its bytes.
void PrintTo(DecodeStatus status, std::ostream* out) {
  static const char* const kNames[] = {"kOk", "kUndecodable", "kOverBudget"};
  *out << kNames[static_cast<int>(status)];
}

namespace {

using image_files::Bytes;
using image_files::JpegSpec;
using image_files::PngSpec;

struct StbImage {
  int width = 0;
  int height = 0;
  Bytes rgba;
};

StbImage DecodeWithStb(const Bytes& file) {
  StbImage image;
  int components = 0;
  stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &image.width,
                                          &image.height, &components, 4);
  if (pixels == nullptr) return image;
  image.rgba.assign(pixels, pixels + size_t{4} * image.width * image.height);
  stbi_image_free(pixels);
  return image;
}

Bytes Pixels(const DecodedImage& image) {
  return Bytes(image.pixels.get(), image.pixels.get() + size_t{4} * image.width * image.height);
}

TEST(ImageDecoderTest, PngPixelsAreStbImagePixels) {
  const struct {
    int color_type;
    std::vector<int> depths;
    bool keyed;  // may carry a tRNS chunk
  } kinds[] = {
      {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, true}, {PNG_COLOR_TYPE_RGB, {8, 16}, true},
      {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, true},  {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}, false},
      {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}, false},
  };
  int compared = 0;
  for (const auto& kind : kinds) {
    for (int depth : kind.depths) {
      for (bool interlaced : {false, true}) {
        for (bool transparency : {false, true}) {
          if (transparency && !kind.keyed) continue;
          const PngSpec spec{kind.color_type, depth, interlaced, transparency};
          const Bytes file = image_files::MakePng(spec);
          const StbImage expected = DecodeWithStb(file);
          ASSERT_EQ(expected.width, 13) << image_files::Describe(spec);
          const DecodedImage decoded = DecodeImage(file.data(), file.size(), 0);
          ASSERT_EQ(decoded.status, DecodeStatus::kOk) << image_files::Describe(spec);
          ASSERT_EQ(decoded.width, expected.width) << image_files::Describe(spec);
          ASSERT_EQ(decoded.height, expected.height) << image_files::Describe(spec);
          EXPECT_EQ(Pixels(decoded), expected.rgba) << image_files::Describe(spec);
          ++compared;
        }
      }
    }
  }
  EXPECT_EQ(compared, 52);
}

// libjpeg and stb_image differ only in their rounding (inverse transform, upsampling, colour
// conversion): every channel stays within 4 steps of stb_image's, a quarter step on average.
TEST(ImageDecoderTest, JpegPixelsStayWithinRoundingOfStbImage) {
  const JpegSpec specs[] = {
      {"baseline 4:2:0", JCS_YCbCr, 2, 2, false}, {"baseline 4:4:4", JCS_YCbCr, 1, 1, false},
      {"baseline 4:2:2", JCS_YCbCr, 2, 1, false}, {"progressive 4:2:0", JCS_YCbCr, 2, 2, true},
      {"gray", JCS_GRAYSCALE, 1, 1, false},       {"Adobe RGB", JCS_RGB, 1, 1, false},
      {"Adobe CMYK", JCS_CMYK, 1, 1, false},
  };
  for (const JpegSpec& spec : specs) {
    const Bytes file = image_files::MakeJpeg(spec, 301, 199);
    const StbImage expected = DecodeWithStb(file);
    ASSERT_EQ(expected.width, 301) << spec.name;
    const DecodedImage decoded = DecodeImage(file.data(), file.size(), 0);
    ASSERT_EQ(decoded.status, DecodeStatus::kOk) << spec.name;
    ASSERT_EQ(decoded.height, 199) << spec.name;
    const Bytes actual = Pixels(decoded);
    int max_difference = 0;
    double total = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
      if (i % 4 == 3) {
        ASSERT_EQ(actual[i], 255) << spec.name;
        continue;
      }
      const int difference = std::abs(actual[i] - expected.rgba[i]);
      max_difference = std::max(max_difference, difference);
      total += difference;
    }
    const double mean = total / (actual.size() / 4 * 3);
    std::printf("%-18s max %2d  mean %.3f\n", spec.name, max_difference, mean);
    EXPECT_LE(max_difference, 4) << spec.name;
    EXPECT_LE(mean, 0.25) << spec.name;
  }
}

// A GIF of one red and one blue pixel at the top left of a screen of `width` x `height`.
Bytes TwoPixelGif(uint16_t width, uint16_t height) {
  const char gif[] =
      "GIF89a\x02\0\x01\0\x80\0\0\xFF\0\0\0\0\xFF,\0\0\0\0\x02\0\x01\0\0"
      "\x02\x02\x44\x0A\0;";
  Bytes file(gif, gif + sizeof(gif) - 1);
  file[6] = static_cast<uint8_t>(width);
  file[7] = static_cast<uint8_t>(width >> 8);
  file[8] = static_cast<uint8_t>(height);
  file[9] = static_cast<uint8_t>(height >> 8);
  return file;
}

// BMP, GIF and TGA go through stb_image as before.
TEST(ImageDecoderTest, BmpGifAndTgaPixelsAreStbImagePixels) {
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"bmp 8", image_files::MakeBmp(7, 5, 8)},
      {"bmp 24", image_files::MakeBmp(7, 5, 24)},
      {"bmp 32", image_files::MakeBmp(7, 5, 32)},
      {"tga 24", image_files::MakeTga(7, 5, 24, false)},
      {"tga 32 runs", image_files::MakeTga(7, 5, 32, true)},
      {"gif", TwoPixelGif(2, 1)},
  };
  for (const auto& c : cases) {
    const StbImage expected = DecodeWithStb(c.file);
    ASSERT_GT(expected.width, 0) << c.name;
    const DecodedImage decoded = DecodeImage(c.file.data(), c.file.size(), 0);
    ASSERT_EQ(decoded.status, DecodeStatus::kOk) << c.name;
    EXPECT_EQ(decoded.width, expected.width) << c.name;
    EXPECT_EQ(Pixels(decoded), expected.rgba) << c.name;
  }
}

Bytes WithSize(Bytes file, size_t width_at, size_t height_at, int bytes, uint32_t side) {
  for (int i = 0; i < bytes; ++i) {
    file[width_at + i] = static_cast<uint8_t>(side >> (8 * i));
    file[height_at + i] = static_cast<uint8_t>(side >> (8 * i));
  }
  return file;
}

// Only the five formats are read, whatever the file is named; a BMP or TGA that declares more
// pixels than it holds is refused unread, as is a file that is nothing at all.
TEST(ImageDecoderTest, OtherFormatsAndShortFilesAreUndecodable) {
  // A Radiance picture whose first run has length 0 (stb_image's reader loops on it for ever).
  const char hdr[] = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 8\n\x02\x02\0\x08\0";
  const char ppm[] = "P6\n2 2\n255\n000000000000";
  const char psd[] = "8BPS\0\x01\0\0\0\0\0\0\0\x03\0\0\0\x02\0\0\0\x02\0\x08\0\x03";
  Bytes short_bmp = image_files::MakeBmp(16, 16, 24);
  short_bmp.pop_back();
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"radiance", Bytes(hdr, hdr + sizeof(hdr) - 1)},
      {"ppm", Bytes(ppm, ppm + sizeof(ppm) - 1)},
      {"psd", Bytes(psd, psd + sizeof(psd) - 1)},
      {"bmp one byte short", short_bmp},
      {"bmp 16384 a side in 54 bytes", WithSize(image_files::MakeBmp(1, 1, 24), 18, 22, 4, 16384)},
      {"tga 16384 a side in 23 bytes",
       WithSize(Bytes(image_files::MakeTga(1, 1, 24, false)), 12, 14, 2, 16384)},
      {"tga runs 4096 a side", WithSize(image_files::MakeTga(2, 2, 24, true), 12, 14, 2, 4096)},
      {"junk", Bytes{1, 2, 3, 4, 5}},
      {"nothing", Bytes{}},
  };
  for (const auto& c : cases) {
    const DecodedImage decoded = DecodeImage(c.file.data(), c.file.size(), 0);
    EXPECT_EQ(decoded.status, DecodeStatus::kUndecodable) << c.name;
    EXPECT_FALSE(decoded.pixels) << c.name;
  }
}

// A JPEG whose Huffman table counts pass 256 codes is refused, not read past its tables.
TEST(ImageDecoderTest, JpegWithTooManyHuffmanCodesIsUndecodable) {
  Bytes file = image_files::MakeJpeg({"baseline", JCS_YCbCr, 2, 2, false}, 16, 16);
  const uint8_t marker[] = {0xFF, 0xC4};
  const auto table = std::search(file.begin(), file.end(), std::begin(marker), std::end(marker));
  ASSERT_NE(table, file.end());
  std::fill(table + 5, table + 21, uint8_t{255});
  EXPECT_EQ(DecodeImage(file.data(), file.size(), 0).status, DecodeStatus::kUndecodable);
}

// Every scan of a progressive picture passes over all its coefficients: a picture of more scans
// than encoders write is refused rather than decoded over and over.
TEST(ImageDecoderTest, JpegOfTooManyScansIsUndecodable) {
  JpegSpec spec{"many scans", JCS_YCbCr, 1, 1, true};
  spec.scan_per_coefficient = true;
  const Bytes file = image_files::MakeJpeg(spec, 64, 64);
  ASSERT_GT(DecodeWithStb(file).width, 0);
  EXPECT_EQ(DecodeImage(file.data(), file.size(), 0).status, DecodeStatus::kUndecodable);
}

// The PNG with its header declaring side x side (its checksum is not checked).
Bytes PngOfSide(uint32_t side) {
  Bytes file = image_files::MakePng({PNG_COLOR_TYPE_RGB, 8, false, false});
  for (int i = 0; i < 4; ++i) {
    file[16 + i] = file[20 + i] = static_cast<uint8_t>(side >> (24 - 8 * i));
  }
  return file;
}

// The declared size is checked before anything is decoded, with the caller's copies counted, and
// the budget is given back when the image goes.
TEST(ImageDecoderTest, DeclaredSizeIsCheckedAgainstTheBudgetFirst) {
  const size_t before = PixelBudget::InUse();
  // 16384 x 16384 of 4 bytes is 1 GiB; 4096 x 4096 is 64 MiB, which fits twice but not five times.
  const Bytes huge = PngOfSide(16384);
  const Bytes big = PngOfSide(4096);
  EXPECT_EQ(DecodeImage(huge.data(), huge.size(), 0).status, DecodeStatus::kOverBudget);
  EXPECT_EQ(DecodeImage(big.data(), big.size(), 4).status, DecodeStatus::kOverBudget);
  EXPECT_EQ(PixelBudget::InUse(), before);

  const Bytes small = image_files::MakePng({PNG_COLOR_TYPE_RGB, 8, false, false});
  {
    DecodedImage decoded = DecodeImage(small.data(), small.size(), 2);
    ASSERT_EQ(decoded.status, DecodeStatus::kOk);
    EXPECT_EQ(decoded.budget.bytes(), size_t{3} * 13 * 11 * 4);
    EXPECT_EQ(PixelBudget::InUse(), before + 3 * 13 * 11 * 4);
    PixelBudget copy = decoded.budget.Split(13 * 11 * 4);
    decoded = {};
    EXPECT_EQ(PixelBudget::InUse(), before + 13 * 11 * 4);
  }
  EXPECT_EQ(PixelBudget::InUse(), before);
}

// A 24-bit TGA of `width` x `height` grey pixels in runs of 128: half a megabyte for 16 million.
Bytes TgaOfRuns(int width, int height) {
  Bytes file = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int side : {width, height}) {
    file.push_back(static_cast<uint8_t>(side));
    file.push_back(static_cast<uint8_t>(side >> 8));
  }
  file.push_back(24);
  file.push_back(0);
  for (int64_t left = int64_t{width} * height; left > 0; left -= 128) {
    file.push_back(static_cast<uint8_t>(0x80 | (std::min<int64_t>(left, 128) - 1)));
    file.insert(file.end(), {0x80, 0x80, 0x80});
  }
  return file;
}

// A progressive JPEG of 16 x 16 pixels whose frame header declares `side` x `side`: its
// coefficients are kept for the whole declared picture, and its missing rows decode grey.
Bytes ProgressiveJpegOfSide(uint16_t side) {
  Bytes file = image_files::MakeJpeg({"progressive 4:4:4", JCS_YCbCr, 1, 1, true}, 16, 16);
  const uint8_t marker[] = {0xFF, 0xC2};
  const auto frame = std::search(file.begin(), file.end(), std::begin(marker), std::end(marker));
  EXPECT_NE(frame, file.end());
  if (frame == file.end()) return file;
  // Length (2 bytes) and precision (1), then the height and the width, big-endian.
  for (int at : {5, 7}) {
    frame[at] = static_cast<uint8_t>(side >> 8);
    frame[at + 1] = static_cast<uint8_t>(side);
  }
  return file;
}

// What a decoder holds beside its output while it decodes counts too: each of these pictures
// decodes with one caller copy, and three pictures would fit the budget, but its work space
// makes two copies too many.
TEST(ImageDecoderTest, WorkSpaceOfTheDecoderCountsAgainstTheBudget) {
  const struct {
    const char* name;
    Bytes file;
    int width;
    int height;
  } cases[] = {
      {"gif (screen, background and a byte a pixel)", TwoPixelGif(4096, 4096), 4096, 4096},
      {"tga (its own pixels)", TgaOfRuns(4096, 4097), 4096, 4097},
      {"progressive jpeg (its coefficients)", ProgressiveJpegOfSide(4096), 4096, 4096},
  };
  const size_t before = PixelBudget::InUse();
  for (const auto& c : cases) {
    const size_t picture = size_t{4} * c.width * c.height;
    ASSERT_LE(3 * picture, PixelBudget::kMaxBytes) << c.name;
    {
      const DecodedImage decoded = DecodeImage(c.file.data(), c.file.size(), 1);
      ASSERT_EQ(decoded.status, DecodeStatus::kOk) << c.name;
      EXPECT_EQ(decoded.width, c.width) << c.name;
      EXPECT_EQ(decoded.height, c.height) << c.name;
      // The work space is given back once the decoder is done.
      EXPECT_EQ(PixelBudget::InUse(), before + 2 * picture) << c.name;
    }
    EXPECT_EQ(DecodeImage(c.file.data(), c.file.size(), 2).status, DecodeStatus::kOverBudget)
        << c.name;
    EXPECT_EQ(PixelBudget::InUse(), before) << c.name;
  }
}

// The first bytes of a file tell what decoding the whole would: a picture that fits, one past the
// budget, no picture (a BMP also when the file is shorter than its pixels), or, for a PNG or JPEG
// cut before its size, nothing yet. The budget is only looked at.
TEST(ImageDecoderTest, HeaderChecksJudgeTheFirstBytesAsDecodingWould) {
  const Bytes png = image_files::MakePng({PNG_COLOR_TYPE_RGB, 8, false, false});
  const Bytes jpeg = image_files::MakeJpeg({"baseline", JCS_YCbCr, 2, 2, false}, 16, 16);
  const Bytes bmp = image_files::MakeBmp(16, 16, 24);
  const Bytes huge = PngOfSide(16384);
  const Bytes big = PngOfSide(4096);
  const Bytes letters(1024, 'x');
  const struct {
    const char* name;
    const Bytes& file;
    size_t head;
    uint64_t file_size;
    int caller_copies;
    HeaderStatus expected;
  } cases[] = {
      {"png", png, png.size(), png.size(), 1, HeaderStatus::kFits},
      {"png start of a larger file", png, 64, 1 << 20, 1, HeaderStatus::kFits},
      {"png cut in its header", png, 20, 1 << 20, 1, HeaderStatus::kUnknown},
      {"png cut, the whole file", png, 20, 20, 1, HeaderStatus::kUndecodable},
      {"jpeg cut in its header", jpeg, 4, 1 << 20, 1, HeaderStatus::kUnknown},
      {"jpeg", jpeg, jpeg.size(), jpeg.size(), 1, HeaderStatus::kFits},
      {"png of 16384 a side", huge, 64, 1 << 20, 0, HeaderStatus::kOverBudget},
      {"png of 4096 a side, four copies", big, 64, 1 << 20, 4, HeaderStatus::kOverBudget},
      {"png of 4096 a side, one copy", big, 64, 1 << 20, 1, HeaderStatus::kFits},
      {"bmp start of a large enough file", bmp, 64, bmp.size(), 1, HeaderStatus::kFits},
      {"bmp of a shorter file", bmp, 64, bmp.size() - 1, 1, HeaderStatus::kUndecodable},
      {"no format", letters, 1024, 1 << 20, 1, HeaderStatus::kUndecodable},
  };
  const size_t before = PixelBudget::InUse();
  for (const auto& c : cases) {
    EXPECT_EQ(CheckImageHeader(c.file.data(), c.head, c.file_size, c.caller_copies), c.expected)
        << c.name;
  }
  EXPECT_EQ(PixelBudget::InUse(), before);
}

TEST(ImageDecoderTest, PictureBytesRefuseEmptyAndOverBudgetSizes) {
  const struct {
    int64_t width;
    int64_t height;
    bool fits;
  } cases[] = {{1, 1, true},      {8192, 8192, true}, {8192, 8193, false},
               {0, 5, false},     {-1, 10, false},    {32767, 2048, true},
               {32768, 1, false}, {1, 32768, false},  {int64_t{1} << 40, 1, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(PictureBytes(c.width, c.height).has_value(), c.fits) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace platform_image
