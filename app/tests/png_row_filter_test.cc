// Straight-alpha conversion of rendered pixels, sixteen bytes at a time and one by one.
#include "app/png_row_filter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace app {
namespace {

TEST(PngRowFilterTest, PixelsBecomeStraightRgba) {
  struct Case {
    uint8_t bgra[4];
    uint8_t rgba[4];
  };
  const Case cases[] = {
      {{0, 0, 128, 128}, {255, 0, 0, 128}},
      {{10, 20, 30, 255}, {30, 20, 10, 255}},
      // Fully transparent pixels keep their bytes.
      {{7, 8, 9, 0}, {9, 8, 7, 0}},
      {{0, 0, 1, 2}, {128, 0, 0, 2}},
      // Colour above alpha (not premultiplied as it should be) saturates.
      {{0, 0, 200, 100}, {255, 0, 0, 100}},
      {{64, 32, 16, 64}, {64, 128, 255, 64}},
  };
  // Five of each: a block of four converted together, and one more alone.
  constexpr int kWidth = 5;
  for (const Case& c : cases) {
    std::vector<uint8_t> row(kWidth * 4);
    for (int x = 0; x < kWidth; ++x) std::memcpy(row.data() + x * 4, c.bgra, 4);
    std::vector<uint8_t> converted(row.size());
    ConvertToStraightRgba(row.data(), kWidth, converted.data());
    for (int i = 0; i < kWidth * 4; ++i) {
      EXPECT_EQ(converted[i], c.rgba[i % 4])
          << int(c.bgra[0]) << "," << int(c.bgra[1]) << "," << int(c.bgra[2]) << ","
          << int(c.bgra[3]) << " byte " << i;
    }
  }
}

TEST(PngRowFilterTest, BlocksMixingOpaqueAndTranslucentPixelsConvertEachPixel) {
  const std::vector<uint8_t> row = {1, 2, 3, 255, 0, 0, 128, 128, 4, 5, 6, 0, 7, 8, 9, 255};
  std::vector<uint8_t> converted(row.size());
  ConvertToStraightRgba(row.data(), 4, converted.data());
  EXPECT_EQ(converted,
            (std::vector<uint8_t>{3, 2, 1, 255, 255, 0, 0, 128, 6, 5, 4, 0, 9, 8, 7, 255}));
}

}  // namespace
}  // namespace app
