// Rendering of Skia-painted controls: fills and gradients, states, opacity, clips and borders.
#include "uiextension/views/skiacontrol/skia_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SkBitmap.h"
#include "SkCanvas.h"
#include "uiextension/views/skiacontrol/dib_bitmap.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiextension/views/skiacontrol/skia_control_instances.h"
#include "uiextension/views/skiacontrol/tests/skia_control_test_util.h"

namespace uiext {
namespace {

// Mostly one primary colour, nearly opaque (anti-aliased edges lose a little coverage).
bool IsRed(DWORD p) {
  // The alpha limit also rejects half-transparent red, which is stored as 0x80800000.
  return AlphaOf(p) > 200 && RedOf(p) > 200 && GreenOf(p) < 60 && BlueOf(p) < 60;
}
bool IsGreen(DWORD p) {
  return AlphaOf(p) > 200 && GreenOf(p) > 200 && RedOf(p) < 60 && BlueOf(p) < 60;
}
bool IsBlue(DWORD p) {
  return AlphaOf(p) > 200 && BlueOf(p) > 200 && RedOf(p) < 60 && GreenOf(p) < 60;
}

// Builds a tree for one picture and drops it afterwards, so nothing carries over between calls.
// EXPECT is used because the function returns a value; after a failed build it still renders,
// which is why some callers check the size before reading pixels.
RenderedPixels RenderMarkup(const std::wstring& markup, int width, int height) {
  SkiaTree tree;
  EXPECT_NE(tree.Build(markup.c_str(), width, height), nullptr);
  return tree.Render();
}

TEST(SkiaControlPaintTest, FlatBackgroundFillsThePosition) {
  const RenderedPixels pixels = RenderMarkup(L"<ControlEx bkcolor=\"#FFFF0000\" />", 20, 10);
  ASSERT_EQ(pixels.width(), 20);
  ASSERT_EQ(pixels.height(), 10);
  // The first and the last pixel together show that the fill reaches the edges without an inset or
  // a blended rim.
  EXPECT_EQ(pixels.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(pixels.At(19, 9), 0xFFFF0000u);
}

// Without a direction the gradient runs from top to bottom, and "hor" runs from left to right.
// Degrees turn clockwise from 0, which points up: 90 points right, and 45 goes from the lower left
// to the upper right. Whole turns are taken off, so 450 - 360 = 90 gives the same picture as 90.
TEST(SkiaControlPaintTest, GradientBackgroundFollowsTheDirection) {
  struct Case {
    const wchar_t* gradient;
    POINT red;
    POINT blue;
  };
  const Case cases[] = {
      {L"", {50, 2}, {50, 97}},       {L"hor", {2, 50}, {97, 50}},
      {L"90deg", {2, 50}, {97, 50}},  {L"0deg", {50, 97}, {50, 2}},
      {L"180deg", {50, 2}, {50, 97}}, {L"270deg", {97, 50}, {2, 50}},
      {L"450deg", {2, 50}, {97, 50}}, {L"45deg", {1, 98}, {98, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gradient=\"" << std::wstring(c.gradient).c_str() << "\"");
    const RenderedPixels pixels = RenderMarkup(
        std::wstring(L"<ControlEx bkcolor=\"#FFFF0000\" bkcolor2=\"#FF0000FF\" gradient=\"") +
            c.gradient + L"\" />",
        100, 100);
    // The points lie just inside the ends of the gradient, where the mixed colours still pass the
    // limits of IsRed and IsBlue.
    EXPECT_TRUE(IsRed(pixels.At(c.red.x, c.red.y))) << std::hex << pixels.At(c.red.x, c.red.y);
    EXPECT_TRUE(IsBlue(pixels.At(c.blue.x, c.blue.y))) << std::hex << pixels.At(c.blue.x, c.blue.y);
  }
}

TEST(SkiaControlPaintTest, NegativeAngleTakesItsTurnFromTheNumberItself) {
  auto render = [](const wchar_t* gradient) {
    return RenderMarkup(std::wstring(L"<ControlEx bkcolor=\"#FFFF0000\" bkcolor2=\"#FF0000FF\" "
                                     L"gradient=\"") +
                            gradient + L"\" />",
                        60, 40);
  };
  // -30deg lies in the 270..359 quadrant with a 30 degree turn: the direction of 300deg.
  const RenderedPixels minus30 = render(L"-30deg");
  const RenderedPixels deg300 = render(L"300deg");
  const RenderedPixels deg330 = render(L"330deg");
  bool differs_from_330 = false;
  // Four points near the corners and the centre, so that a different direction shows up in at
  // least one of them.
  for (POINT p : {POINT{1, 1}, POINT{58, 38}, POINT{30, 20}, POINT{58, 1}, POINT{1, 38}}) {
    EXPECT_EQ(minus30.At(p.x, p.y), deg300.At(p.x, p.y)) << p.x << "," << p.y;
    differs_from_330 |= minus30.At(p.x, p.y) != deg330.At(p.x, p.y);
  }
  // Guards the comparison above: if 300 and 330 degrees gave equal pixels at these points,
  // matching 300 would prove nothing.
  EXPECT_TRUE(differs_from_330);
}

// A repaint of part of the control draws that part of the one gradient over the whole control,
// not a gradient squeezed into the paint rectangle.
TEST(SkiaControlPaintTest, GradientUnderAPartialRepaintSpansTheWholeControl) {
  SkiaTree tree;
  uifw::CControlUI* control = tree.Build(
      L"<ControlEx bkcolor=\"#FFFF0000\" bkcolor2=\"#FF0000FF\" gradient=\"hor\" />", 100, 20);
  ASSERT_NE(control, nullptr);
  // Both bitmaps have the size of the control, so a pixel has the same index in each and can be
  // compared directly.
  DibBitmap whole(100, 20);
  DibBitmap part(100, 20);
  SkiaCanvasManager* manager = SkiaCanvasManager::GetInstance();
  manager->PaintControlToDib(control, RECT{0, 0, 100, 20}, whole.GetHBitmap(), whole.GetBits(),
                             nullptr, false);
  manager->PaintControlToDib(control, RECT{60, 0, 100, 20}, part.GetHBitmap(), part.GetBits(),
                             nullptr, false);
  const auto at = [](const DibBitmap& dib, int x) {
    // Row 10 of a bitmap 100 pixels wide. The gradient is horizontal, so the rows are alike and it
    // does not matter whether they are stored from the top or from the bottom.
    return static_cast<const DWORD*>(dib.GetBits())[10 * 100 + x];
  };
  // The point x = 30 lies left of the paint rectangle, so it must stay untouched.
  EXPECT_EQ(at(part, 30), 0u);
  for (int x = 60; x < 100; ++x) EXPECT_EQ(at(part, x), at(whole, x)) << x;
  // 60 % of the way from red to blue, not red again at the paint rectangle's left edge.
  EXPECT_GT(BlueOf(at(part, 61)), RedOf(at(part, 61)));
  EXPECT_TRUE(IsBlue(at(part, 99)));
}

// With a unit but no number the background is not drawn at all; it does not fall back to the flat
// first colour.
TEST(SkiaControlPaintTest, AngleWithoutNumberDrawsNoGradient) {
  const RenderedPixels pixels = RenderMarkup(
      L"<ControlEx bkcolor=\"#FFFF0000\" bkcolor2=\"#FF0000FF\" gradient=\"deg\" />", 20, 20);
  EXPECT_EQ(pixels.At(10, 10), 0u);
}

TEST(SkiaControlPaintTest, OpacityScalesFlatAndGradientAlpha) {
  const RenderedPixels flat =
      RenderMarkup(L"<ControlEx bkcolor=\"#FFFF0000\" opacity=\"0.5\" />", 10, 10);
  // Half of 255 is 127.5. The flat fill ends at 0x80 = 128 and the gradient below at 127, so the
  // two paths have different expected values. Red is 0x80 too, because the pixels are
  // premultiplied.
  EXPECT_EQ(flat.At(5, 5), 0x80800000u);
  const RenderedPixels gradient = RenderMarkup(
      L"<ControlEx bkcolor=\"#FFFF0000\" bkcolor2=\"#FFFF0000\" opacity=\"0.5\" />", 10, 10);
  EXPECT_EQ(AlphaOf(gradient.At(5, 5)), 127);
  // Markup beyond the range is brought into 0..1.
  const RenderedPixels beyond =
      RenderMarkup(L"<ControlEx bkcolor=\"#FFFF0000\" opacity=\"1.5\" />", 10, 10);
  EXPECT_EQ(beyond.At(5, 5), 0xFFFF0000u);
}

TEST(SkiaControlPaintTest, GradientPositionsNeedOnePerColour) {
  // One position for two colours: the stops are spaced evenly, so the middle is a mix.
  const RenderedPixels pixels = RenderMarkup(
      L"<ControlEx bkcolor=\"#FFFF0000\" bkcolor2=\"#FF0000FF\" gradient=\"hor\" "
      L"gradientpos=\"0.9\" />",
      100, 10);
  // Halfway between evenly spaced stops red and blue are each near 127, well above the limit of
  // 90.
  EXPECT_GT(BlueOf(pixels.At(50, 5)), 90);
  EXPECT_GT(RedOf(pixels.At(50, 5)), 90);
}

// An option whose state decides its colours.
class OptionStateTest : public testing::Test {
 protected:
  // Builds the option as the root, 20 x 20, and looks it up by name. The result is null if the
  // build failed, so each test checks it first.
  uifw::COptionUI* Build(const wchar_t* attributes) {
    tree_.Build((std::wstring(L"<OptionEx name=\"o\" ") + attributes + L" />").c_str(), 20, 20);
    return static_cast<uifw::COptionUI*>(tree_.Find(L"o"));
  }
  // A member, so that the option outlives Build and can be rendered again after its state has
  // changed.
  SkiaTree tree_;
};

TEST_F(OptionStateTest, HotStateTakesTheStyleSecondColour) {
  uifw::COptionUI* option =
      Build(L"bkcolor=\"#FFFF0000\" bkcolor2=\"#FF00FF00\" hotbkcolor2=\"#FF0000FF\"");
  ASSERT_NE(option, nullptr);
  // The gradient runs downwards by default: row 19 shows the second colour and row 0 the first.
  EXPECT_TRUE(IsGreen(tree_.Render().At(10, 19)));
  option->SetButtonState(uifw::ButtonStateHot);
  EXPECT_TRUE(IsBlue(tree_.Render().At(10, 19)));
  // The hot state replaces only the second colour; the first still comes from "bkcolor".
  EXPECT_TRUE(IsRed(tree_.Render().At(10, 0)));
}

TEST_F(OptionStateTest, DisabledBitWinsOverHot) {
  uifw::COptionUI* option = Build(L"bkcolor=\"#FFFF0000\" hotbkcolor=\"#FF00FF00\"");
  ASSERT_NE(option, nullptr);
  option->SetButtonState(uifw::ButtonStateHot);
  EXPECT_TRUE(IsGreen(tree_.Render().At(10, 10)));
  option->SetEnabled(false);
  // Set after SetEnabled with both bits given, so that hot and disabled stand together whatever
  // SetEnabled did to the state. No disabled colour is given, so the normal red shows instead of
  // the hot green.
  option->SetButtonState(uifw::ButtonStateHot | uifw::ButtonStateDisabled);
  EXPECT_TRUE(IsRed(tree_.Render().At(10, 10)));
}

TEST_F(OptionStateTest, SelectedOptionUsesOnlySelectedColours) {
  uifw::COptionUI* option = Build(L"bkcolor=\"#FFFF0000\" selectedbkcolor2=\"#FF0000FF\"");
  ASSERT_NE(option, nullptr);
  option->Selected(true, false);
  // No "selectedbkcolor": the style's selected second colour is the only colour.
  EXPECT_EQ(tree_.Render().At(10, 10), 0xFF0000FFu);
}

TEST(SkiaControlPaintTest, HotEditIgnoresTheBaseSecondColour) {
  SkiaTree tree;
  uifw::CControlUI* edit = tree.Build(
      L"<EditEx bkcolor=\"#FFFF0000\" bkcolor2=\"#FF00FF00\" hotbkcolor2=\"#FF0000FF\" />", 20, 20);
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(IsGreen(tree.Render().At(10, 19)));
  uifw::ControlEvent enter;
  enter.Type = uifw::UIEVENT_MOUSEENTER;
  enter.ptMouse = POINT{10, 10};
  // The edit becomes hot through a mouse event rather than by setting the state, so this also
  // covers the path from the event to the painted colour.
  edit->DoEvent(enter);
  // Masked, because other state bits may be set alongside hot.
  ASSERT_EQ(static_cast<CEditExUI*>(edit)->GetButtonState() & uifw::ButtonStateHot,
            uifw::ButtonStateHot);
  EXPECT_TRUE(IsBlue(tree.Render().At(10, 19)));
}

TEST(SkiaControlPaintTest, ForeColourWinsOverTheForeGradient) {
  const RenderedPixels flat = RenderMarkup(
      L"<ControlEx forecolor=\"#FF00FF00\" foregradientcolors=\"#FFFF0000,#FF0000FF\" />", 20, 20);
  EXPECT_EQ(flat.At(10, 10), 0xFF00FF00u);
  // Without "forecolor" the list is used, and it follows the same "gradient" direction as the
  // background.
  const RenderedPixels gradient = RenderMarkup(
      L"<ControlEx gradient=\"hor\" foregradientcolors=\"#FFFF0000,#FF0000FF\" />", 100, 10);
  EXPECT_TRUE(IsRed(gradient.At(1, 5)));
  EXPECT_TRUE(IsBlue(gradient.At(98, 5)));
}

TEST(SkiaControlPaintTest, ProgressForeColourCoversTheWholeBar) {
  const RenderedPixels pixels = RenderMarkup(
      L"<ProgressEx forecolor=\"#FF00FF00\" min=\"0\" max=\"100\" value=\"10\" />", 100, 10);
  EXPECT_EQ(pixels.At(5, 5), 0xFF00FF00u);
  // The value is 10 of 100, so a fill that followed the progress would end near x = 10. Green at
  // 95 shows that the fore colour ignores the value.
  EXPECT_EQ(pixels.At(95, 5), 0xFF00FF00u);
}

// Skia controls count against the window's paint budget as the framework's do: of 20 controls as
// large as a 16 Mi-pixel window, the 15 that fit after the root's pixels are painted and the
// red ones after them are not.
TEST(SkiaControlPaintTest, ControlsPastThePaintBudgetAreNotPainted) {
  // 4096 x 4096 is 16,777,216 pixels, the 16 Mi of the comment above.
  constexpr int kSide = 4096;
  std::wstring markup = L"<VerticalLayout>";
  for (int i = 0; i < 20; ++i) {
    // The controls float at the same place, so each one painted covers those before it and the
    // centre shows the last one painted. A red centre means that more than 15 were painted.
    markup += std::wstring(L"<ControlEx float=\"true\" pos=\"0,0,4096,4096\" bkcolor=\"") +
              (i < 15 ? L"#FF00FF00" : L"#FFFF0000") + L"\" />";
  }
  const RenderedPixels pixels = RenderMarkup(markup + L"</VerticalLayout>", kSide, kSide);
  // Stops here if the large picture was not made, before a pixel in its middle is read.
  ASSERT_EQ(pixels.width(), kSide);
  EXPECT_EQ(pixels.At(kSide / 2, kSide / 2), 0xFF00FF00u);
}

TEST(SkiaControlClipTest, RoundCornerCutsTheCorners) {
  const RenderedPixels pixels =
      RenderMarkup(L"<ControlEx bkcolor=\"#FFFF0000\" roundcorner=\"10\" />", 40, 40);
  EXPECT_EQ(pixels.At(0, 0), 0u);
  EXPECT_EQ(pixels.At(39, 39), 0u);
  // The middle of the top edge lies between the two corner arcs and must stay fully covered.
  EXPECT_EQ(pixels.At(20, 0), 0xFFFF0000u);
  EXPECT_EQ(pixels.At(20, 20), 0xFFFF0000u);
}

// The four numbers of "roundrect" are radii in the order upper left, upper right, lower right,
// lower left, not the sides of a rectangle. A radius of 0 leaves that corner square.
TEST(SkiaControlClipTest, RoundRectShapesEachCorner) {
  const RenderedPixels pixels =
      RenderMarkup(L"<ControlEx bkcolor=\"#FFFF0000\" roundrect=\"10,0,10,0\" />", 40, 40);
  EXPECT_EQ(pixels.At(0, 0), 0u);            // upper-left rounded
  EXPECT_EQ(pixels.At(39, 0), 0xFFFF0000u);  // upper-right square
  EXPECT_EQ(pixels.At(39, 39), 0u);          // lower-right rounded
  EXPECT_EQ(pixels.At(0, 39), 0xFFFF0000u);  // lower-left square
}

TEST(SkiaControlClipTest, EveryInstancePaintsItsRoundBackground) {
  // These are the factory names without the leading "C" and the trailing "UI", as markup writes
  // them.
  for (const wchar_t* element :
       {L"ControlEx", L"EditEx", L"RichEditEx", L"HorizontalLayoutEx", L"VerticalLayoutEx",
        L"ContainerEx", L"OptionEx", L"LabelEx", L"ListHeaderEx", L"ComboEx", L"TextEx",
        L"TabLayoutEx", L"ProgressEx", L"List2Ex", L"TileLayoutEx", L"CheckBoxEx", L"HBoxEx",
        L"VBoxEx", L"DragableHost"}) {
    SCOPED_TRACE(testing::Message() << std::wstring(element).c_str());
    // Inside a plain layout, which paints nothing of its own; list items, which only a list
    // places, paint their item background instead.
    const RenderedPixels pixels = RenderMarkup(
        std::wstring(L"<VerticalLayout><") + element +
            L" height=\"40\" bkcolor=\"#FFFF0000\" roundcorner=\"10\" /></VerticalLayout>",
        40, 40);
    ASSERT_EQ(pixels.width(), 40);
    EXPECT_EQ(pixels.At(20, 20), 0xFFFF0000u);
    EXPECT_EQ(pixels.At(0, 0), 0u);
  }
}

// Calls the clip methods directly on a canvas, without a window, so that the clip and the save
// count can be seen on their own.
TEST(SkiaControlClipTest, SmallerPaintRectangleNarrowsTheRoundClip) {
  SkiaTree tree;
  auto* control =
      static_cast<CControlExUI*>(tree.Build(L"<ControlEx roundcorner=\"10\" />", 40, 40));
  ASSERT_NE(control, nullptr);
  // The bitmap uses this memory without copying it, so the vector must outlive the canvas, and the
  // pixels can be read straight from it.
  std::vector<uint32_t> pixels(40 * 40, 0);
  SkBitmap bitmap;
  bitmap.installPixels(SkImageInfo::Make(40, 40, kBGRA_8888_SkColorType, kPremul_SkAlphaType),
                       pixels.data(), 40 * 4);
  SkCanvas canvas(bitmap);
  // The paint rectangle covers the left half only. The clip must be the part common to this
  // rectangle and the round shape.
  control->OpenPaintClip(&canvas, *control, RECT{0, 0, 20, 40});
  // drawColor fills everything the clip lets through, so the coloured pixels show the clip itself.
  canvas.drawColor(0xFFFF0000);
  control->ClosePaintClip(&canvas);
  // The second call finds the count at 0 and must do nothing. If it restored again, it could undo
  // a save made by someone else.
  control->ClosePaintClip(&canvas);
  EXPECT_EQ(pixels[20 * 40 + 10], 0xFFFF0000u);
  // The point x = 30 is inside the round shape but outside the paint rectangle; pixel 0 is the
  // reverse, inside the rectangle but cut by the corner.
  EXPECT_EQ(pixels[20 * 40 + 30], 0u);
  EXPECT_EQ(pixels[0], 0u);
  EXPECT_EQ(control->m_nClipSaveCount, 0);
  // A Skia canvas reports 1 when no save is outstanding, so opening and closing are in balance.
  EXPECT_EQ(canvas.getSaveCount(), 1);
}

TEST(SkiaControlClipTest, HollowRectIsCutOut) {
  const RenderedPixels pixels =
      RenderMarkup(L"<ControlEx bkcolor=\"#FFFF0000\" hollowrect=\"10,10,30,30\" />", 40, 40);
  EXPECT_EQ(pixels.At(20, 20), 0u);
  // Just inside the hollow's corner: without "hollowroundcorner" the cut-out has square corners.
  EXPECT_EQ(pixels.At(11, 11), 0u);
  EXPECT_EQ(pixels.At(5, 5), 0xFFFF0000u);
  EXPECT_EQ(pixels.At(35, 20), 0xFFFF0000u);
}

// Whether a pixel centre lies outside the rounded corners of a width x height shape (with a
// little room for antialiased edges); radii are upper-left, upper-right, lower-right, lower-left.
bool OutsideTheCorners(double x, double y, int width, int height, const int radii[4]) {
  // The centre of each corner's circle lies one radius in from both of its sides.
  const double centres[4][2] = {{radii[0] * 1.0, radii[0] * 1.0},
                                {width - radii[1] * 1.0, radii[1] * 1.0},
                                {width - radii[2] * 1.0, height - radii[2] * 1.0},
                                {radii[3] * 1.0, height - radii[3] * 1.0}};
  const bool left[4] = {true, false, false, true};
  const bool top[4] = {true, true, false, false};
  for (int i = 0; i < 4; ++i) {
    const double cx = centres[i][0];
    const double cy = centres[i][1];
    // Only pixels between the centre and the corner are measured. With a radius of 0 that area is
    // empty, so a square corner never reports a pixel of the shape.
    const bool in_band = (left[i] ? x < cx : x > cx) && (top[i] ? y < cy : y > cy);
    // For radius 15 the first pixel centre (0.5, 0.5) is about 20.5 from (15, 15), more than
    // 15.75, so it counts as outside.
    if (in_band && std::hypot(x - cx, y - cy) > radii[i] + 0.75) return true;
  }
  return false;
}

// Text goes into the device context, not through the canvas; it is cut by the same shape, by
// whichever painter draws it.
TEST(SkiaControlClipTest, TextStaysInsideTheShape) {
  // The empty string leaves the choice of painter at its default; the other two switch to GDI and
  // GDI+ text.
  for (const wchar_t* painter : {L"", L"usegditext=\"true\"", L"gdiplustext=\"true\""}) {
    SCOPED_TRACE(testing::Message() << std::wstring(painter).c_str());
    const std::wstring text =
        std::wstring(L"text=\"WWWWWWWWWWWWWWWWWW\" textcolor=\"#FF000000\" ") + painter;
    // The hollow cut-out holds no ink; the text shows left and right of it.
    const RenderedPixels hollow =
        RenderMarkup(L"<LabelEx hollowrect=\"10,0,90,40\" " + text + L" />", 100, 40);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 100; ++x) {
        // The label has no background, so a pixel with any alpha must come from the text.
        const bool ink = AlphaOf(hollow.At(x, y)) != 0;
        (x >= 10 && x < 90 ? inside : outside) += ink ? 1 : 0;
      }
    }
    EXPECT_EQ(inside, 0);
    // Makes sure that text was drawn at all, in the strips of 10 pixels left and right of the
    // hollow. Without this, a label that painted nothing would pass.
    EXPECT_GT(outside, 20);
    // No ink where a rounded corner leaves nothing of a 60 x 30 shape; the text is placed into
    // a rounded corner.
    struct Shape {
      const wchar_t* attributes;
      int radii[4];  // upper-left, upper-right, lower-right, lower-left
    };
    // Each alignment pushes the text into a corner that is rounded, where ink would escape if the
    // clip were missing.
    const Shape shapes[] = {
        // A stadium: Skia shrinks the 30-pixel radii to half the height.
        {L"roundcorner=\"30\" align=\"left\" valign=\"top\"", {15, 15, 15, 15}},
        {L"roundrect=\"15,0,15,0\" align=\"right\" valign=\"bottom\"", {15, 0, 15, 0}},
        {L"roundrect=\"0,15,0,15\" align=\"left\" valign=\"bottom\"", {0, 15, 0, 15}},
    };
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(testing::Message() << std::wstring(shape.attributes).c_str());
      const RenderedPixels round = RenderMarkup(
          L"<LabelEx " + std::wstring(shape.attributes) + L" " + text + L" />", 60, 30);
      int escaped = 0;
      int drawn = 0;
      for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x) {
          const bool ink = AlphaOf(round.At(x, y)) != 0;
          drawn += ink ? 1 : 0;
          // Half a pixel is added because the test measures from pixel centres, not from their
          // upper-left corners.
          if (ink && OutsideTheCorners(x + 0.5, y + 0.5, 60, 30, shape.radii)) ++escaped;
        }
      }
      EXPECT_EQ(escaped, 0);
      EXPECT_GT(drawn, 50);
    }
  }
}

