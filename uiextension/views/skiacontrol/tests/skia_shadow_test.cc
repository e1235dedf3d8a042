// Tests of the drop shadow: the paint position it widens and the pixels it draws around, and
// never under, the control.
#include "uiextension/views/skiacontrol/skia_shadow.h"

#include <gtest/gtest.h>

#include <string>

#include "uiextension/views/skiacontrol/tests/pixel_probe.h"
#include "uiextension/views/skiacontrol/tests/skia_control_test_util.h"
#include "uiextension/views/skiacontrol/tests/skia_painter_test_util.h"

namespace uiext {
namespace {

constexpr RECT kPos = {100, 100, 200, 150};

// A Skia control at (100,100)-(200,150) in a window-less tree, painted into 300 x 250 pixels.
class ShadowTest : public testing::Test {
 protected:
  uifw::CControlUI* Build(const std::wstring& attributes, const wchar_t* element = L"ControlEx") {
    control_ =
        tree_.Build((L"<" + std::wstring(element) + L" " + attributes + L"/>").c_str(), 300, 250);
    EXPECT_NE(control_, nullptr);
    control_->SetPos(kPos, false);
    return control_;
  }

  RECT PaintPos() const {
    return ShadowPaintPos(control_->GetPos(), FieldsOf(control_), control_->GetManager());
  }

  void Paint(UINT state = 0) { Paint(PaintPos(), state); }
  void Paint(const RECT& paint, UINT state = 0) {
    target_.Fill({0, 0, 300, 250}, 0);
    PaintSkiaShadow(target_.canvas(), *control_, FieldsOf(control_), state, PaintPos(), paint);
  }

  int AlphaAt(int x, int y) const { return Alpha(target_.At(x, y)); }

