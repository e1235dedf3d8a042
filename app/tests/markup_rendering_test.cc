// The steps of one rendering: the input's messages, the "Contain" template, the PNG text.
#include "app/markup_rendering.h"

#include <gtest/gtest.h>

#include "app/run_renderer.h"
#include "app/tests/skinshot_test_util.h"

namespace app {
namespace {

// Parse reports failure twice over, by returning false and by filling the message with the exact
// text, newline included. A lone UTF-8 byte order mark counts as empty input, while stray text
// before the root element is a parse error.
TEST(MarkupRenderingTest, InputsThatBuildNothingGetTheirMessage) {
  struct Case {
    const char* input;
    const char* message;
  };
  const Case cases[] = {
      {"", "UI XML data is empty!\n"},
      {"\xEF\xBB\xBF", "UI XML data is empty!\n"},
      {"<Window><Label></Window>", "UI XML Data parse error\n"},
      {"text <Window/>", "UI XML Data parse error\n"},
  };
  for (const Case& c : cases) {
    MarkupRendering rendering;
    std::string message;
    EXPECT_FALSE(rendering.Parse(c.input, &message)) << c.input;
    EXPECT_EQ(message, c.message) << c.input;
  }
}

TEST(MarkupRenderingTest, StepsTurnTheInputIntoThePngText) {
  RegisterControlClasses();
  struct Case {
    const char* input;
    int width;
    int height;
  };
  // Both inputs put something before the root, a byte order mark with a space or a line break, and
  // must still parse.
  const Case cases[] = {
      {"\xEF\xBB\xBF <Window size=\"30,20\"><VerticalLayout bkcolor=\"#FF00FF00\"/></Window>", 30,
       20},
      // Any case of "Contain" puts the controls into the 1200 x 800 template.
      {"\n<cONTAIN><VerticalLayout bkcolor=\"#FF00FF00\"/></cONTAIN>", 1200, 800},
  };
  for (const Case& c : cases) {
    MarkupRendering rendering;
    std::string text;
    // The steps run in this order on one object; a failed ASSERT leaves the whole test, so later
    // cases are skipped too.
    ASSERT_TRUE(rendering.Parse(c.input, &text)) << c.input;
    ASSERT_TRUE(rendering.Build());
    ASSERT_TRUE(rendering.Layout());
    ASSERT_TRUE(rendering.Paint());
    ASSERT_TRUE(rendering.Encode(&text));
    const Image image = DecodeBase64Png(text);
    EXPECT_EQ(image.width, c.width) << c.input;
    EXPECT_EQ(image.height, c.height) << c.input;
    // The centre, (15, 10) in the 30 x 20 picture, must be the layout's green: white would fail on
    // red, black on green.
    const Image::Pixel pixel = image.At(c.width / 2, c.height / 2);
    EXPECT_EQ(pixel.g, 255) << c.input;
    EXPECT_EQ(pixel.r, 0) << c.input;
  }
}

}  // namespace
}  // namespace app