TEST(SkiaControlClipTest, ClipChildKeepsChildrenInsideTheRoundShape) {
  // The text also closes the container, so both renderings below share the child and differ only
  // in the container's attributes.
  const wchar_t* child = L"<ControlEx bkcolor=\"#FF00FF00\" /></ContainerEx>";
  const RenderedPixels clipped = RenderMarkup(
      std::wstring(L"<ContainerEx roundcorner=\"12\" clipchild=\"true\">") + child, 40, 40);
  EXPECT_EQ(clipped.At(0, 0), 0u);
  EXPECT_EQ(clipped.At(20, 20), 0xFF00FF00u);
  const RenderedPixels unclipped =
      RenderMarkup(std::wstring(L"<ContainerEx roundcorner=\"12\">") + child, 40, 40);
  // Rounding the container does not clip its children by itself: the child fills the whole square,
  // corners included.
  EXPECT_EQ(unclipped.At(0, 0), 0xFF00FF00u);
}

TEST(SkiaControlClipTest, ClipChildDrawsTheBorderOverTheChildren) {
  const RenderedPixels pixels = RenderMarkup(
      L"<ContainerEx roundcorner=\"4\" bordersize=\"2\" bordercolor=\"#FFFF0000\" "
      L"clipchild=\"true\"><ControlEx bkcolor=\"#FF00FF00\" /></ContainerEx>",
      40, 40);
  // The child covers the whole container, so red at the edge means that the border was painted
  // after the child and not before it.
  EXPECT_TRUE(IsRed(pixels.At(0, 20)));
  EXPECT_EQ(pixels.At(20, 20), 0xFF00FF00u);
}

