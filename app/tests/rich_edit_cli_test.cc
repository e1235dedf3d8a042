// The renderer run on rich edits: a text is drawn by the text services in its colour and
// place, and an empty box shows its tip text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/tests/skinshot_test_util.h"

namespace app {
namespace {

struct Ink {
  int count = 0;       // pixels that are not the white background
  int left = 1 << 30;  // leftmost inked column
  Image::Pixel darkest = {255, 255, 255, 255};
};

// The ink inside the band of rows [top, bottom).
Ink InkIn(const Image& image, int top, int bottom) {
  Ink ink;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Image::Pixel p = image.At(x, y);
      if (p.r == 255 && p.g == 255 && p.b == 255) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      if (p.r + p.g + p.b < ink.darkest.r + ink.darkest.g + ink.darkest.b) ink.darkest = p;
    }
  }
  return ink;
}

// The most covered pixel of thin text comes close to the text colour.
void ExpectInkColour(const Ink& ink, int r, int g, int b) {
  EXPECT_GT(ink.count, 20);
  EXPECT_NEAR(ink.darkest.r, r, 40);
  EXPECT_NEAR(ink.darkest.g, g, 40);
  EXPECT_NEAR(ink.darkest.b, b, 40);
}

TEST(RichEditCliTest, TextAndTipTextAreDrawn) {
  const RunResult run = RunSkinshot(
      "<Window size=\"240,120\"><VerticalLayout bkcolor=\"#FFFFFFFF\">"
      "<RichEdit height=\"40\" textcolor=\"#FF0000FF\" textpadding=\"30,0,0,0\" "
      "text=\"Hello there\" tipvalue=\"Type here\"/>"
      "<RichEdit height=\"40\" tipvalue=\"Type here\"/>"
      "<RichEditEx height=\"40\" textcolor=\"#FF008000\" text=\"Skia box\"/>"
      "</VerticalLayout></Window>");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.err, "");
  const Image image = DecodeBase64Png(run.out);
  ASSERT_EQ(image.width, 240);
  ASSERT_EQ(image.height, 120);

  const Ink text = InkIn(image, 0, 40);
  ExpectInkColour(text, 0, 0, 255);
  EXPECT_GE(text.left, 30);  // inside the padding
  ExpectInkColour(InkIn(image, 40, 80), 0xBA, 0xC0, 0xC5);
  ExpectInkColour(InkIn(image, 80, 120), 0, 0x80, 0);
}

}  // namespace
}  // namespace app