  SkiaTree tree_;
  PainterTarget target_{300, 250};
  uifw::CControlUI* control_ = nullptr;
};

TEST_F(ShadowTest, PaintPositionGrowsByBlurAndOffset) {
  struct Case {
    const wchar_t* attributes;
    int dpi;
    RECT expected;
  };
  const Case cases[] = {
      {L"shadowblursize=\"10\"", 96, {90, 90, 210, 160}},
      {L"shadowblursize=\"10\" shadowoffset=\"4,6\"", 96, {90, 90, 214, 166}},
      {L"shadowblursize=\"10\" shadowoffset=\"-4,-6\"", 96, {86, 84, 210, 160}},
      // The blur is scaled by the DPI, the offset is not.
      {L"shadowblursize=\"10\" shadowoffset=\"4,6\"", 144, {85, 85, 219, 171}},
      {L"shadowblursize=\"0\" shadowbkcolor=\"#FF000000\"", 96, kPos},
      {L"", 96, kPos},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    Build(c.attributes);
    tree_.manager()->GetDpiScaler()->SetDPI(c.dpi);
    const RECT pos = PaintPos();
    EXPECT_TRUE(EqualRect(&pos, &c.expected))
        << pos.left << "," << pos.top << "," << pos.right << "," << pos.bottom;
    tree_.manager()->GetDpiScaler()->SetDPI(96);
  }
}

TEST_F(ShadowTest, OuterShadowFadesAroundTheShapeAndLeavesItsInside) {
  Build(L"shadowblursize=\"10\" shadowbkcolor=\"#FF000000\"");
  Paint();
  // Inside the shape nothing; outside, falling off with the distance, nothing beyond the
  // paint position.
  EXPECT_EQ(target_.At(150, 125), 0u);
  EXPECT_EQ(target_.At(101, 125), 0u);
  EXPECT_GT(AlphaAt(99, 125), AlphaAt(95, 125));
  EXPECT_GT(AlphaAt(95, 125), AlphaAt(91, 125));
  EXPECT_GT(AlphaAt(91, 125), 0);
  EXPECT_EQ(AlphaAt(89, 125), 0);
  EXPECT_EQ(AlphaAt(211, 125), 0);
  // Every side alike.
  EXPECT_EQ(AlphaAt(95, 125), AlphaAt(204, 125));
  EXPECT_EQ(AlphaAt(150, 95), AlphaAt(150, 154));
  EXPECT_EQ(Red(target_.At(95, 125)), 0);
}

TEST_F(ShadowTest, OffsetShadowLiesOnItsSideAndNeverUnderTheControl) {
  Build(L"shadowblursize=\"10\" shadowbkcolor=\"#FF000000\" shadowoffset=\"4,6\"");
  Paint();
  EXPECT_EQ(target_.At(150, 125), 0u);
  EXPECT_EQ(target_.At(199, 149), 0u);
  // The shifted shape's edge lies at x 204 and y 156: well inside the shadow on that side.
  EXPECT_GT(AlphaAt(202, 125), 150);
  EXPECT_GT(AlphaAt(150, 153), 150);
  EXPECT_LT(AlphaAt(97, 125), AlphaAt(202, 125));
  // Nothing beyond the paint position (90,90)-(214,166).
  EXPECT_EQ(AlphaAt(215, 125), 0);
  EXPECT_EQ(AlphaAt(150, 167), 0);
  EXPECT_EQ(AlphaAt(89, 125), 0);
}

TEST_F(ShadowTest, RoundShapeCastsARoundShadow) {
  Build(L"shadowblursize=\"6\" shadowbkcolor=\"#FF000000\" roundcorner=\"20\"");
  Paint();
  // Outside the rounded corner but inside the position: shadow, not the control.
  EXPECT_GT(AlphaAt(101, 101), 0);
  EXPECT_EQ(target_.At(150, 125), 0u);
  // Beside a straight edge the shadow is darker than beyond the rounded corner.
  EXPECT_GT(AlphaAt(98, 125), AlphaAt(98, 98));
}

TEST_F(ShadowTest, ColourFromStyleStateAndOpacity) {
  struct Case {
    const wchar_t* attributes;
    UINT state;
    int red;
    int alpha;
  };
  // The peak alpha of the outer blur next to the edge, at full colour alpha.
  Build(L"shadowblursize=\"10\" shadowbkcolor=\"#FFFF0000\"");
  Paint();
  const int full = AlphaAt(99, 125);
  ASSERT_GT(full, 50);
  const Case cases[] = {
      {L"shadowblursize=\"10\" shadowbkcolor=\"#FFFF0000\"", 0, full, full},
      {L"shadowblursize=\"10\" shadowbkcolor=\"#FFFF0000\" opacity=\"0.5\"", 0, -1, full / 2},
      // The style's colour for the state replaces the control's, even when that is 0.
      {L"shadowblursize=\"10\" shadowhotbkcolor=\"#FF0000FF\"", 8, 0, full},
      {L"shadowblursize=\"10\" shadowhotbkcolor=\"#FF0000FF\"", 0, 0, 0},
      {L"shadowblursize=\"10\"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    // A stateful control, whose style knows state colours.
    Build(c.attributes, L"HorizontalLayoutEx");
    Paint(c.state);
    EXPECT_NEAR(AlphaAt(99, 125), c.alpha, 2);
    if (c.red >= 0) {
      EXPECT_NEAR(Red(target_.At(99, 125)), c.red, 2);
    }
  }
}

TEST_F(ShadowTest, ShadowStaysInsideThePaintRectangle) {
  Build(L"shadowblursize=\"10\" shadowbkcolor=\"#FF000000\"");
  Paint(RECT{0, 0, 150, 250});
  EXPECT_GT(AlphaAt(95, 125), 0);
  EXPECT_EQ(AlphaAt(205, 125), 0);
  EXPECT_GT(AlphaAt(140, 95), 0);
  EXPECT_EQ(AlphaAt(160, 95), 0);
}

TEST_F(ShadowTest, NoCanvasOrNoColourDrawsNothing) {
  Build(L"shadowblursize=\"10\" shadowbkcolor=\"#FF000000\"");
  PaintSkiaShadow(nullptr, *control_, FieldsOf(control_), 0, PaintPos(), PaintPos());
  Build(L"shadowblursize=\"10\"");
  Paint();
  EXPECT_EQ(AlphaAt(95, 125), 0);
}

// Through the template's paint: the shadow is drawn before the control, outside its position.
TEST(ShadowPaintTest, RenderedControlCastsItsShadowOutsideItsPosition) {
  SkiaTree tree;
  ASSERT_NE(tree.Build(L"<VerticalLayout bkcolor=\"#FFFFFFFF\"><ControlEx float=\"true\" "
                       L"pos=\"100,100,200,150\" bkcolor=\"#FF0000FF\" shadowblursize=\"10\" "
                       L"shadowbkcolor=\"#FF000000\" shadowoffset=\"4,6\"/></VerticalLayout>",
                       300, 250),
            nullptr);
  const RenderedPixels pixels = tree.Render();
  EXPECT_EQ(pixels.At(150, 125), 0xFF0000FFu);
  EXPECT_EQ(pixels.At(199, 149), 0xFF0000FFu);
  EXPECT_LT(RedOf(pixels.At(203, 125)), 160);
  EXPECT_LT(RedOf(pixels.At(150, 154)), 160);
  EXPECT_EQ(pixels.At(216, 125), 0xFFFFFFFFu);
  EXPECT_EQ(pixels.At(150, 168), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace uiext
