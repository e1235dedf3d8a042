// The gradient border view: sweep and linear gradient borders of its own colours.
#include "uiextension/views/gradient_border/gradient_border_view.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "uiextension/views/tests/view_test_util.h"

namespace uiext {
namespace {

// Builds a lone GradientBorderView from attribute text at a given size and hands back its pixels,
// which the tests then sample on the border and inside it. The sweep tests compare a plain ring
// with a turned one, the linear test uses a wide rectangle, and SweepAngle is checked directly
// without a tree.
ViewPixels RenderView(const wchar_t* attributes, int width, int height) {
  ViewTree tree;
  const std::wstring markup = std::wstring(L"<GradientBorderView ") + attributes + L"/>";
  EXPECT_NE(tree.Build(markup.c_str(), width, height), nullptr);
  return tree.Render();
}

// Sums the channel differences and leaves alpha out: equal colours give 0, pure red against pure
// green gives 510.
int ColourDistance(DWORD a, DWORD b) {
  return std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) +
         std::abs(BlueOf(a) - BlueOf(b));
}

TEST(GradientBorderViewTest, SweepAngleIsTheNumberBeforeDeg) {
  struct Case {
    const wchar_t* text;
    int angle;
  };
  // Text without a readable number before the first "deg" gives 0, and a second "deg" is ignored.
  const Case cases[] = {{L"90deg", 90}, {L"-45deg", -45}, {L"deg", 0},        {L"xdeg", 0},
                        {L"hor", 0},    {L"", 0},         {L"30deg10deg", 30}};
  for (const Case& c : cases) {
    EXPECT_EQ(CGradientBorderViewUI::SweepAngle(uifw::CUIString(c.text)), c.angle) << c.text;
  }
}

// Corner 16 is half the 32 pixel side, which turns the border into a circle.
constexpr wchar_t kRing[] =
    L"roundcorner=\"16\" bordersize=\"2\" gradientColors=\"#FFFF0000,#FF00FF00,#FF0000FF\"";

TEST(GradientBorderViewTest, SweepRingRunsItsColoursAroundTheCentre) {
  const ViewPixels ring = RenderView(kRing, 32, 32);
  // Radius 15.25 about (16, 16): drawn on the ring, nothing inside it.
  EXPECT_GT(AlphaOf(ring.At(0, 16)), 150);
  EXPECT_EQ(AlphaOf(ring.At(16, 16)), 0);
  EXPECT_EQ(AlphaOf(ring.At(16, 8)), 0);
  // Half way round, at 9 o'clock, the middle colour.
  const DWORD left = ring.At(0, 16);
  EXPECT_GT(GreenOf(left), RedOf(left));
  EXPECT_GT(GreenOf(left), BlueOf(left));
}

TEST(GradientBorderViewTest, AngleTurnsTheSweep) {
  const ViewPixels plain = RenderView(kRing, 32, 32);
  const std::wstring turned_attributes = std::wstring(kRing) + L" gradient=\"90deg\"";
  const ViewPixels turned = RenderView(turned_attributes.c_str(), 32, 32);
  // What lay at 9 o'clock lies at 12 o'clock after a quarter turn clockwise.
  EXPECT_LT(ColourDistance(turned.At(16, 0), plain.At(0, 16)), 40);
  // Without the turn, 12 o'clock holds another colour, so the match above cannot come from an
  // unturned ring.
  EXPECT_GT(ColourDistance(turned.At(16, 0), plain.At(16, 0)), 100);
}

TEST(GradientBorderViewTest, LinearBorderWithoutCornersIsAnInsetRectangle) {
  const ViewPixels pixels = RenderView(
      L"sweepGradient=\"false\" gradient=\"hor\" bordersize=\"2\" "
      L"gradientColors=\"#FFFF0000,#FF0000FF\"",
      100, 30);
  EXPECT_EQ(AlphaOf(pixels.At(0, 0)), 255);
  EXPECT_GT(RedOf(pixels.At(0, 15)), 200);
  EXPECT_GT(BlueOf(pixels.At(99, 15)), 200);
  EXPECT_EQ(AlphaOf(pixels.At(50, 15)), 0);
  // The border covers rows 0 and 1, so row 3 is already clear.
  EXPECT_EQ(AlphaOf(pixels.At(50, 3)), 0);
}

TEST(GradientBorderViewTest, NoColoursMeansNoBorderAtAll) {
  const ViewPixels pixels =
      RenderView(L"bordersize=\"2\" bordercolor=\"#FF000000\" roundcorner=\"4\"", 100, 30);
  // The plain bordercolor must not stand in for missing gradient colours. The fatal check stops at
  // the first drawn pixel instead of reporting up to 3000.
  for (DWORD p : pixels.argb) ASSERT_EQ(AlphaOf(p), 0);
}

}  // namespace
}  // namespace uiext
