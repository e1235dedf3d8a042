// The round button: its attributes, paint position, state colours, shadow, clip and border.
#include "uiextension/views/roundbutton/round_button.h"

#include <gtest/gtest.h>

#include <climits>

#include "uiextension/views/tests/view_test_util.h"

namespace uiext {
namespace {

// Exercises the round button in two ways: directly, through SetAttribute and its getters, and
// painted, by building markup in a ViewTree, setting a state, rendering and sampling pixels. The
// state is set between Build and Render, since the picture depends on it. Flat areas are compared
// exactly, while antialiased edges, text and shadows are judged by alpha thresholds or by
// comparing two points. Several tests feed values at the limits of int to pin down how positions
// and shadows behave there.
TEST(RoundButtonTest, OpacityOfAnyCaseEndsHereButOtherCasesOfRoundCornerGoOn) {
  CRoundButtonUI button;
  button.SetAttribute(L"OPACITY", L"0.5");
  EXPECT_FLOAT_EQ(button.opacity(), 0.5f);
  EXPECT_EQ(button.GetCustomAttribute(L"OPACITY"), nullptr);

  button.SetAttribute(L"RoundCorner", L"7");
  EXPECT_EQ(button.GetRoundCorner(), 0);
  ASSERT_NE(button.GetCustomAttribute(L"RoundCorner"), nullptr);
  EXPECT_STREQ(button.GetCustomAttribute(L"RoundCorner"), L"7");
}

TEST(RoundButtonTest, RoundRectGivesEachCornerAndEndsHere) {
  CRoundButtonUI button;
  button.SetAttribute(L"roundrect", L"1,2,3,4");
  // The RECT is only a carrier for four radii here, filled in the order of the text; it does not
  // describe an area.
  const RECT radii = button.GetRoundRect();
  EXPECT_EQ(radii.left, 1);
  EXPECT_EQ(radii.top, 2);
  EXPECT_EQ(radii.right, 3);
  EXPECT_EQ(radii.bottom, 4);
  EXPECT_EQ(button.GetCustomAttribute(L"roundrect"), nullptr);
  // Missing numbers read as 0, never past the end of the text.
  button.SetAttribute(L"roundrect", L"5");
  EXPECT_EQ(button.GetRoundRect().left, 5);
  // The earlier call had set this to 4, so a missing number overwrites the old value with 0 and
  // does not keep it.
  EXPECT_EQ(button.GetRoundRect().bottom, 0);
}

TEST(RoundButtonTest, ShadowGrowsThePaintPositionByBlurAndOffset) {
  struct Case {
    const wchar_t* blur;
    const wchar_t* offset;
    RECT expected;
  };
  // Each side moves out by the blur, and the offset is added only on the side it points to. With
  // blur 10 and offset -4,6 the left is 100 - 10 - 4 = 86, the top 100 - 10 = 90, the right 200 +
  // 10 = 210 and the bottom 150 + 10 + 6 = 166. With blur 0 the offset has no effect.
  const Case cases[] = {
      {L"10", L"-4,6", {86, 90, 210, 166}},
      {L"10", L"3,-2", {90, 88, 213, 160}},
      {L"0", L"-4,6", {100, 100, 200, 150}},
      // Sums past the int range saturate.
      {L"2147483647", L"-2147483648,2147483647", {INT_MIN, -2147483547, INT_MAX, INT_MAX}},
  };
  for (const Case& c : cases) {
    CRoundButtonUI button;
    button.SetAttribute(L"shadowblursize", c.blur);
    button.SetAttribute(L"shadowoffset", c.offset);
    button.SetPos(RECT{100, 100, 200, 150}, false);
    const RECT pos = button.GetPaintPos();
    EXPECT_EQ(pos.left, c.expected.left) << c.blur << " " << c.offset;
    EXPECT_EQ(pos.top, c.expected.top) << c.blur << " " << c.offset;
    EXPECT_EQ(pos.right, c.expected.right) << c.blur << " " << c.offset;
    EXPECT_EQ(pos.bottom, c.expected.bottom) << c.blur << " " << c.offset;
  }
}

TEST(RoundButtonTest, BorderSizeScalesWithTheWindowDpi) {
  ViewTree tree;
  ASSERT_NE(tree.Build(L"<RoundButton name=\"b\" bordersize=\"2\"/>", 40, 40), nullptr);
  auto* button = static_cast<CRoundButtonUI*>(tree.Find(L"b"));
  EXPECT_FLOAT_EQ(button->GetBorderSize(), 2.0f);
  // 144 is one and a half times 96, so 2 becomes 3. The attribute is not set again, so the getter
  // must scale at the time of the call.
  tree.manager()->GetDpiScaler()->SetDPI(144);
  EXPECT_FLOAT_EQ(button->GetBorderSize(), 3.0f);
}

// A 60 x 40 button alone, in a state.
ViewPixels RenderButton(const wchar_t* attributes, UINT state) {
  ViewTree tree;
  const std::wstring markup = std::wstring(L"<RoundButton name=\"b\" ") + attributes + L"/>";
  // A fatal check would need a function returning void, so this helper can only record the failure
  // and carry on.
  EXPECT_NE(tree.Build(markup.c_str(), 60, 40), nullptr);
  static_cast<CRoundButtonUI*>(tree.Find(L"b"))->SetButtonState(state);
  return tree.Render();
}

TEST(RoundButtonTest, BackgroundFollowsTheState) {
  struct Case {
    const char* name;
    const wchar_t* attributes;
    UINT state;
    DWORD left;   // at (5, 20)
    DWORD right;  // at (55, 20)
  };
  // In these rows 4 is disabled, 8 is hot and 16 is pushed. Colours are premultiplied, which is
  // why red at half opacity is expected as 0x80800000 and not 0x80FF0000.
  const Case cases[] = {
      {"normal colour", L"bkcolor=\"#FF0000FF\" hotbkcolor=\"#FFFF0000\"", 0, 0xFF0000FF,
       0xFF0000FF},
      {"hot colour", L"bkcolor=\"#FF0000FF\" hotbkcolor=\"#FFFF0000\"", 8, 0xFFFF0000, 0xFFFF0000},
      {"hot gradient list", L"hotbkgradientcolors=\"#FFFF0000,#FF0000FF\" gradient=\"hor\"", 8,
       0xFFFF0000, 0xFF0000FF},
      {"hot with second colour",
       L"hotbkcolor=\"#FFFF0000\" hotbkcolor2=\"#FF0000FF\" gradient=\"hor\"", 8, 0xFFFF0000,
       0xFF0000FF},
      {"disabled wins over hot",
       L"bkcolor=\"#FF0000FF\" hotbkcolor=\"#FFFF0000\" disabledbkcolor=\"#FF00FF00\"", 4 | 8,
       0xFF00FF00, 0xFF00FF00},
      {"pushed without its colour takes bkcolor", L"bkcolor=\"#FF0000FF\" hotbkcolor=\"#FFFF0000\"",
       16, 0xFF0000FF, 0xFF0000FF},
      {"nothing to fill", L"", 0, 0, 0},
      {"half opacity", L"bkcolor=\"#FFFF0000\" opacity=\"0.5\"", 0, 0x80800000, 0x80800000},
  };
  for (const Case& c : cases) {
    const ViewPixels pixels = RenderButton(c.attributes, c.state);
    ASSERT_EQ(pixels.width, 60) << c.name;
    // The two sample points tell a gradient from a flat fill.
    for (const auto& [x, expected] : {std::pair{5, c.left}, std::pair{55, c.right}}) {
      const DWORD got = pixels.At(x, 20);
      // The slack of 24 covers the gradient's progress at the sample points: at x = 5 the pixel
      // centre is 5.5 / 60 of the way across, which shifts a channel by about 23.
      EXPECT_NEAR(AlphaOf(got), AlphaOf(expected), 24) << c.name << " x=" << x;
      EXPECT_NEAR(RedOf(got), RedOf(expected), 24) << c.name << " x=" << x;
      EXPECT_NEAR(GreenOf(got), GreenOf(expected), 24) << c.name << " x=" << x;
      EXPECT_NEAR(BlueOf(got), BlueOf(expected), 24) << c.name << " x=" << x;
    }
  }
}

TEST(RoundButtonTest, RoundCornerClipsTheFill) {
  const ViewPixels pixels = RenderButton(L"bkcolor=\"#FF0000FF\" roundcorner=\"12\"", 0);
  EXPECT_EQ(AlphaOf(pixels.At(0, 0)), 0);
  EXPECT_EQ(AlphaOf(pixels.At(59, 39)), 0);
  EXPECT_EQ(pixels.At(30, 20), 0xFF0000FFu);
  // The middle of the top edge lies on the straight part between the corners, x 12 to 48, so the
  // clip must not touch it.
  EXPECT_EQ(pixels.At(30, 0), 0xFF0000FFu);
}

TEST(RoundButtonTest, SquareButtonWithHalfSideCornerStrokesACircle) {
  ViewTree tree;
  ASSERT_NE(tree.Build(L"<RoundButton roundcorner=\"20\" bordersize=\"2\" "
                       L"bordercolor=\"#FF000000\"/>",
                       40, 40),
            nullptr);
  const ViewPixels pixels = tree.Render();
  // The ring of radius 19.25 about (20, 20), two pixels wide.
  EXPECT_GT(AlphaOf(pixels.At(20, 1)), 150);
  EXPECT_GT(AlphaOf(pixels.At(1, 20)), 150);
  EXPECT_GT(AlphaOf(pixels.At(38, 20)), 150);
  EXPECT_EQ(AlphaOf(pixels.At(20, 20)), 0);
  // This point is 14.5 from the centre, inside the inner edge of the ring at 18.25.
  EXPECT_EQ(AlphaOf(pixels.At(20, 5)), 0);
  // This point is about 24.7 from the centre, beyond the outer edge at 20.25, so no square corner
  // may be drawn.
  EXPECT_EQ(AlphaOf(pixels.At(2, 2)), 0);
}

TEST(RoundButtonTest, BorderWithoutRoundingIsTheFrameworksRectangle) {
  const ViewPixels square = RenderButton(L"bordersize=\"2\" bordercolor=\"#FF000000\"", 0);
  // Without a corner radius the stroke fills the very corner pixel.
  EXPECT_EQ(AlphaOf(square.At(0, 0)), 255);
  EXPECT_EQ(AlphaOf(square.At(30, 0)), 255);
  EXPECT_EQ(AlphaOf(square.At(30, 20)), 0);

  const ViewPixels rounded =
      RenderButton(L"bordersize=\"2\" bordercolor=\"#FF000000\" roundcorner=\"10\"", 0);
  EXPECT_EQ(AlphaOf(rounded.At(0, 0)), 0);
  // The top row is fully opaque away from the corners, so rounding must not thin the straight
  // edges or move them inwards.
  EXPECT_EQ(AlphaOf(rounded.At(30, 0)), 255);
}

// A button at (30, 30, 70, 70) inside a clear 100 x 100 layout.
ViewPixels RenderShadow(const wchar_t* offset) {
  ViewTree tree;
  // Neither the layout nor the button has a fill, so the alpha that is read comes from the shadow
  // alone.
  const std::wstring markup = std::wstring(
                                  L"<VerticalLayout inset=\"30,30,30,30\"><RoundButton "
                                  L"width=\"40\" height=\"40\" shadowblursize=\"10\" "
                                  L"shadowbkcolor=\"#FF000000\" shadowoffset=\"") +
                              offset + L"\"/></VerticalLayout>";
  EXPECT_NE(tree.Build(markup.c_str(), 100, 100), nullptr);
  return tree.Render();
}

TEST(RoundButtonTest, ShadowWithoutOffsetGlowsOnlyOutside) {
  const ViewPixels pixels = RenderShadow(L"0,0");
  // Columns 27 and 72 lie just outside the button, which covers columns 30 to 69. Column 32 is
  // just inside it, and column 5 is 25 pixels away, beyond the reach of the blur.
  EXPECT_GT(AlphaOf(pixels.At(27, 50)), 40);
  EXPECT_GT(AlphaOf(pixels.At(72, 50)), 40);
  EXPECT_EQ(AlphaOf(pixels.At(50, 50)), 0);
  EXPECT_EQ(AlphaOf(pixels.At(32, 50)), 0);
  EXPECT_EQ(AlphaOf(pixels.At(5, 50)), 0);
}

TEST(RoundButtonTest, ShadowOffsetMovesItAndLeavesTheButtonClear) {
  const ViewPixels pixels = RenderShadow(L"6,6");
  // Columns 73 and 26 are equally far outside their edges, four pixels each, so a difference can
  // only come from the offset. The rows below are chosen the same way.
  EXPECT_GT(AlphaOf(pixels.At(73, 50)), AlphaOf(pixels.At(26, 50)));
  EXPECT_GT(AlphaOf(pixels.At(50, 73)), AlphaOf(pixels.At(50, 26)));
  EXPECT_EQ(AlphaOf(pixels.At(50, 50)), 0);
  // The shadow's shape moved by 6 covers this point, yet it lies inside the button and must stay
  // clear.
  EXPECT_EQ(AlphaOf(pixels.At(66, 66)), 0);
}

TEST(RoundButtonTest, GdiTextRunsWithTheLayeredFlagClearedAndRestoresIt) {
  ViewTree tree;
  ASSERT_NE(
      tree.Build(L"<RoundButton usegditext=\"true\" text=\"Go\" textcolor=\"#FF000000\"/>", 60, 40),
      nullptr);
  tree.manager()->SetLayeredFlag(true);
  const ViewPixels pixels = tree.Render();
  // The flag was set before rendering, so a paint that changed it and did not put it back fails
  // here.
  EXPECT_TRUE(tree.manager()->IsLayered());
  int ink = 0;
  // Counting pixels by alpha shows that the text has coverage of its own, not just colour.
  for (DWORD p : pixels.argb) ink += AlphaOf(p) > 128 ? 1 : 0;
  EXPECT_GT(ink, 10);
}

TEST(RoundButtonTest, SecondTextColourRunsAHorizontalGradientAcrossTheItem) {
  ViewTree tree;
  ASSERT_NE(tree.Build(L"<RoundButton text=\"WWWWWWWWWWWW\" textfont=\"24\" "
                       L"textcolor=\"#FFFF0000\" textcolor2=\"#FF0000FF\" align=\"right\"/>",
                       300, 40),
            nullptr);
  const ViewPixels pixels = tree.Render();
  int first = -1;
  int last = -1;
  for (int x = 0; x < pixels.width; ++x) {
    for (int y = 0; y < pixels.height; ++y) {
      // Faint edge pixels are skipped, because their blended colours and positions would blur the
      // measurements.
      if (AlphaOf(pixels.At(x, y)) < 200) continue;
      // Columns are scanned from left to right, so the first hit fixes the left end and later hits
      // keep pushing the right end on.
      if (first < 0) first = x;
      last = x;
    }
  }
  // Left-aligned whatever the label says, red at the left turning blue to the right.
  ASSERT_GE(first, 0);
  // The markup asks for right alignment, so ink near the left edge shows that this setting is not
  // followed here.
  EXPECT_LT(first, 10);
  int top_ink = -1;
  int bottom_ink = -1;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      if (AlphaOf(pixels.At(x, y)) < 200) continue;
      if (top_ink < 0) top_ink = y;
      bottom_ink = y;
    }
  }
  // In 40 rows, centred ink has a first and last row that add up to 39, such as 10 and 29; 3
  // allows for the shape of the glyphs.
  EXPECT_NEAR(top_ink + bottom_ink, 39, 3);
  // Returns the topmost solid pixel of the first column from x0 on that has one, or 0 when there
  // is none.
  auto ink_at = [&](int x0) {
    for (int x = x0; x < pixels.width; ++x) {
      for (int y = 0; y < pixels.height; ++y) {
        if (AlphaOf(pixels.At(x, y)) >= 200) return pixels.At(x, y);
      }
    }
    return DWORD{0};
  };
  const DWORD left = ink_at(first);
  const DWORD right = ink_at(last);
  EXPECT_GT(RedOf(left), BlueOf(left));
  // The gradient spans the item and not the text, so text that ends before the right edge has not
  // turned fully blue; half the red is enough as a bound.
  EXPECT_GT(BlueOf(right), RedOf(right) / 2);
}

