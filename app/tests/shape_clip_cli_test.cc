// The renderer run on Skia-painted shapes that cut what is drawn into the device context: the text
// of a round button on every road, and the children of a container that clips them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/tests/skinshot_test_util.h"

namespace app {
namespace {

bool IsWhite(const Image::Pixel& p) { return p.r == 255 && p.g == 255 && p.b == 255; }

// Whether a pixel centre lies outside the stadium that fills a width x height image (corner
// radius half the height), by more than the width of an anti-aliased edge.
bool OutsideTheStadium(int x, int y, int width, int height) {
  const double radius = height / 2.0;
  const double px = x + 0.5;
  const double py = y + 0.5;
  const double cx = px < radius ? radius : (px > width - radius ? width - radius : px);
  return std::hypot(px - cx, py - radius) > radius + 0.75;
}

TEST(ShapeClipCliTest, RoundButtonTextStaysInsideTheShapeOnEveryRoad) {
  // Text far too large for the button reaches into its rounded ends.
  const char* const roads[] = {"", "usegditext=\"true\"", "gdiplustext=\"true\"",
                               "skiatext=\"true\""};
  for (const char* road : roads) {
    const std::string markup =
        std::string(
            "<Window size=\"200,80\"><Font id=\"1\" name=\"Tahoma\" size=\"56\"/>"
            "<VerticalLayout bkcolor=\"#FFFFFFFF\"><RoundButton width=\"200\" "
            "height=\"80\" roundcorner=\"40\" font=\"1\" text=\"WWWW\" "
            "textcolor=\"#FF000000\" ") +
        road + "/></VerticalLayout></Window>";
    for (int dpi : {96, 144}) {
      SCOPED_TRACE(testing::Message() << dpi << " " << road);
      const Image image = RenderAtDpi(dpi, markup);
      ASSERT_EQ(image.height, 80 * dpi / 96);
      int escaped = 0;
      int drawn = 0;
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
          if (IsWhite(image.At(x, y))) continue;
          ++drawn;
          if (OutsideTheStadium(x, y, image.width, image.height)) ++escaped;
        }
      }
      EXPECT_EQ(escaped, 0);
      EXPECT_GT(drawn, 3000 * dpi * dpi / (96 * 96));
    }
  }
}

TEST(ShapeClipCliTest, ClipChildCutsEverythingTheChildrenPaint) {
  // Children that draw into the device context (text, a framework background) and one that
  // draws on the canvas, in a container with a hollow cut-out and rounded corners.
  const char* const children[] = {
      "<Label font=\"1\" text=\"WWWWWW\" textcolor=\"#FF000000\"/>",
      "<Button font=\"1\" text=\"WWWWWW\" textcolor=\"#FF000000\"/>",
      "<Control bkcolor=\"#FF00A000\"/>",
      "<ControlEx bkcolor=\"#FF00A000\"/>",
  };
  for (const char* child : children) {
    const std::string markup =
        std::string(
            "<Window size=\"200,100\"><Font id=\"1\" name=\"Tahoma\" size=\"56\"/>"
            "<VerticalLayout bkcolor=\"#FFFFFFFF\"><ContainerEx clipchild=\"true\" "
            "roundcorner=\"20\" hollowrect=\"40,20,160,80\">") +
        child + "</ContainerEx></VerticalLayout></Window>";
    for (int dpi : {96, 144}) {
      SCOPED_TRACE(testing::Message() << dpi << " " << child);
      const Image image = RenderAtDpi(dpi, markup);
      ASSERT_EQ(image.width, 200 * dpi / 96);
      const int left = 40 * dpi / 96, top = 20 * dpi / 96, right = 160 * dpi / 96,
                bottom = 80 * dpi / 96;
      int in_hole = 0;
      int around = 0;
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
          if (IsWhite(image.At(x, y))) continue;
          (x >= left && x < right && y >= top && y < bottom ? in_hole : around) += 1;
        }
      }
      EXPECT_EQ(in_hole, 0);
      EXPECT_GT(around, 300 * dpi * dpi / (96 * 96));
      // The rounded corners are cut as well.
      EXPECT_TRUE(IsWhite(image.At(0, 0)));
      EXPECT_TRUE(IsWhite(image.At(image.width - 1, image.height - 1)));
    }
  }
}

}  // namespace
}  // namespace app
