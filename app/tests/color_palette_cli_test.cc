// The renderer run on a colour palette: hue across and lightness down in the palette, the
// saturation bar at the bottom, every pixel opaque.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/tests/skinshot_test_util.h"

namespace app {
namespace {

TEST(ColorPaletteCliTest, PaletteAndBarColoursAreOpaqueAtTheirPlaces) {
  const RunResult run = RunSkinshot(
      "<Window size=\"360,220\"><VerticalLayout bkcolor=\"#FFFFFFFF\">"
      "<ColorPalette/></VerticalLayout></Window>");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.err, "");
  const Image image = DecodeBase64Png(run.out);
  ASSERT_EQ(image.width, 360);
  ASSERT_EQ(image.height, 220);

  struct Case {
    int x, y;
    int r, g, b;
    int tolerance;
  };
  const Case cases[] = {
      {0, 99, 255, 0, 0, 0},         // hue 0 at half lightness
      {120, 99, 0, 255, 0, 0},       // hue 120
      {240, 99, 0, 0, 255, 1},       // hue 240
      {300, 199, 1, 0, 0, 0},        // the bottom row is black, kept as red 1
      {200, 0, 255, 255, 255, 3},    // the top row nearly white
      {100, 205, 255, 255, 255, 0},  // between palette and bar the layout shows
      {1, 215, 128, 128, 128, 3},    // the bar starts grey
      {350, 215, 0, 255, 254, 4},    // and ends at the chosen colour
  };
  for (const Case& c : cases) {
    const Image::Pixel p = image.At(c.x, c.y);
    EXPECT_LE(std::abs(p.r - c.r), c.tolerance) << c.x << "," << c.y;
    EXPECT_LE(std::abs(p.g - c.g), c.tolerance) << c.x << "," << c.y;
    EXPECT_LE(std::abs(p.b - c.b), c.tolerance) << c.x << "," << c.y;
    EXPECT_EQ(p.a, 255) << c.x << "," << c.y;
  }
  for (int y = 0; y < 220; y += 7) {
    for (int x = 0; x < 360; x += 7) ASSERT_EQ(image.At(x, y).a, 255) << x << "," << y;
  }
}

}  // namespace
}  // namespace app
