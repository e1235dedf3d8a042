// The markup keys of Skia-painted controls: what each stores, and what goes on to the base.
#include "uiextension/views/skiacontrol/skia_control_attributes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiextension/views/skiacontrol/skia_control_instances.h"
#include "uiextension/views/skiacontrol/tests/skia_control_test_util.h"

namespace uiext {
namespace {

using Colors = std::vector<SkColor>;
using Floats = std::vector<float>;

// Each case sets one key on a fresh control, then checks the stored value and whether the base
// also kept the key as a custom attribute. The second check tells keys that are passed on from
// keys that end here.
TEST(SkiaControlAttributeTest, KeysStoreTheirValues) {
  struct Case {
    const wchar_t* name;
    const wchar_t* value;
    std::function<bool(const CControlExUI&)> stored;
    // Whether the base keeps the name as a custom attribute afterwards.
    bool custom;
  };
  // The spelling of names and values matters and differs by key. "BKBLUR" is recognised in
  // capitals, but "roundCorner" leaves the radius at 0 and ends up as a custom attribute.
  // "clipchild" takes only the lower-case "true" of the two spellings tried, while "usegditext"
  // also takes "TRUE". Numbers are stored as given: an opacity of 1.5 is brought into range when
  // painting, not here, and "nan" becomes 0.
  const Case cases[] = {
      {L"roundrect", L"4,4",
       [](const auto& c) {
         // The pointer is tested first because it stays null until the key is given. Numbers left
         // out count as 0, so "4,4" gives 4, 4, 0, 0.
         return c.m_roundRect && c.m_roundRect->left == 4 && c.m_roundRect->top == 4 &&
                c.m_roundRect->right == 0 && c.m_roundRect->bottom == 0;
       },
       false},
      {L"roundrect", L"4;6;8;10",
       [](const auto& c) { return c.m_roundRect && c.m_roundRect->bottom == 10; }, false},
      {L"roundcorner", L"8", [](const auto& c) { return c.m_nRoundCorner == 8; }, false},
      {L"roundCorner", L"8", [](const auto& c) { return c.m_nRoundCorner == 0; }, true},
      {L"shadowbkcolor", L"#80000000",
       [](const auto& c) { return c.m_dwShadowBkColor == 0x80000000u; }, false},
      {L"shadowblursize", L"6", [](const auto& c) { return c.m_nShadowBlurSize == 6; }, false},
      {L"shadowoffset", L"3",
       [](const auto& c) { return c.m_szShadowOffset.cx == 3 && c.m_szShadowOffset.cy == 0; },
       true},
      {L"shadowoffset", L"-2,5",
       [](const auto& c) { return c.m_szShadowOffset.cx == -2 && c.m_szShadowOffset.cy == 5; },
       true},
      {L"clipchild", L"true", [](const auto& c) { return c.m_bClipChild; }, true},
      {L"clipchild", L"TRUE", [](const auto& c) { return !c.m_bClipChild; }, true},
      {L"hollowrect", L"10,10,30,30",
       [](const auto& c) { return c.m_rcHollow.left == 10 && c.m_rcHollow.bottom == 30; }, false},
      {L"hollowroundcorner", L"3", [](const auto& c) { return c.m_nHollowRoundCorner == 3; },
       false},
      {L"opacity", L"1.5", [](const auto& c) { return c.m_fOpacity == 1.5f; }, false},
      {L"opacity", L"nan", [](const auto& c) { return c.m_fOpacity == 0.0f; }, false},
      {L"BKBLUR", L"2.5,4",
       [](const auto& c) { return c.m_fBkBlurX == 2.5f && c.m_fBkBlurY == 4.0f; }, true},
      {L"gradientpos", L" 0.25 ,, 1 ,",
       [](const auto& c) {
         // Blanks around a number are ignored and empty pieces dropped, so this text of four
         // pieces yields two positions.
         return c.m_gradientPos == Floats{0.25f, 1.0f};
       },
       true},
      {L"dashinterval", L"3,2",
       [](const auto& c) {
         return c.m_dashInterval == Floats{3.0f, 2.0f};
       },
       true},
      {L"dashphase", L"0.5", [](const auto& c) { return c.m_fDashPhase == 0.5f; }, true},
      {L"imgblur", L"1,2",
       [](const auto& c) { return c.m_fImgBlurX == 1.0f && c.m_fImgBlurY == 2.0f; }, true},
      {L"repaintlayer", L"true", [](const auto& c) { return c.m_bRepaintLayer; }, true},
      {L"gradientborderpos", L"0,0.5,1",
       [](const auto& c) {
         return c.m_gradientBorderPos == Floats{0.0f, 0.5f, 1.0f};
       },
       true},
      {L"gradientbordercolor", L"#FFFF0000, ,#FF0000FF",
       [](const auto& c) {
         // The blank piece between the commas is dropped and does not become a colour of value 0.
         return c.m_gradientBorderColors == Colors{0xFFFF0000, 0xFF0000FF};
       },
       true},
      {L"gradienthotbordercolor", L"#FF00FF00",
       [](const auto& c) { return c.m_gradientHotBorderColors == Colors{0xFF00FF00}; }, true},
      {L"gradientdisabledbordercolor", L"#01020304",
       [](const auto& c) { return c.m_gradientDisabledBorderColors == Colors{0x01020304}; }, true},
      {L"gradientselectedbordercolor", L"#01020304",
       [](const auto& c) { return c.m_gradientSelectedBorderColors == Colors{0x01020304}; }, true},
      {L"usegditext", L"TRUE", [](const auto& c) { return c.m_bUseGdiText; }, true},
      {L"dont_reverse_image_when_rtl", L"True",
       [](const auto& c) { return c.m_bDontReverseImageWhenRtl; }, true},
      {L"textbordercolor", L"#FF112233",
       [](const auto& c) { return c.m_dwTextBorderColor == 0xFF112233u; }, true},
      {L"textbordersize", L"1.5", [](const auto& c) { return c.m_fTextBorderSize == 1.5f; }, true},
      {L"gdiplustext", L"True", [](const auto& c) { return !c.m_bGdiPlusText; }, true},
      {L"gdiplustext", L"true", [](const auto& c) { return c.m_bGdiPlusText; }, true},
      {L"foregradientcolors", L"#FF000001,#FF000002",
       [](const auto& c) {
         return c.m_foreGradientColors == Colors{0xFF000001, 0xFF000002};
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::wstring(c.name).c_str() << "=" << std::wstring(c.value).c_str());
    CControlExUI control;
    control.SetAttribute(c.name, c.value);
    EXPECT_TRUE(c.stored(control));
    // Null means that the base has no custom attribute of this name, so the key was consumed
    // before reaching that store.
    const LPCTSTR custom = control.GetCustomAttribute(c.name);
    EXPECT_EQ(custom != nullptr, c.custom);
  }
}

// One key feeds two values: the fractional width used by the Skia border and the whole-number
// width of the framework. Setting just one of them would let the two borders disagree.
TEST(SkiaControlAttributeTest, BorderSizeAlsoSetsTheFrameworkBorder) {
  CControlExUI control;
  control.SetAttribute(L"bordersize", L"2");
  EXPECT_EQ(control.m_fBorderSize, 2.0f);
  EXPECT_EQ(control.GetBorderSize(), 2);
}

// Code that sets the values through the named setters paints what the markup keys paint.
TEST(SkiaControlAttributeTest, NamedSettersPaintAsTheirKeys) {
  // Both trees share these colours. The remaining values come from markup in one and from setters
  // in the other, so a difference in pixels can only come from the way they were set.
  const wchar_t* const base = L"bkcolor=\"#FFFF0000\" bordercolor=\"#FF0000FF\" ";
  SkiaTree by_markup;
  ASSERT_NE(by_markup.Build((std::wstring(L"<ControlEx ") + base +
                             L"roundcorner=\"20\" opacity=\"0.5\" bordersize=\"4\" "
                             L"gradientbordercolor=\"#FF00FF00,#FF00FF00\" "
                             L"hollowrect=\"30,10,50,30\"/>")
                                .c_str(),
                            80, 40),
            nullptr);
  SkiaTree by_setters;
  auto* control = dynamic_cast<CControlExUI*>(
      by_setters.Build((std::wstring(L"<ControlEx ") + base + L"/>").c_str(), 80, 40));
  ASSERT_NE(control, nullptr);
  control->SetRoundCorner(20);
  control->SetOpacity(0.5f);
  control->SetSkiaBorderSize(4.0f);
  control->SetGradientBorderColors({0xFF00FF00, 0xFF00FF00});
  control->SetHollowRect(RECT{30, 10, 50, 30});

  const RenderedPixels expected = by_markup.Render();
  const RenderedPixels pixels = by_setters.Render();
  // Round corners leave the corner clear, the half-transparent green border runs along the edge
  // over the fill, the hollow shows nothing, and the inside is red at half alpha.
  EXPECT_EQ(pixels.At(1, 1), 0u);
  // The point (40, 20) lies in the hollow, which covers 30 to 50 across and 10 to 30 down.
  EXPECT_EQ(pixels.At(40, 20), 0u);
  // The fill covers half, and the border at half alpha covers half of the rest: 0.5 + 0.5 x 0.5 =
  // 0.75, and 0.75 x 255 is about 191.
  EXPECT_EQ(AlphaOf(pixels.At(40, 1)), 191);
  EXPECT_GT(GreenOf(pixels.At(40, 1)), 100);
  // Colours are premultiplied: at alpha 0x80 full red is stored as 0x80, not 0xFF.
  EXPECT_EQ(pixels.At(15, 20), 0x80800000u);
  for (int y = 0; y < 40; ++y) {
    // ASSERT ends the test at the first differing pixel; EXPECT could report up to 3200 of them.
    for (int x = 0; x < 80; ++x) ASSERT_EQ(pixels.At(x, y), expected.At(x, y)) << x << "," << y;
  }
}

TEST(SkiaControlAttributeTest, LaterValuesReplaceEarlierOnes) {
  CControlExUI control;
  control.SetAttribute(L"gradientbordercolor", L"#FF000001,#FF000002");
  // An empty value clears the list and does not leave the earlier colours in place.
  control.SetAttribute(L"gradientbordercolor", L"");
  EXPECT_TRUE(control.m_gradientBorderColors.empty());
  control.SetAttribute(L"roundrect", L"0,0,0,0");
  // Four zeros still create the rectangle. Null means that the key was never given, which is a
  // different state from radii of 0.
  EXPECT_NE(control.m_roundRect, nullptr);
  control.SetAttribute(L"repaintlayer", L"true");
  control.SetAttribute(L"repaintlayer", L"false");
  EXPECT_FALSE(control.m_bRepaintLayer);
}

// The key is matched in any case, as "LAYER" shows, but the value "True" does not switch the layer
// on. Switching it on enters the control in the shared canvas manager.
TEST(SkiaControlAttributeTest, LayerRegistersAndUnregisters) {
  SkiaTree tree;
  auto* control = static_cast<CControlExUI*>(tree.Build(L"<ControlEx />", 10, 10));
  ASSERT_NE(control, nullptr);
  SkiaCanvasManager* manager = SkiaCanvasManager::GetInstance();
  control->SetAttribute(L"layer", L"True");
  EXPECT_FALSE(control->m_bLayer);
  EXPECT_FALSE(manager->IsLayerControl(control));
  control->SetAttribute(L"LAYER", L"true");
  EXPECT_TRUE(control->m_bLayer);
  EXPECT_TRUE(manager->IsLayerControl(control));
  // Put there by hand, so that the last check shows that switching the layer off also frees its
  // bitmap.
  control->m_layerBitmap = std::make_unique<DibBitmap>(4, 4);
  control->SetAttribute(L"layer", L"false");
  EXPECT_FALSE(manager->IsLayerControl(control));
  EXPECT_EQ(control->m_layerBitmap, nullptr);
}

// The repaint mark needs both conditions: the control has a layer and it is being shown. Showing
// without a layer does not set it, nor does hiding with one.
TEST(SkiaControlAttributeTest, ShowingALayeredControlMarksItForRepaint) {
  SkiaTree tree;
  auto* control = static_cast<CControlExUI*>(tree.Build(L"<ControlEx />", 10, 10));
  ASSERT_NE(control, nullptr);
  control->SetVisible(true);
  EXPECT_FALSE(control->m_bRepaintLayer);
  control->SetAttribute(L"layer", L"true");
  control->SetVisible(false);
  EXPECT_FALSE(control->m_bRepaintLayer);
  control->SetVisible(true);
  EXPECT_TRUE(control->m_bRepaintLayer);
  // Takes the control off the shared manager's register before the tree goes away.
  control->SetAttribute(L"layer", L"false");
}

TEST(SkiaControlAttributeTest, StyleKeysReachTheStyle) {
  COptionExUI option;
  option.SetAttribute(L"selectedbordercolor", L"#FF00FF00");
  option.SetAttribute(L"hotbordercolor", L"#FF0000FF");
  EXPECT_EQ(option.m_style->GetBorderColor(uifw::ButtonStateHot), 0xFF0000FFu);
  option.Selected(true, false);
  // Once the option is selected, its selected border colour takes precedence, even when the hot
  // state is asked for.
  EXPECT_EQ(option.m_style->GetBorderColor(uifw::ButtonStateHot), 0xFF00FF00u);

  CHorizontalLayoutExUI layout;
  layout.SetAttribute(L"selectedbordercolor", L"#FF00FF00");
  // The horizontal layout's style does not take this key, so it ends up as a custom attribute with
  // its text unchanged.
  EXPECT_STREQ(layout.GetCustomAttribute(L"selectedbordercolor"), L"#FF00FF00");
}

TEST(SkiaControlAttributeTest, ListParsersSkipEmptyPieces) {
  EXPECT_EQ(ParseColorList(L""), Colors{});
  // The outer parentheses are needed because the preprocessor would split the macro's arguments at
  // the comma inside the braces. "#2" is read as the plain number 2, with no alpha filled in.
  EXPECT_EQ(ParseColorList(L" #FF000001 , , #2 "), (Colors{0xFF000001, 0x2}));
  EXPECT_EQ(ParseSkColorList(L"#FF000001,"), Colors{0xFF000001});
  // Only blank pieces are skipped. A piece that is no number, such as "x", keeps its place as 0,
  // so the values after it do not move up.
  EXPECT_EQ(ParseFloatList(L"1.5, x ,,2"), (Floats{1.5f, 0.0f, 2.0f}));
}

TEST(SkiaControlAttributeTest, DpiScaleFloatFollowsTheScalePercent) {
  uifw::CPaintManagerUI manager;
  EXPECT_EQ(DpiScaleFloat(&manager, 1.5f), 1.5f);
  manager.GetDpiScaler()->SetDPI(144);
  // 144 DPI is 150 % of 96, and 1.5 x 1.5 = 2.25. Both numbers are exact in binary, so an exact
  // comparison works.
  EXPECT_EQ(DpiScaleFloat(&manager, 1.5f), 2.25f);
}

}  // namespace
}  // namespace uiext