// With no solid pixel, count stays 0 and both positions stay -1, so callers need to check count
// before they trust the rest.
struct Ink {
  int count = 0;
  int first_x = -1;
  int last_x = -1;
  DWORD first = 0;
  DWORD last = 0;
};

// The opaque pixels of a rendering, and the left-most and right-most of them.
Ink FindInk(const ViewPixels& pixels) {
  Ink ink;
  for (int x = 0; x < pixels.width; ++x) {
    for (int y = 0; y < pixels.height; ++y) {
      const DWORD p = pixels.At(x, y);
      if (AlphaOf(p) < 200) continue;
      ++ink.count;
      // The outer loop runs over columns, so the first hit is in the left-most column, at its
      // topmost solid pixel.
      if (ink.first_x < 0) {
        ink.first_x = x;
        ink.first = p;
      }
      // Strictly greater, so within one column the topmost pixel is kept and lower ones do not
      // replace it.
      if (x > ink.last_x) {
        ink.last_x = x;
        ink.last = p;
      }
    }
  }
  return ink;
}

TEST(RoundButtonTest, SkiaTextTakesTheGradientShader) {
  ViewTree tree;
  ASSERT_NE(tree.Build(L"<RoundButton text=\"WWWWWWWWWW\" skiatext=\"true\" font=\"-1\" "
                       L"textcolor=\"#FFFF0000\" textcolor2=\"#FF0000FF\" gradient=\"hor\"/>",
                       200, 40),
            nullptr);
  const Ink ink = FindInk(tree.Render());
  // Fatal, because with no ink last_x would be -1 and pass the upper bound below.
  ASSERT_GT(ink.count, 20);
  EXPECT_GT(RedOf(ink.first), BlueOf(ink.first));
  EXPECT_GT(BlueOf(ink.last), RedOf(ink.last));
  // Centred as the label's style says.
  EXPECT_GT(ink.first_x, 10);
  EXPECT_LT(ink.last_x, 190);
}

