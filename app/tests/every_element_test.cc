// The committed fixture that uses every element the renderer registers renders each of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tests/skinshot_test_util.h"

namespace app {
namespace {

// In fixture order: cell i is 50 x 40 at column i % 8, row i / 8.
const char* const kElements[] = {"ControlEx",
                                 "EditEx",
                                 "RichEditEx",
                                 "HorizontalLayoutEx",
                                 "VerticalLayoutEx",
                                 "ContainerEx",
                                 "OptionEx",
                                 "LabelEx",
                                 "ListHeaderEx",
                                 "ComboEx",
                                 "TextEx",
                                 "TabLayoutEx",
                                 "ProgressEx",
                                 "List2Ex",
                                 "ListContainerElementEx",
                                 "ListLabelElementEx",
                                 "TileLayoutEx",
                                 "CheckBoxEx",
                                 "RingEx",
                                 "GradientBorderView",
                                 "BitmapImageView",
                                 "DragableHost",
                                 "HBox",
                                 "HBoxEx",
                                 "VBox",
                                 "VBoxEx",
                                 "RoundButton",
                                 "MYRing",
                                 "Control",
                                 "Container",
                                 "Label",
                                 "Button",
                                 "Option",
                                 "CheckBox",
                                 "Text",
                                 "Progress",
                                 "HorizontalLayout",
                                 "VerticalLayout",
                                 "AnimationTabLayout",
                                 "FadeButton",
                                 "GifAnim",
                                 "Slider",
                                 "ComboBox",
                                 "DateTime",
                                 "HotKey",
                                 "IPAddress",
                                 "IPAddressEx",
                                 "GroupBox",
                                 "Menu",
                                 "ListEx",
                                 "ListContainerHeaderItem",
                                 "ListTextExtElement",
                                 "ActiveX",
                                 "WebBrowser",
                                 "Flash"};

// The colour the fixture gives cell i.
Image::Pixel CellColour(int i) {
  // Each multiplier shares no factor with 200, so within 200 cells no value repeats in a channel,
  // and values run from 40 to 239. Cell 0 is 40,40,40, cell 1 is 93,137,191 and cell 54 is
  // 102,78,194. Cells 34 apart differ by only 2 in red, but by about 100 in green, so the test's
  // tolerance cannot mix them up.
  return Image::Pixel{40 + (i * 53) % 200, 40 + (i * 97) % 200, 40 + (i * 151) % 200, 255};
}

// Renders the fixture once and samples one pixel per cell, so an element that leaves another
// colour there is reported by name. The order of kElements matters: an entry's index gives both
// its place and its colour.
TEST(EveryElementTest, EachRegisteredElementPaintsItsCell) {
  const RunResult run = RunSkinshot(ReadFile(DataPath("every_element.xml")));
  // Asserted, because after a failure the output may be a message and not a picture to decode; the
  // report then shows it.
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.err, "");
  const Image image = DecodeBase64Png(run.out);
  // Not the error window.
  ASSERT_EQ(image.width, 400);
  // Seven rows of 40 hold the 55 names, eight to a row, which leaves the last cell unused and
  // unchecked.
  ASSERT_EQ(image.height, 280);
  for (int i = 0; i < static_cast<int>(std::size(kElements)); ++i) {
    const Image::Pixel expected = CellColour(i);
    // The operators work from left to right, giving the cell's corner plus half its size: i = 19
    // is column 3, row 2, sampled at 175,100.
    const Image::Pixel got = image.At(i % 8 * 50 + 25, i / 8 * 40 + 20);
    // These checks go on after a mismatch, so one run lists every wrong element. Colours may be
    // off by 2, but alpha must be exact.
    EXPECT_NEAR(got.r, expected.r, 2) << kElements[i];
    EXPECT_NEAR(got.g, expected.g, 2) << kElements[i];
    EXPECT_NEAR(got.b, expected.b, 2) << kElements[i];
    EXPECT_EQ(got.a, 255) << kElements[i];
  }
}

}  // namespace
}  // namespace app