TEST(SkiaControlClipTest, WithoutClipChildTheChildrenCoverTheBorder) {
  const RenderedPixels pixels = RenderMarkup(
      L"<ContainerEx roundcorner=\"4\" bordersize=\"2\" bordercolor=\"#FFFF0000\">"
      L"<ControlEx bkcolor=\"#FF00FF00\" /></ContainerEx>",
      40, 40);
  // The counterpart to the test above: without "clipchild" the border is painted first and the
  // child hides it.
  EXPECT_EQ(pixels.At(0, 20), 0xFF00FF00u);
}

TEST(SkiaControlBorderTest, SquareControlWithHalfSideRadiusGetsACircle) {
  const RenderedPixels pixels = RenderMarkup(
      L"<ControlEx roundcorner=\"20\" bordersize=\"2\" bordercolor=\"#FFFF0000\" />", 40, 40);
  // Radius 19.25 around (20, 20): the stroke covers 18.25 to 20.25.
  EXPECT_TRUE(IsRed(pixels.At(20, 0))) << std::hex << pixels.At(20, 0);
  EXPECT_TRUE(IsRed(pixels.At(0, 20))) << std::hex << pixels.At(0, 20);
  EXPECT_TRUE(IsRed(pixels.At(39, 20))) << std::hex << pixels.At(39, 20);
  EXPECT_TRUE(IsRed(pixels.At(20, 39))) << std::hex << pixels.At(20, 39);
  // A border without a background colour leaves the inside clear.
  EXPECT_EQ(pixels.At(20, 20), 0u);
  // The centre of this pixel is about 23 from (20, 20), outside the stroke's outer edge at 20.25.
  EXPECT_EQ(pixels.At(3, 3), 0u);
}