TEST(RoundButtonTest, GdiplusTextIsOutlinedInTheBorderColour) {
  ViewTree tree;
  ASSERT_NE(tree.Build(L"<RoundButton text=\"OOOO\" gdiplustext=\"true\" "
                       L"textcolor=\"#FFFFFFFF\" textbordercolor=\"#FF00FF00\" "
                       L"textbordersize=\"3\"/>",
                       200, 40),
            nullptr);
  const ViewPixels pixels = tree.Render();
  int outline = 0;
  int fill = 0;
  for (DWORD p : pixels.argb) {
    if (AlphaOf(p) < 200) continue;
    // White also has high green, so the low red is what separates the outline from the fill.
    if (GreenOf(p) > 200 && RedOf(p) < 80) ++outline;
    if (RedOf(p) > 200 && GreenOf(p) > 200 && BlueOf(p) > 200) ++fill;
  }
  EXPECT_GT(outline, 10);
  // Some white has to survive, so the outline must not cover the letters completely.
  EXPECT_GT(fill, 0);
}

TEST(RoundButtonTest, SkiaTextEstimateIsTheMeasuredWidthPlusPadding) {
  ViewTree tree;
  ASSERT_NE(tree.Build(L"<HorizontalLayout>"
                       L"<RoundButton name=\"short\" skiatext=\"true\" autocalcwidth=\"true\" "
                       L"text=\"WW\"/>"
                       L"<RoundButton name=\"long\" skiatext=\"true\" autocalcwidth=\"true\" "
                       L"text=\"WWWW\"/>"
                       L"<RoundButton name=\"padded\" skiatext=\"true\" autocalcwidth=\"true\" "
                       L"text=\"WW\" textpadding=\"10,4,10,6\"/>"
                       L"<Control/></HorizontalLayout>",
                       400, 100),
            nullptr);
  // Reads the width that the layout really gave the button, so the estimate is tested through its
  // use.
  auto width = [&](const wchar_t* name) {
    const RECT& pos = tree.Find(name)->GetPos();
    return pos.right - pos.left;
  };
  EXPECT_GT(width(L"short"), 5);
  // Twice the letters should take twice the width; 2 pixels allow for rounding each measurement.
  EXPECT_NEAR(width(L"long"), 2 * width(L"short"), 2);
  // Left and right padding of 10 each add 20 to the same text.
  EXPECT_EQ(width(L"padded"), width(L"short") + 20);
  const SIZE estimate = tree.Find(L"padded")->EstimateSize(SIZE{400, 100});
  const SIZE plain = tree.Find(L"short")->EstimateSize(SIZE{400, 100});
  // Top and bottom padding, 4 and 6, add 10 to the height.
  EXPECT_EQ(estimate.cy, plain.cy + 10);
}

