// The renderer run on the two IP-address boxes: the native-backed box draws its address as text,
// the self-painted box with all octets 0 and no octet being edited draws only its three dots.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/tests/skinshot_test_util.h"

namespace app {
namespace {

bool IsWhite(const Image::Pixel& p) { return p.r == 255 && p.g == 255 && p.b == 255; }

// Runs of inked columns within the rows [top, bottom), and the darkest ink.
struct Ink {
  std::vector<std::pair<int, int>> runs;
  Image::Pixel darkest = {255, 255, 255, 255};
};

Ink InkIn(const Image& image, int top, int bottom) {
  Ink ink;
  for (int x = 0; x < image.width; ++x) {
    bool inked = false;
    for (int y = top; y < bottom; ++y) {
      const Image::Pixel p = image.At(x, y);
      if (IsWhite(p)) continue;
      inked = true;
      if (p.r + p.g + p.b < ink.darkest.r + ink.darkest.g + ink.darkest.b) ink.darkest = p;
    }
    if (!inked) continue;
    if (!ink.runs.empty() && ink.runs.back().second == x - 1) {
      ink.runs.back().second = x;
    } else {
      ink.runs.emplace_back(x, x);
    }
  }
  return ink;
}

TEST(IPAddressCliTest, BoxesDrawTheAddressAndTheDots) {
  const RunResult run = RunSkinshot(
      "<Window size=\"208,60\"><VerticalLayout bkcolor=\"#FFFFFFFF\">"
      "<IPAddress height=\"30\" textcolor=\"#FF0000FF\" textpadding=\"4,0,0,0\"/>"
      "<IPAddressEx height=\"30\" textcolor=\"#FF008000\"/>"
      "</VerticalLayout></Window>");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.err, "");
  const Image image = DecodeBase64Png(run.out);
  ASSERT_EQ(image.width, 208);
  ASSERT_EQ(image.height, 60);

  // The address, whatever this machine's is, is at least "0.0.0.0": seven characters.
  const Ink address = InkIn(image, 0, 30);
  EXPECT_GE(address.runs.size(), 7u);
  ASSERT_FALSE(address.runs.empty());
  EXPECT_GE(address.runs.front().first, 4);
  EXPECT_NEAR(address.darkest.b, 255, 40);
  EXPECT_LT(address.darkest.r, 60);
  EXPECT_EQ(address.darkest.a, 255);

  // Three dots, one at the start of each of the last three quarters of the padded width.
  const Ink dots = InkIn(image, 30, 60);
  ASSERT_EQ(dots.runs.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const int quarter = 4 + 50 * (i + 1);
    EXPECT_GE(dots.runs[i].first, quarter) << i;
    EXPECT_LE(dots.runs[i].second, quarter + 4) << i;
  }
  // A dot is a few pixels, none fully covered: its ink leans to green.
  EXPECT_GT(dots.darkest.g, dots.darkest.r + 20);
  EXPECT_GT(dots.darkest.g, dots.darkest.b + 20);
}

}  // namespace
}  // namespace app