// The stroke of width 2 is centred one pixel inside the edge and so covers 0 to 2: pixels 0 and 1
// are full and pixel 2 is clear. Centred on the edge itself, half of it would be lost. The control
// is not square, which keeps it apart from the circle case.
TEST(SkiaControlBorderTest, RoundBorderIsInsetByHalfItsWidth) {
  const RenderedPixels pixels = RenderMarkup(
      L"<ControlEx roundcorner=\"4\" bordersize=\"2\" bordercolor=\"#FFFF0000\" />", 40, 30);
  EXPECT_EQ(pixels.At(0, 15), 0xFFFF0000u);
  EXPECT_EQ(pixels.At(1, 15), 0xFFFF0000u);
  EXPECT_EQ(pixels.At(2, 15), 0u);
  EXPECT_EQ(pixels.At(39, 15), 0xFFFF0000u);
  EXPECT_EQ(pixels.At(0, 0), 0u);
}

// The colour alone paints nothing, since the border width is 0 unless "bordersize" is given.
TEST(SkiaControlBorderTest, BorderNeedsAWidth) {
  const RenderedPixels pixels =
      RenderMarkup(L"<ControlEx roundcorner=\"4\" bordercolor=\"#FFFF0000\" />", 40, 30);
  EXPECT_EQ(pixels.At(0, 15), 0u);
}