TEST(RoundButtonTest, ShadowOffsetsAtTheIntLimitsMoveTheShadowOutOfSight) {
  // The second offset swaps the signs, so both axes meet both limits.
  for (const wchar_t* offset : {L"2147483647,-2147483648", L"-2147483648,2147483647"}) {
    const ViewPixels pixels = RenderShadow(offset);
    // One point in the button and three near the edges of the picture, where a shadow placed by a
    // wrapped sum could show up.
    for (const POINT at : {POINT{50, 50}, POINT{5, 50}, POINT{95, 5}, POINT{5, 95}}) {
      EXPECT_EQ(AlphaOf(pixels.At(at.x, at.y)), 0) << offset << " " << at.x << "," << at.y;
    }
  }
}

TEST(RoundButtonTest, BackgroundBlurOfAButtonWiderThanTheIntRangeLeavesTheBackground) {
  ViewTree tree;
  // The distance from left to right is 4294967295, which does not fit an int, and the text padding
  // sits at the limits as well.
  ASSERT_NE(tree.Build(L"<HorizontalLayout bkcolor=\"#FFFF0000\"><RoundButton float=\"true\" "
                       L"pos=\"-2147483648,0,2147483647,40\" bkblur=\"4,4\" "
                       L"textpadding=\"2147483647,0,-2147483648,0\"/></HorizontalLayout>",
                       100, 40),
            nullptr);
  const ViewPixels pixels = tree.Render();
  // Both points lie under the button, and the flat red behind it must come through unchanged.
  EXPECT_EQ(pixels.At(20, 20), 0xFFFF0000u);
  EXPECT_EQ(pixels.At(80, 20), 0xFFFF0000u);
}

