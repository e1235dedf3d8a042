// The renderer run on the animated controls: each is drawn in its first state, as no timer ever
// ticks: the sliding tab layout, the fade button and the animated GIF.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/skinshot_test_util.h"
#include "uiframework/tests/gif_bytes.h"

namespace app {
namespace {

// Renders with the resource folder `skin`, expecting success and a quiet standard error.
Image RenderWithSkin(const std::string& input, const std::string& skin,
                     const std::string& button_state = "") {
  RunOptions options;
  options.args = {"--skin_path=" + skin};
  if (!button_state.empty()) options.args.push_back("--button_state=" + button_state);
  const RunResult run = RunSkinshot(input, options);
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.err, "");
  return DecodeBase64Png(run.out);
}

void ExpectRgb(const Image& image, int x, int y, int r, int g, int b) {
  const Image::Pixel p = image.At(x, y);
  EXPECT_NEAR(p.r, r, 2) << "at " << x << "," << y;
  EXPECT_NEAR(p.g, g, 2) << "at " << x << "," << y;
  EXPECT_NEAR(p.b, b, 2) << "at " << x << "," << y;
  EXPECT_EQ(p.a, 255) << "at " << x << "," << y;
}

TEST(AnimatedControlsCliTest, AnimationTabLayoutShowsItsPageAndHidesASlidingOne) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  const Image image = RenderWithSkin(
      "<Window size=\"200,50\"><HorizontalLayout bkcolor=\"#FFFFFFFF\">"
      "<AnimationTabLayout width=\"100\">"
      "<Control bkcolor=\"#FFFF0000\"/><Control bkcolor=\"#FF0000FF\"/></AnimationTabLayout>"
      // Selecting the second page starts a slide whose page shows only at its first tick.
      "<AnimationTabLayout width=\"100\" selectedid=\"1\">"
      "<Control bkcolor=\"#FFFF0000\"/><Control bkcolor=\"#FF0000FF\"/></AnimationTabLayout>"
      "</HorizontalLayout></Window>",
      skin);
  ASSERT_EQ(image.width, 200);
  ExpectRgb(image, 50, 25, 255, 0, 0);
  ExpectRgb(image, 150, 25, 255, 255, 255);
}

TEST(AnimatedControlsCliTest, FadeButtonDrawsItsNormalImageWhateverTheHotState) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  WriteFile(skin + "/red.png", SolidPng(4, 4, 255, 0, 0, 255));
  WriteFile(skin + "/blue.png", SolidPng(4, 4, 0, 0, 255, 255));
  WriteFile(skin + "/green.png", SolidPng(4, 4, 0, 255, 0, 255));
  const std::string input =
      "<Window size=\"100,40\"><HorizontalLayout bkcolor=\"#FFFFFFFF\">"
      "<FadeButton width=\"50\" normalimage=\"red.png\" hotimage=\"blue.png\" "
      "pushedimage=\"green.png\"/><FadeButton width=\"50\" hotimage=\"blue.png\"/>"
      "</HorizontalLayout></Window>";
  struct Case {
    const char* state;
    int r, g, b;
  } cases[] = {{"", 255, 0, 0}, {"hover", 255, 0, 0}, {"push", 0, 255, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    const Image image = RenderWithSkin(input, skin, c.state);
    ASSERT_EQ(image.width, 100);
    ExpectRgb(image, 25, 20, c.r, c.g, c.b);
    // Without a normal image the hot one is never drawn.
    ExpectRgb(image, 75, 20, 255, 255, 255);
  }
}

TEST(AnimatedControlsCliTest, GifAnimDrawsItsFirstFrameAndBrokenGifsNothing) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  WriteFile(skin + "/anim.gif", uifw::GifBytes(20, 10, {0xFF0000, 0x00FF00}, {{0, 10}, {1, 10}}));
  WriteFile(skin + "/broken.gif", uifw::GifBytes(20, 10, {0xFF0000}, {}));
  const Image image = RenderWithSkin(
      "<Window size=\"150,40\"><HorizontalLayout bkcolor=\"#FFFFFFFF\">"
      "<GifAnim width=\"50\" bkimage=\"anim.gif\"/>"
      "<GifAnim autosize=\"true\" bkimage=\"anim.gif\" bkcolor=\"#FF0000FF\"/>"
      "<GifAnim width=\"50\" bkimage=\"broken.gif\" bkcolor=\"#FF0000FF\"/>"
      "</HorizontalLayout></Window>",
      skin);
  ASSERT_EQ(image.width, 150);
  // Stretched over 50 x 40.
  ExpectRgb(image, 2, 2, 255, 0, 0);
  ExpectRgb(image, 47, 37, 255, 0, 0);
  // Autosize: 20 x 10 at the left of its cell; its own colour is never painted.
  ExpectRgb(image, 60, 5, 255, 0, 0);
  ExpectRgb(image, 60, 20, 255, 255, 255);
  ExpectRgb(image, 80, 5, 255, 255, 255);
  ExpectRgb(image, 110, 20, 255, 255, 255);
}

}  // namespace
}  // namespace app
