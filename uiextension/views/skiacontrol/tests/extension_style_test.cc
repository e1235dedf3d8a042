// The per-state colours of the extension styles.
#include "uiextension/views/skiacontrol/extension_style.h"

#include <gtest/gtest.h>

#include "uiframework/control/button.h"
#include "uiframework/control/option.h"

namespace uiext {
namespace {

using Colors = std::vector<SkColor>;
constexpr UINT kHot = uifw::ButtonStateHot;
constexpr UINT kPushed = uifw::ButtonStatePushed;
constexpr UINT kDisabled = uifw::ButtonStateDisabled;

TEST(ExtensionStyleTest, PlainStyleHasOnlyTheGradientList) {
  uifw::CControlUI owner;
  ExtensionStyle style(&owner);
  // The plain style does not know per-state names, so this has no effect.
  style.SetAttribute(L"hotbkcolor2", L"#FF000001");
  EXPECT_EQ(style.GetBkColor2(kHot), 0u);
  // A marker value: without a list the call must leave the caller's vector alone.
  Colors colors = {7};
  style.GetBkGradientColors(0, colors);
  EXPECT_EQ(colors, Colors{7});
  style.SetAttribute(L"BkGradientColors", L"#FF000001,#FF000002");
  style.GetBkGradientColors(kHot, colors);
  EXPECT_EQ(colors, (Colors{0xFF000001, 0xFF000002}));
}

TEST(ExtensionStyleTest, ButtonStyleChoosesDisabledThenPushedThenHot) {
  uifw::CButtonUI owner;
  ButtonExtensionStyle style(&owner);
  style.SetAttribute(L"hotbkcolor2", L"#FF000001");
  style.SetAttribute(L"pushedbkcolor2", L"#FF000002");
  style.SetAttribute(L"hotbordercolor", L"#FF000003");
  style.SetAttribute(L"shadowdisabledbkcolor", L"#FF000004");
  style.SetAttribute(L"pushedbkcolor3", L"#FF000005");
  // In capitals this name is not taken: the hot case below expects 0 as third colour. The gradient
  // list names, in contrast, are accepted in mixed case.
  style.SetAttribute(L"HOTBKCOLOR3", L"#FF000006");
  struct Case {
    UINT state;
    DWORD bk2;
    DWORD bk3;
    DWORD border;
    DWORD shadow;
  };
  // The state is chosen first and its colour read afterwards, so an unset colour gives 0 and not
  // that of a weaker state: pushed with hot has no border although the hot border is set. Focused
  // and selected count as the normal state here.
  const Case cases[] = {
      {0, 0, 0, 0, 0},
      {uifw::ButtonStateFocused | uifw::ButtonStateSelected, 0, 0, 0, 0},
      {kHot, 0xFF000001, 0, 0xFF000003, 0},
      {kPushed | kHot, 0xFF000002, 0xFF000005, 0, 0},
      {kDisabled | kHot, 0, 0, 0, 0xFF000004},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state=" << c.state);
    EXPECT_EQ(style.GetBkColor2(c.state), c.bk2);
    EXPECT_EQ(style.GetBkColor3(c.state), c.bk3);
    EXPECT_EQ(style.GetBorderColor(c.state), c.border);
    EXPECT_EQ(style.GetShadowColor(c.state), c.shadow);
  }
}

// Unlike the single colours, a state without a gradient list of its own takes the base list, as
// the pushed state does at the end. Each call replaces what the vector held.
TEST(ExtensionStyleTest, ButtonGradientListFallsBackToTheBaseList) {
  uifw::CButtonUI owner;
  ButtonExtensionStyle style(&owner);
  style.SetAttribute(L"bkgradientcolors", L"#FF000001,#FF000002");
  Colors colors;
  style.GetBkGradientColors(kHot, colors);
  EXPECT_EQ(colors, (Colors{0xFF000001, 0xFF000002}));
  style.SetAttribute(L"HotBkGradientColors", L"#FF000003,#FF000004");
  style.GetBkGradientColors(kHot, colors);
  EXPECT_EQ(colors, (Colors{0xFF000003, 0xFF000004}));
  style.GetBkGradientColors(0, colors);
  EXPECT_EQ(colors, (Colors{0xFF000001, 0xFF000002}));
  style.GetBkGradientColors(kPushed, colors);
  EXPECT_EQ(colors, (Colors{0xFF000001, 0xFF000002}));
}

TEST(ExtensionStyleTest, SelectedOptionWinsEvenWithoutColour) {
  uifw::COptionUI owner;
  OptionExtensionStyle style(&owner);
  style.SetAttribute(L"hotbordercolor", L"#FF000001");
  style.SetAttribute(L"selectedbkcolor2", L"#FF000002");
  style.SetAttribute(L"bkgradientcolors", L"#FF000003");
  EXPECT_EQ(style.GetBorderColor(kHot), 0xFF000001u);
  // The style asks its owner for the selection; the state passed in below does not carry it.
  owner.Selected(true, false);
  // Selection hides the hot border even though no selected border colour is set.
  EXPECT_EQ(style.GetBorderColor(kHot), 0u);
  EXPECT_EQ(style.GetBkColor2(0), 0xFF000002u);
  Colors colors;
  style.GetBkGradientColors(kHot, colors);
  // The gradient list still falls back to the base list while the option is selected.
  EXPECT_EQ(colors, Colors{0xFF000003});
  style.SetAttribute(L"SELECTEDBKGRADIENTCOLORS", L"#FF000004");
  style.GetBkGradientColors(kHot, colors);
  EXPECT_EQ(colors, Colors{0xFF000004});
}

}  // namespace
}  // namespace uiext
