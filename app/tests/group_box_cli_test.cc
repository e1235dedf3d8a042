// The renderer run on a group box: the frame 5 pixels inside it, the caption across the frame's
// top line 15 pixels into the frame, and a child inside the box's inset.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/skinshot_test_util.h"

namespace app {
namespace {

bool IsRed(const Image::Pixel& p) { return p.r > 200 && p.g < 60 && p.b < 60 && p.a == 255; }
bool IsBluish(const Image::Pixel& p) { return p.b > 150 && p.r < p.b - 60 && p.g < p.b - 60; }

TEST(GroupBoxCliTest, FrameCaptionAndChildLandInPlace) {
  const RunResult run = RunSkinshot(
      "<Window size=\"200,120\"><VerticalLayout bkcolor=\"#FFFFFFFF\">"
      "<GroupBox text=\"Network\" bordersize=\"1\" bordercolor=\"#FFFF0000\" "
      "bkcolor=\"#FFFFFFFF\" textcolor=\"#FF0000FF\"><Control bkcolor=\"#FF00FF00\"/></GroupBox>"
      "</VerticalLayout></Window>");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.err, "");
  const Image image = DecodeBase64Png(run.out);
  ASSERT_EQ(image.width, 200);
  ASSERT_EQ(image.height, 120);

  struct Point {
    int x, y;
    bool red;
  };
  const Point frame[] = {{5, 60, true},  {194, 60, true}, {100, 114, true},  {12, 5, true},
                         {4, 60, false}, {6, 60, false},  {100, 115, false}, {2, 2, false}};
  for (const Point& p : frame) EXPECT_EQ(IsRed(image.At(p.x, p.y)), p.red) << p.x << "," << p.y;

  // The caption: blue ink from 20 on, and no frame line under it.
  int first = -1;
  int last = -1;
  for (int x = 0; x < image.width; ++x) {
    for (int y = 0; y < 22; ++y) {
      if (!IsBluish(image.At(x, y))) continue;
      if (first < 0) first = x;
      last = x;
      break;
    }
  }
  ASSERT_GE(first, 20);
  EXPECT_LT(first, 24);
  EXPECT_GT(last, first + 20);
  for (int x = first; x <= last; ++x) EXPECT_FALSE(IsRed(image.At(x, 5))) << x;

  // The child fills the inset: 20 from the sides, 25 from the top and 20 from the bottom.
  const Image::Pixel inside = image.At(100, 60);
  EXPECT_EQ(inside.g, 255);
  EXPECT_EQ(inside.r, 0);
  struct Edge {
    int x, y;
    bool child;
  };
  const Edge edges[] = {{20, 25, true},   {179, 99, true},  {19, 60, false},
                        {180, 60, false}, {100, 24, false}, {100, 100, false}};
  for (const Edge& e : edges) {
    const Image::Pixel p = image.At(e.x, e.y);
    EXPECT_EQ(p.r == 0 && p.g == 255 && p.b == 0, e.child) << e.x << "," << e.y;
  }
}

}  // namespace
}  // namespace app
