// The renderer run on a menu in markup: items with text, icon and expand arrow, a separator
// line, and sub-items that stay out of the picture.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/skinshot_test_util.h"

namespace app {
namespace {

bool IsColour(const Image::Pixel& p, int r, int g, int b) {
  return p.a == 255 && p.r == r && p.g == g && p.b == b;
}

TEST(MenuCliTest, MenuItemsSeparatorIconAndArrowAreDrawnAndSubItemsAreNot) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  WriteFile(skin + "/icon.png", SolidPng(10, 10, 255, 0, 0, 255));
  WriteFile(skin + "/arrow.png", SolidPng(8, 8, 0, 128, 0, 255));
  RunOptions options;
  options.args = {"--skin_path=" + skin};
  const RunResult run = RunSkinshot(
      "<Window size=\"200,120\"><Default name=\"ExplandIcon\" value=\"arrow.png\"/>"
      "<VerticalLayout bkcolor=\"#FFFFFFFF\">"
      "<Menu width=\"160\" itemtextcolor=\"#FF0000FF\" itemtextpadding=\"30,0,0,0\">"
      "<MenuElement text=\"Open\" icon=\"icon.png\" iconsize=\"10,10\"/>"
      "<MenuElement linetype=\"true\" linecolor=\"#FFFF0000\"/>"
      "<MenuElement text=\"More\" expland=\"true\">"
      "<MenuElement text=\"Hidden\" bkcolor=\"#FFFF00FF\" height=\"60\"/></MenuElement>"
      "</Menu></VerticalLayout></Window>",
      options);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.err, "");
  const Image image = DecodeBase64Png(run.out);
  ASSERT_EQ(image.width, 200);
  ASSERT_EQ(image.height, 120);

  // The icon, centred in the 30-pixel text padding of the first 30-pixel item.
  EXPECT_TRUE(IsColour(image.At(10, 10), 255, 0, 0));
  EXPECT_TRUE(IsColour(image.At(19, 19), 255, 0, 0));
  EXPECT_TRUE(IsColour(image.At(21, 15), 255, 255, 255));
  // The separator's line, halfway down its 6 pixels, 29 in from the left and 7 from the right
  // of the 150-pixel item.
  EXPECT_TRUE(IsColour(image.At(29, 33), 255, 0, 0));
  EXPECT_TRUE(IsColour(image.At(142, 33), 255, 0, 0));
  EXPECT_TRUE(IsColour(image.At(20, 33), 255, 255, 255));
  EXPECT_TRUE(IsColour(image.At(60, 31), 255, 255, 255));
  // The expand arrow of the third item, 20 / 3 pixels before its right end.
  EXPECT_TRUE(IsColour(image.At(136, 47), 0, 128, 0));
  EXPECT_TRUE(IsColour(image.At(143, 54), 0, 128, 0));
  EXPECT_TRUE(IsColour(image.At(145, 50), 255, 255, 255));

  int text = 0;
  int magenta = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Image::Pixel p = image.At(x, y);
      if ((y < 30 || (y >= 36 && y < 66)) && x >= 30 && x < 130 && p.b > 128 && p.r < 128) ++text;
      if (IsColour(p, 255, 0, 255)) ++magenta;
    }
  }
  EXPECT_GT(text, 20);
  // The sub-item belongs to a sub-menu window: it is neither drawn nor given room.
  EXPECT_EQ(magenta, 0);
  EXPECT_TRUE(IsColour(image.At(100, 80), 255, 255, 255));
}

}  // namespace
}  // namespace app