TEST(RoundButtonTest, BackgroundBlurSoftensWhatLiesBehindOnlyInsideTheButton) {
  ViewTree tree;
  // Two panels meet at x = 50, and the floating button covers 25 to 75, so the colour edge lies in
  // its middle.
  ASSERT_NE(tree.Build(L"<HorizontalLayout>"
                       L"<VerticalLayout width=\"50\" bkcolor=\"#FFFF0000\"/>"
                       L"<VerticalLayout width=\"50\" bkcolor=\"#FF0000FF\"/>"
                       L"<RoundButton float=\"true\" pos=\"25,0,75,40\" bkblur=\"4,4\"/>"
                       L"</HorizontalLayout>",
                       100, 40),
            nullptr);
  const ViewPixels pixels = tree.Render();
  // Sharp outside the button.
  EXPECT_EQ(pixels.At(20, 20), 0xFFFF0000u);
  EXPECT_EQ(pixels.At(80, 20), 0xFF0000FFu);
  // Mixed across the edge inside it.
  const DWORD edge = pixels.At(50, 20);
  // Neither panel holds both colours, so red and blue together in one pixel can only come from the
  // blur.
  EXPECT_GT(RedOf(edge), 40);
  EXPECT_GT(BlueOf(edge), 40);
  // Inside the button but 23 pixels from the colour edge, beyond the reach of the blur; being
  // exact, it also shows that the button's own rim does not darken.
  EXPECT_EQ(pixels.At(27, 20), 0xFFFF0000u);
}

