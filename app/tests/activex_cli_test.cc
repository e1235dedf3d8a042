// The renderer run on the ActiveX, web-browser and Flash hosts: no control class exists here,
// so each lays out as an empty control that paints nothing, not even its own background, and
// markup never makes the renderer load a module.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/skinshot_test_util.h"

namespace app {
namespace {

TEST(ActiveXCliTest, HostsLayOutAndPaintNothing) {
  const RunResult run = RunSkinshot(
      "<Window size=\"240,160\"><VerticalLayout bkcolor=\"#FF0000FF\">"
      "<ActiveX height=\"40\" bkcolor=\"#FF00FF00\" bordersize=\"2\" bordercolor=\"#FFFFFF00\" "
      "clsid=\"{8856F961-340A-11D0-A96B-00C04FD705A2}\" modulename=\"libc.so.6\" "
      "delaycreate=\"false\"/>"
      "<WebBrowser height=\"40\" bkcolor=\"#FF00FF00\" homepage=\"https://example.invalid/\" "
      "autonavi=\"true\"/>"
      "<Flash height=\"40\" bkcolor=\"#FF00FF00\" modulename=\"Flash.ocx\"/>"
      "<Control bkcolor=\"#FFFF0000\"/>"
      "</VerticalLayout></Window>");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.err, "");
  const Image image = DecodeBase64Png(run.out);
  ASSERT_EQ(image.width, 240);
  ASSERT_EQ(image.height, 160);
  // Inside and on the edges of each host: the layout's blue shows through.
  for (int y : {0, 20, 39, 40, 60, 79, 80, 100, 119}) {
    for (int x : {0, 1, 120, 239}) {
      const Image::Pixel p = image.At(x, y);
      EXPECT_EQ(p.r, 0) << x << "," << y;
      EXPECT_EQ(p.g, 0) << x << "," << y;
      EXPECT_EQ(p.b, 255) << x << "," << y;
      EXPECT_EQ(p.a, 255) << x << "," << y;
    }
  }
  // The control after them is placed below the three 40-pixel hosts.
  for (int y : {120, 159}) {
    const Image::Pixel p = image.At(120, y);
    EXPECT_EQ(p.r, 255) << y;
    EXPECT_EQ(p.g, 0) << y;
    EXPECT_EQ(p.b, 0) << y;
  }
}

}  // namespace
}  // namespace app