// Without rounding the border comes from the framework, in the whole-number width that
// "bordersize" also sets there.
TEST(SkiaControlBorderTest, SquareBorderIsTheFrameworks) {
  const RenderedPixels pixels =
      RenderMarkup(L"<ControlEx bordersize=\"1\" bordercolor=\"#FFFF0000\" />", 40, 30);
  EXPECT_EQ(pixels.At(0, 15), 0xFFFF0000u);
  EXPECT_EQ(pixels.At(20, 15), 0u);
}

// The number of ink runs along row y between x0 and x1.
int InkRuns(const RenderedPixels& pixels, int y, int x0, int x1) {
  // Counts the changes from clear to ink in the half-open range from x0 to x1. A dash already
  // running at x0 counts as one, and ink at 10 to 14 and 20 to 24 gives 2. Faint antialiased
  // pixels count as gaps.
  int runs = 0;
  bool inside = false;
  for (int x = x0; x < x1; ++x) {
    const bool ink = AlphaOf(pixels.At(x, y)) > 128;
    if (ink && !inside) ++runs;
    inside = ink;
  }
  return runs;
}

TEST(SkiaControlBorderTest, BorderStyleChoosesTheDash) {
  struct Case {
    int style;
    int min_runs;
    int max_runs;
  };
  // Along 80 pixels of the top edge: dashes of 5 on 5 off, dots of 1 on 4 off.
  const Case cases[] = {{0, 1, 1}, {1, 7, 9}, {2, 15, 17}, {7, 1, 1}};
  // A period of 5 + 5 = 10 fits 8 times into 80 pixels and one of 1 + 4 = 5 fits 16 times; one
  // more or less is allowed because the pattern need not start at x = 10. Styles 0 and 7 are
  // solid, a single run.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "borderstyle=" << c.style);
    const RenderedPixels pixels = RenderMarkup(
        L"<ControlEx roundcorner=\"2\" bordersize=\"1\" bordercolor=\"#FFFF0000\" borderstyle=\"" +
            std::to_wstring(c.style) + L"\" />",
        100, 20);
    // Row 0 between 10 and 90 keeps clear of the rounded corners, where the border leaves the row.
    const int runs = InkRuns(pixels, 0, 10, 90);
    EXPECT_GE(runs, c.min_runs);
    EXPECT_LE(runs, c.max_runs);
  }
}