// Supplies three single-colour images, so the colour at the centre of a button tells which image
// was painted.
class RoundButtonImageTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [name, rgb] :
         {std::pair{"green.bmp", 0x00FF00u}, std::pair{"red.bmp", 0xFF0000u},
          std::pair{"blue.bmp", 0x0000FFu}}) {
      // The init capture copies the value under a new name, because a structured binding cannot be
      // captured directly before C++20.
      folder_.Write(name, MakeBmp(4, 4, [rgb = rgb](int, int) { return rgb; }));
    }
  }

  // The colour at the centre of a 40 x 40 button in a state.
  DWORD CentreColour(const wchar_t* attributes, UINT state, bool enabled = true) {
    ViewTree tree;
    const std::wstring markup = std::wstring(L"<RoundButton name=\"b\" ") + attributes + L"/>";
    EXPECT_NE(tree.Build(markup.c_str(), 40, 40), nullptr);
    auto* button = static_cast<CRoundButtonUI*>(tree.Find(L"b"));
    button->SetEnabled(enabled);
    // Set after SetEnabled, so the state word under test is the last one written before painting.
    button->SetButtonState(state);
    return tree.Render().At(20, 20);
  }

  ScopedResourceFolder folder_;
};

TEST_F(RoundButtonImageTest, StateImagesFallBackToTheNormalImage) {
  // gone.bmp is never written to the folder, which makes the pushed image fail to load.
  const wchar_t kImages[] =
      L"normalimage=\"green.bmp\" hotimage=\"red.bmp\" pushedimage=\"gone.bmp\"";
  EXPECT_EQ(CentreColour(kImages, 0), 0xFF00FF00u);
  EXPECT_EQ(CentreColour(kImages, uifw::ButtonStateHot), 0xFFFF0000u);
  // An image that cannot be drawn gives way to the normal image.
  EXPECT_EQ(CentreColour(kImages, uifw::ButtonStatePushed), 0xFF00FF00u);
  // The disabled bit follows the control, whatever the state word said.
  EXPECT_EQ(CentreColour(L"normalimage=\"green.bmp\" disabledimage=\"blue.bmp\"",
                         uifw::ButtonStateDisabled),
            0xFF00FF00u);
  // The state word is 0 here, so the disabled image can only have been chosen because the control
  // itself is disabled.
  EXPECT_EQ(CentreColour(L"normalimage=\"green.bmp\" disabledimage=\"blue.bmp\"", 0, false),
            0xFF0000FFu);
}

