// The renderer run on an extended list: header captions with their check box and separator
// images, and rows with their backgrounds and check boxes.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/skinshot_test_util.h"

namespace app {
namespace {

// The colour at a point, as "r,g,b,a" so that a failure shows all four.
std::string ColorAt(const Image& image, int x, int y) {
  const Image::Pixel p = image.At(x, y);
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," +
         std::to_string(p.a);
}

TEST(ListExCliTest, HeaderAndRowsPaintTheirCheckBoxesAndImages) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  WriteFile(skin + "/box.png", SolidPng(16, 16, 255, 0, 0, 255));
  WriteFile(skin + "/rowbox.png", SolidPng(12, 12, 255, 0, 255, 255));
  WriteFile(skin + "/sep.png", SolidPng(4, 30, 0, 0, 0, 255));
  WriteFile(skin + "/head.png", SolidPng(10, 10, 0, 255, 255, 255));
  RunOptions options;
  options.args.push_back("--skin_path=" + skin);
  const RunResult run = RunSkinshot(
      "<Window size=\"320,100\"><VerticalLayout bkcolor=\"#FFFFFFFF\">"
      "<ListEx itembkcolor=\"#FF00FF00\">"
      "<ListHeader height=\"30\" bkcolor=\"#FF0000FF\">"
      "<ListContainerHeaderItem width=\"150\" text=\"WWWW\" align=\"left\" "
      "textcolor=\"#FFFFFF00\" checkable=\"true\" checkboxwidth=\"16\" checkboxheight=\"16\" "
      "checkboxnormalimage=\"box.png\" sepimage=\"sep.png\"/>"
      "<ListContainerHeaderItem width=\"150\" normalimage=\"head.png\"/>"
      "</ListHeader>"
      "<ListTextExtElement height=\"30\" checkboxwidth=\"12\" checkboxheight=\"12\" "
      "checkboxnormalimage=\"rowbox.png\"/>"
      "<ListTextExtElement height=\"30\" checkboxwidth=\"12\" checkboxheight=\"12\" "
      "checkboxnormalimage=\"rowbox.png\" enabled=\"false\"/>"
      "</ListEx></VerticalLayout></Window>",
      options);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.err, "");
  const Image image = DecodeBase64Png(run.out);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 100);

  // Header: the box at (6, 7)-(22, 23), the separator in the column's last 4 pixels, the
  // header's own colour between them, the second caption's image over its whole width.
  EXPECT_EQ(ColorAt(image, 6, 7), "255,0,0,255");
  EXPECT_EQ(ColorAt(image, 21, 22), "255,0,0,255");
  EXPECT_EQ(ColorAt(image, 14, 5), "0,0,255,255");
  EXPECT_EQ(ColorAt(image, 14, 24), "0,0,255,255");
  EXPECT_EQ(ColorAt(image, 5, 15), "0,0,255,255");
  EXPECT_EQ(ColorAt(image, 146, 15), "0,0,0,255");
  EXPECT_EQ(ColorAt(image, 149, 29), "0,0,0,255");
  EXPECT_EQ(ColorAt(image, 145, 15), "0,0,255,255");
  EXPECT_EQ(ColorAt(image, 200, 15), "0,255,255,255");
  // The caption starts after the padding and the box's width.
  int caption_left = -1;
  for (int x = 0; x < 140 && caption_left < 0; ++x) {
    for (int y = 0; y < 30; ++y) {
      const Image::Pixel p = image.At(x, y);
      if (p.r > 128 && p.g > 128 && p.b < 128) {
        caption_left = x;
        break;
      }
    }
  }
  EXPECT_GE(caption_left, 2 + 16);
  EXPECT_LT(caption_left, 40);

  // Rows: the item colour, and the row's box only in a checkable column; the first column is
  // checkable, so both rows draw their 12 pixel box at (6, top + 9).
  EXPECT_EQ(ColorAt(image, 100, 45), "0,255,0,255");
  EXPECT_EQ(ColorAt(image, 6, 39), "255,0,255,255");
  EXPECT_EQ(ColorAt(image, 17, 50), "255,0,255,255");
  EXPECT_EQ(ColorAt(image, 18, 45), "0,255,0,255");
  EXPECT_EQ(ColorAt(image, 6, 69), "255,0,255,255");
  EXPECT_EQ(ColorAt(image, 100, 75), "255,255,255,255");  // a disabled row's background
  // Below the rows the list shows the layout's white.
  EXPECT_EQ(ColorAt(image, 100, 95), "255,255,255,255");
}

}  // namespace
}  // namespace app
