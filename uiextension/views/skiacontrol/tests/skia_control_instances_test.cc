// The Skia-painted forms of the framework controls: identity, defaults, state and registration.
#include "uiextension/views/skiacontrol/skia_control_instances.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "uiextension/views/extension_registration.h"
#include "uiextension/views/skiacontrol/draggable_host.h"
#include "uiframework/core/control_factory.h"

namespace uiext {
namespace {

// Creates a control by its factory name and hands ownership to the caller. The registration runs
// on each call, so a test works alone and in any order; it must therefore stand being repeated.
std::unique_ptr<uifw::CControlUI> Create(const wchar_t* name) {
  RegisterExtensionControls();
  return std::unique_ptr<uifw::CControlUI>(
      uifw::CControlFactory::GetInstance()->CreateControl(uifw::CUIString(name)));
}

// The Skia forms keep the class name of their base, so code that asks for "ControlUI" treats both
// alike. An option also answers as a button, the interface it inherits.
TEST(SkiaControlInstanceTest, InstancesAnswerAsTheirBase) {
  auto control = Create(L"CControlExUI");
  ASSERT_NE(control, nullptr);
  EXPECT_STREQ(control->GetClass(), L"ControlUI");
  EXPECT_EQ(control->GetInterface(L"Control"), control.get());
  auto option = Create(L"COptionExUI");
  ASSERT_NE(option, nullptr);
  EXPECT_NE(option->GetInterface(L"Option"), nullptr);
  EXPECT_NE(option->GetInterface(L"Button"), nullptr);
}

// The expected class name is read from a real object of the base rather than written out, so the
// table only pairs each factory name with its base.
TEST(SkiaControlInstanceTest, EveryFactoryNameMakesItsBase) {
  struct Case {
    const wchar_t* name;
    uifw::CreateClass base;
  };
  const Case cases[] = {
      {L"CControlExUI", &uifw::CControlUI::CreateControl},
      {L"CEditExUI", &uifw::CEditUI::CreateControl},
      {L"CRichEditExUI", &uifw::CRichEditUI::CreateControl},
      {L"CHorizontalLayoutExUI", &uifw::CHorizontalLayoutUI::CreateControl},
      {L"CVerticalLayoutExUI", &uifw::CVerticalLayoutUI::CreateControl},
      {L"CContainerExUI", &uifw::CContainerUI::CreateControl},
      {L"COptionExUI", &uifw::COptionUI::CreateControl},
      {L"CLabelExUI", &uifw::CLabelUI::CreateControl},
      {L"CListHeaderExUI", &uifw::CListHeaderUI::CreateControl},
      {L"CComboExUI", &uifw::CComboUI::CreateControl},
      {L"CTextExUI", &uifw::CTextUI::CreateControl},
      {L"CTabLayoutExUI", &uifw::CTabLayoutUI::CreateControl},
      {L"CProgressExUI", &uifw::CProgressUI::CreateControl},
      {L"CList2ExUI", &uifw::CListUI::CreateControl},
      {L"CListContainerElementExUI", &uifw::CListContainerElementUI::CreateControl},
      {L"CListLabelElementExUI", &uifw::CListLabelElementUI::CreateControl},
      {L"CTileLayoutExUI", &uifw::CTileLayoutUI::CreateControl},
      {L"CCheckBoxExUI", &uifw::CCheckBoxUI::CreateControl},
      {L"CDragableHostUI", &uifw::CContainerUI::CreateControl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::wstring(c.name).c_str());
    auto control = Create(c.name);
    std::unique_ptr<uifw::CControlUI> base(c.base());
    ASSERT_NE(control, nullptr);
    // The cast goes from the framework's base class to the Skia fields, and succeeds only if the
    // object has both. A name registered with the plain framework class would fail here.
    EXPECT_NE(dynamic_cast<SkiaControlFields*>(control.get()), nullptr);
    EXPECT_STREQ(control->GetClass(), base->GetClass());
  }
}

TEST(SkiaControlInstanceTest, ShortLayoutNamesCreateTheSameClass) {
  struct Case {
    const wchar_t* name;
    const wchar_t* same_as;
  };
  // The last row shows that the factory finds names regardless of case.
  const Case cases[] = {{L"CHBoxExUI", L"CHorizontalLayoutExUI"},
                        {L"CVBoxExUI", L"CVerticalLayoutExUI"},
                        {L"chboxexui", L"CHorizontalLayoutExUI"}};
  for (const Case& c : cases) {
    auto a = Create(c.name);
    auto b = Create(c.same_as);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // typeid of the dereferenced pointer gives the class of the object itself, so a derived class
    // would not pass as equal.
    EXPECT_EQ(typeid(*a), typeid(*b));
  }
  auto plain = Create(L"CVBoxUI");
  ASSERT_NE(plain, nullptr);
  // Without "Ex" the short name must still give exactly the framework's class, not a Skia one.
  EXPECT_EQ(typeid(*plain), typeid(uifw::CVerticalLayoutUI));
  EXPECT_NE(dynamic_cast<CDragableHostUI*>(Create(L"CDragableHostUI").get()), nullptr);
}

TEST(SkiaControlInstanceTest, NewControlsStartAtTheirDefaults) {
  CLabelExUI label;
  EXPECT_EQ(label.m_fOpacity, 1.0f);
  EXPECT_EQ(label.m_fTextBorderSize, 3.0f);
  EXPECT_EQ(label.m_fDashPhase, 1.0f);
  EXPECT_EQ(label.m_szShadowOffset.cx, 0);
  EXPECT_EQ(label.m_szShadowOffset.cy, 0);
  // Null means that no "roundrect" was given; an empty hollow rectangle means that nothing is cut
  // out.
  EXPECT_EQ(label.m_roundRect, nullptr);
  EXPECT_TRUE(::IsRectEmpty(&label.m_rcHollow));
  EXPECT_TRUE(label.m_bBorderPaintAllowed);
  EXPECT_EQ(label.m_nClipSaveCount, 0);
  EXPECT_EQ(label.m_borderDashPatterns[4].count, 6);
}

TEST(SkiaControlInstanceTest, StyleKindFollowsTheInstance) {
  // The temporary control lives until the end of the statement, so its style is still there when
  // typeid looks at it.
  EXPECT_EQ(typeid(*CLabelExUI().m_style), typeid(ExtensionStyle));
  EXPECT_EQ(typeid(*CContainerExUI().m_style), typeid(ExtensionStyle));
  EXPECT_EQ(typeid(*CHorizontalLayoutExUI().m_style), typeid(ButtonExtensionStyle));
  EXPECT_EQ(typeid(*CEditExUI().m_style), typeid(ButtonExtensionStyle));
  EXPECT_EQ(typeid(*CTextExUI().m_style), typeid(ExtensionStyle));
  // The combo gets the plain style although the framework's combo has a button state. This agrees
  // with the next test, where the Skia combo reports state 0 even while hot.
  EXPECT_EQ(typeid(*CComboExUI().m_style), typeid(ExtensionStyle));
  EXPECT_EQ(typeid(*CListLabelElementExUI().m_style), typeid(ExtensionStyle));
  EXPECT_EQ(typeid(*CList2ExUI().m_style), typeid(ButtonExtensionStyle));
  EXPECT_EQ(typeid(*CListHeaderExUI().m_style), typeid(ButtonExtensionStyle));
  EXPECT_EQ(typeid(*CListContainerElementExUI().m_style), typeid(ButtonExtensionStyle));
  EXPECT_EQ(typeid(*COptionExUI().m_style), typeid(OptionExtensionStyle));
  EXPECT_EQ(typeid(*CCheckBoxExUI().m_style), typeid(OptionExtensionStyle));
}

// Controls without a button state of their own answer 0. Painting can then ask each instance in
// the same way and gets the normal look.
TEST(SkiaControlInstanceTest, ButtonStateComesFromTheBase) {
  COptionExUI option;
  option.SetButtonState(uifw::ButtonStateHot);
  EXPECT_EQ(option.GetButtonState(), uifw::ButtonStateHot);
  CHorizontalLayoutExUI layout;
  EXPECT_EQ(layout.GetButtonState(), 0u);
  CTileLayoutExUI tile;
  EXPECT_EQ(tile.GetButtonState(), 0u);
  CTextExUI text;
  EXPECT_EQ(text.GetButtonState(), 0u);
  CProgressExUI progress;
  EXPECT_EQ(progress.GetButtonState(), 0u);

  uifw::ControlEvent enter;
  enter.Type = uifw::UIEVENT_MOUSEENTER;
  CComboExUI combo;
  combo.SetPos(RECT{0, 0, 10, 10}, false);
  combo.DoEvent(enter);
  // The qualified call skips the Skia form's own answer and shows that the base did react to the
  // mouse. Without it, the 0 on the next line could just mean that the event had no effect.
  ASSERT_NE(combo.CComboUI::GetButtonState(), 0u);
  EXPECT_EQ(combo.GetButtonState(), 0u);
  CListContainerElementExUI item;
  item.DoEvent(enter);
  // Unlike the combo, the list container element passes its hot state on.
  EXPECT_EQ(item.GetButtonState(), uifw::ButtonStateHot);
}

}  // namespace
}  // namespace uiext