TEST_F(RoundButtonImageTest, ForeImageOfTheStateComesFirst) {
  const wchar_t kImages[] =
      L"foreimage=\"green.bmp\" hotforeimage=\"red.bmp\" disabledforeimage=\"blue.bmp\"";
  // With no state set, the plain fore image is used although the others are given too.
  EXPECT_EQ(CentreColour(kImages, 0), 0xFF00FF00u);
  EXPECT_EQ(CentreColour(kImages, uifw::ButtonStateHot), 0xFFFF0000u);
  // The status image slot has set the disabled bit from the control by then.
  EXPECT_EQ(CentreColour(kImages, uifw::ButtonStateDisabled), 0xFF00FF00u);
  EXPECT_EQ(CentreColour(kImages, 0, false), 0xFF0000FFu);
  // Pushed shows only the plain fore image.
  EXPECT_EQ(CentreColour(kImages, uifw::ButtonStatePushed | uifw::ButtonStateHot), 0xFF00FF00u);
}

TEST(RoundButtonTest, DashedBorderLeavesGaps) {
  const ViewPixels pixels = RenderButton(
      L"bordersize=\"2\" bordercolor=\"#FF000000\" roundcorner=\"4\" dashinterval=\"6,6\" "
      L"dashphase=\"0\"",
      0);
  int drawn = 0;
  int gaps = 0;
  // The range keeps clear of the rounded corners, and row 1 lies within the 2 pixel stroke.
  for (int x = 8; x < 52; ++x) {
    if (AlphaOf(pixels.At(x, 1)) > 128) {
      ++drawn;
    } else {
      ++gaps;
    }
  }
  // Dashes and gaps of 6 should share the 44 columns about evenly, near 22 each; 12 leaves room
  // for the phase and for soft dash ends.
  EXPECT_GT(drawn, 12);
  EXPECT_GT(gaps, 12);
}

}  // namespace
}  // namespace uiext