TEST(SkiaControlBorderTest, GradientBorderRunsAlongTheDirection) {
  const RenderedPixels pixels = RenderMarkup(
      L"<ControlEx gradient=\"hor\" bordersize=\"2\" gradientbordercolor=\"#FFFF0000,#FF0000FF\" "
      L"gradientborderpos=\"0,1\" />",
      100, 20);
  EXPECT_TRUE(IsRed(pixels.At(0, 10))) << std::hex << pixels.At(0, 10);
  EXPECT_TRUE(IsBlue(pixels.At(99, 10))) << std::hex << pixels.At(99, 10);
  // The gradient colours only the stroke; the inside stays clear.
  EXPECT_EQ(pixels.At(50, 10), 0u);
}

// The same kind of border as above but without "gradientborderpos" and "bordercolor" is not
// painted at all. Code that gives only a colour list must also give one of the two.
TEST(SkiaControlBorderTest, GradientBorderWithoutColourNeedsPositions) {
  const RenderedPixels pixels = RenderMarkup(
      L"<ControlEx bordersize=\"2\" gradientbordercolor=\"#FFFF0000,#FF0000FF\" />", 100, 20);
  EXPECT_EQ(pixels.At(0, 10), 0u);
}

TEST(SkiaControlBorderTest, OpacityFadesSolidAndGradientBorders) {
  const RenderedPixels solid = RenderMarkup(
      L"<ControlEx roundcorner=\"4\" bordersize=\"2\" bordercolor=\"#FFFF0000\" opacity=\"0.5\" />",
      40, 30);
  EXPECT_EQ(solid.At(0, 15), 0x80800000u);
  const RenderedPixels gradient = RenderMarkup(
      L"<ControlEx bordersize=\"2\" gradientbordercolor=\"#FFFF0000,#FFFF0000\" "
      L"gradientborderpos=\"0,1\" opacity=\"0.5\" />",
      40, 30);
  // As with the fills, half opacity ends at 128 for the solid colour and at 127 for the gradient.
  EXPECT_EQ(AlphaOf(gradient.At(0, 15)), 127);
}

