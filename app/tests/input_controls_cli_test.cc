// The renderer run on the input controls: a slider's bar and thumb, a combo box's arrow cell and
// selected item, a date-time box's text and a hot-key box's text and background.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/tests/skinshot_test_util.h"

namespace app {
namespace {

struct Ink {
  int count = 0;  // pixels that are not the white background
  int left = 1 << 30;
  int right = -1;
  Image::Pixel darkest = {255, 255, 255, 255};
};

// The ink inside the rectangle [left, right) x [top, bottom).
Ink InkIn(const Image& image, int left, int top, int right, int bottom) {
  Ink ink;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const Image::Pixel p = image.At(x, y);
      if (p.r == 255 && p.g == 255 && p.b == 255) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      if (p.r + p.g + p.b < ink.darkest.r + ink.darkest.g + ink.darkest.b) ink.darkest = p;
    }
  }
  return ink;
}

void ExpectPixel(const Image& image, int x, int y, int r, int g, int b) {
  const Image::Pixel p = image.At(x, y);
  EXPECT_EQ(p.r, r) << x << "," << y;
  EXPECT_EQ(p.g, g) << x << "," << y;
  EXPECT_EQ(p.b, b) << x << "," << y;
  EXPECT_EQ(p.a, 255) << x << "," << y;
}

Image Render(const std::string& markup, const std::string& skin = "") {
  RunOptions options;
  if (!skin.empty()) options.args.push_back("--skin_path=" + skin);
  const RunResult run = RunSkinshot(markup, options);
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.err, "");
  return DecodeBase64Png(run.out);
}

TEST(InputControlsCliTest, SliderPaintsItsBarAndThumb) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  WriteFile(skin + "/thumb.png", SolidPng(10, 10, 255, 0, 0, 255));
  const Image image = Render(
      "<Window size=\"240,40\"><VerticalLayout bkcolor=\"#FFFFFFFF\">"
      "<Slider height=\"20\" value=\"50\" forecolor=\"#FF0000FF\" thumbimage=\"thumb.png\"/>"
      "<Slider height=\"20\" hor=\"false\" value=\"80\" max=\"50\" forecolor=\"#FF00FF00\"/>"
      "</VerticalLayout></Window>",
      skin);
  ASSERT_EQ(image.width, 240);
  ASSERT_EQ(image.height, 40);
  // The bar is filled to 120; the thumb covers 115..125 x 5..15.
  ExpectPixel(image, 60, 10, 0, 0, 255);
  ExpectPixel(image, 117, 2, 0, 0, 255);
  ExpectPixel(image, 180, 10, 255, 255, 255);
  ExpectPixel(image, 115, 5, 255, 0, 0);
  ExpectPixel(image, 124, 14, 255, 0, 0);
  ExpectPixel(image, 126, 10, 255, 255, 255);
  // A value past the maximum is kept at it: the vertical bar is full.
  ExpectPixel(image, 100, 21, 0, 255, 0);
  ExpectPixel(image, 100, 38, 0, 255, 0);
}

TEST(InputControlsCliTest, ComboBoxPaintsItsArrowCellAndSelectedItem) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  // Five cells of 20 x 20: red, green, blue, yellow, cyan.
  const uint8_t cells[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}};
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 100; ++x) {
      const uint8_t* c = cells[x / 20];
      rgba.insert(rgba.end(), {c[0], c[1], c[2], 255});
    }
  }
  WriteFile(skin + "/arrow.png", PngFromPixels(100, 20, rgba));
  const std::string box =
      "width=\"200\" height=\"30\" bordersize=\"1\" itemtextcolor=\"#FF000000\" "
      "arrowimage=\"file='arrow.png' source='0,0,100,20'\"";
  const Image image = Render(
      "<Window size=\"200,60\"><VerticalLayout bkcolor=\"#FFFFFFFF\">"
      "<ComboBox " +
          box +
          "><ListLabelElement text=\"Picked item\" selected=\"true\"/>"
          "</ComboBox><ComboBox " +
          box + " enabled=\"false\"/></VerticalLayout></Window>",
      skin);
  ASSERT_EQ(image.width, 200);
  // The normal cell at the right end, inside the border; the disabled box shows the fifth.
  ExpectPixel(image, 189, 15, 255, 0, 0);
  ExpectPixel(image, 179, 15, 255, 0, 0);
  ExpectPixel(image, 178, 15, 255, 255, 255);
  ExpectPixel(image, 189, 45, 0, 255, 255);
  // The selected item's text left of the arrow; none in the box without a selection.
  const Ink text = InkIn(image, 0, 1, 178, 29);
  EXPECT_GT(text.count, 20);
  EXPECT_LT(text.darkest.r + text.darkest.g + text.darkest.b, 120);
  EXPECT_EQ(InkIn(image, 0, 31, 178, 59).count, 0);
}

TEST(InputControlsCliTest, DateTimeShowsTheLocalDateAndTime) {
  const Image image = Render(
      "<Window size=\"240,60\"><VerticalLayout bkcolor=\"#FFFFFFFF\">"
      "<DateTime height=\"30\" textcolor=\"#FF0000FF\"/>"
      "<DateTime height=\"30\" textcolor=\"#FF0000FF\" showtime=\"false\"/>"
      "</VerticalLayout></Window>");
  ASSERT_EQ(image.width, 240);
  const Ink full = InkIn(image, 0, 0, 240, 30);
  EXPECT_GT(full.count, 40);
  EXPECT_LT(full.darkest.r, 60);
  EXPECT_LT(full.darkest.g, 60);
  EXPECT_GT(full.darkest.b, 180);
  // "yyyy-mm-dd hh:mm:ss" in the default font spans well over 80 pixels.
  EXPECT_GT(full.right - full.left, 80);
  // Without the time shown the text keeps the time until a picker writes it back.
  const Ink second = InkIn(image, 0, 30, 240, 60);
  EXPECT_NEAR(second.right - second.left, full.right - full.left, 2);
}

TEST(InputControlsCliTest, HotKeyShowsItsTextOnWhite) {
  const Image image = Render(
      "<Window size=\"200,60\"><VerticalLayout bkcolor=\"#FF000000\">"
      "<HotKey height=\"30\" text=\"Ctrl + K\" textcolor=\"#FF008000\"/>"
      "<HotKey height=\"30\"/></VerticalLayout></Window>");
  ASSERT_EQ(image.width, 200);
  // The boxes paint their own white background over the black layout.
  ExpectPixel(image, 150, 15, 255, 255, 255);
  ExpectPixel(image, 100, 45, 255, 255, 255);
  const Ink text = InkIn(image, 0, 0, 200, 30);
  EXPECT_GT(text.count, 20);
  EXPECT_GE(text.left, 4);  // inside the padding
  EXPECT_LT(text.darkest.r, 60);
  EXPECT_GT(text.darkest.g, 80);
  EXPECT_LT(text.darkest.b, 60);
  EXPECT_EQ(InkIn(image, 0, 30, 200, 60).count, 0);
}

}  // namespace
}  // namespace app