// Walks one option through normal, hot and disabled. Both bits are set in the last step, so green
// shows that disabled is looked at before hot.
TEST_F(OptionStateTest, DisabledOptionUsesTheDisabledBorderGradient) {
  uifw::COptionUI* option = Build(
      L"bordersize=\"2\" gradientborderpos=\"0,1\" "
      L"gradientbordercolor=\"#FFFF0000,#FFFF0000\" "
      L"gradientdisabledbordercolor=\"#FF00FF00,#FF00FF00\" "
      L"gradienthotbordercolor=\"#FF0000FF,#FF0000FF\"");
  ASSERT_NE(option, nullptr);
  EXPECT_TRUE(IsRed(tree_.Render().At(0, 10)));
  option->SetButtonState(uifw::ButtonStateHot);
  EXPECT_TRUE(IsBlue(tree_.Render().At(0, 10)));
  option->SetEnabled(false);
  option->SetButtonState(uifw::ButtonStateDisabled | uifw::ButtonStateHot);
  EXPECT_TRUE(IsGreen(tree_.Render().At(0, 10)));
}

// Pushed takes the hot list, ahead of selected; a state whose list is empty falls back to the
// normal list.
TEST(SkiaControlBorderTest, PushedStateTakesTheHotBorderListOrFallsBack) {
  const std::wstring base =
      L"bordersize=\"2\" gradientborderpos=\"0,1\" "
      L"gradientbordercolor=\"#FFFF0000,#FFFF0000\" "
      L"gradientselectedbordercolor=\"#FF00FF00,#FF00FF00\"";
  struct Case {
    bool hot_list;
    UINT state;
    bool (*expected)(DWORD);
  };
  // The last row has a selected list that is not empty, yet red is expected: once pushed has
  // chosen the hot list and found it empty, the choice falls to the normal list and not to the
  // selected one.
  const Case cases[] = {
      {true, uifw::ButtonStatePushed, IsBlue},
      {true, uifw::ButtonStatePushed | uifw::ButtonStateSelected, IsBlue},
      {true, uifw::ButtonStateSelected, IsGreen},
      {false, uifw::ButtonStatePushed, IsRed},
      {false, uifw::ButtonStatePushed | uifw::ButtonStateSelected, IsRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hot list " << c.hot_list << " state " << c.state);
    // A new tree for each case, so that no state or colour list is left over from the case before.
    SkiaTree tree;
    const std::wstring hot = c.hot_list ? L" gradienthotbordercolor=\"#FF0000FF,#FF0000FF\"" : L"";
    ASSERT_NE(tree.Build((L"<OptionEx name=\"o\" " + base + hot + L" />").c_str(), 20, 20),
              nullptr);
    static_cast<uifw::COptionUI*>(tree.Find(L"o"))->SetButtonState(c.state);
    const DWORD edge = tree.Render().At(0, 10);
    EXPECT_TRUE(c.expected(edge)) << std::hex << edge;
  }
}

TEST(SkiaControlScaleTest, LengthsScaleWithTheWindowDpi) {
  SkiaTree tree;
  // Set before the build, so the control is created in a window that already has the 150 % scale.
  tree.manager()->GetDpiScaler()->SetDPI(144);
  auto* control = static_cast<CControlExUI*>(tree.Build(
      L"<ControlEx roundcorner=\"8\" roundrect=\"5,5,10,10\" bordersize=\"2\" />", 40, 40));
  ASSERT_NE(control, nullptr);
  // At 150 % the radius is 8 x 1.5 = 12. Radii are whole numbers, so 5 x 1.5 = 7.5 is rounded up
  // to 8 below, while the border width remains fractional.
  EXPECT_EQ(control->GetScaledRoundCorner(), 12);
  const RECT radii = control->GetScaledRoundRect();
  EXPECT_EQ(radii.left, 8);
  EXPECT_EQ(radii.top, 8);
  EXPECT_EQ(radii.right, 16);
  EXPECT_EQ(radii.bottom, 16);
  EXPECT_FLOAT_EQ(control->GetScaledBorderSize(), 3.0f);
}

}  // namespace
}  // namespace uiext
