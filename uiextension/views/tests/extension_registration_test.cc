// The factory names of the extension control classes.
#include "uiextension/views/extension_registration.h"

#include <gtest/gtest.h>

#include "uiextension/views/tests/view_test_util.h"
#include "uiframework/core/control_factory.h"

namespace uiext {
namespace {

// Asks the shared control factory for controls by name and judges the results by class string, by
// not being null, or by dynamic type. The first four tests call RegisterExtensionControls before
// they use the factory, so each can run alone. The last goes through markup instead: it builds a
// ViewTree and reads the rendered colours to see that lower-case element names were understood.
TEST(ExtensionRegistrationTest, EveryNameCreatesItsClass) {
  RegisterExtensionControls();
  struct Case {
    const wchar_t* name;
    const wchar_t* class_name;
  };
  // Two of the views answer with the button's class string, so GetClass cannot tell them apart.
  const Case cases[] = {
      {L"CRingExUI", L"RingEx"},
      {L"CGradientBorderViewUI", L"ButtonUI"},
      {L"CBitmapImageViewUI", L"ButtonUI"},
      {L"CHBoxUI", L"HorizontalLayoutUI"},
      {L"CVBoxUI", L"VerticalLayoutUI"},
  };
  uifw::CControlFactory* factory = uifw::CControlFactory::GetInstance();
  for (const Case& c : cases) {
    std::unique_ptr<uifw::CControlUI> control(factory->CreateControl(c.name));
    // A null control has to stop the test here, because the next line dereferences it.
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_STREQ(control->GetClass(), c.class_name) << c.name;
  }
}

TEST(ExtensionRegistrationTest, AllTwentySixNamesCreateAControl) {
  RegisterExtensionControls();
  // Only creation is checked for these names; a name bound to the wrong class would still pass
  // here.
  const wchar_t* const kNames[] = {L"CControlExUI",
                                   L"CEditExUI",
                                   L"CRichEditExUI",
                                   L"CHorizontalLayoutExUI",
                                   L"CVerticalLayoutExUI",
                                   L"CContainerExUI",
                                   L"COptionExUI",
                                   L"CLabelExUI",
                                   L"CListHeaderExUI",
                                   L"CComboExUI",
                                   L"CTextExUI",
                                   L"CTabLayoutExUI",
                                   L"CProgressExUI",
                                   L"CList2ExUI",
                                   L"CListContainerElementExUI",
                                   L"CListLabelElementExUI",
                                   L"CTileLayoutExUI",
                                   L"CCheckBoxExUI",
                                   L"CRingExUI",
                                   L"CGradientBorderViewUI",
                                   L"CBitmapImageViewUI",
                                   L"CDragableHostUI",
                                   L"CHBoxUI",
                                   L"CHBoxExUI",
                                   L"CVBoxUI",
                                   L"CVBoxExUI"};
  for (const wchar_t* name : kNames) {
    std::unique_ptr<uifw::CControlUI> control(
        uifw::CControlFactory::GetInstance()->CreateControl(name));
    // A soft check, so one missing name does not hide the names after it.
    EXPECT_NE(control, nullptr) << name;
  }
}

TEST(ExtensionRegistrationTest, ShortLayoutNamesShareTheClassesOfTheLongOnes) {
  RegisterExtensionControls();
  uifw::CControlFactory* factory = uifw::CControlFactory::GetInstance();
  // The third pair differs in letter case alone, so the factory lookup must ignore case.
  const wchar_t* same[][2] = {{L"CVBoxExUI", L"CVerticalLayoutExUI"},
                              {L"CHBoxExUI", L"CHorizontalLayoutExUI"},
                              {L"cverticallayoutexui", L"CVerticalLayoutExUI"}};
  for (const auto& pair : same) {
    std::unique_ptr<uifw::CControlUI> a(factory->CreateControl(pair[0]));
    std::unique_ptr<uifw::CControlUI> b(factory->CreateControl(pair[1]));
    ASSERT_NE(a, nullptr) << pair[0];
    ASSERT_NE(b, nullptr) << pair[1];
    // Dereferencing makes typeid yield the dynamic class, which is stricter than comparing class
    // strings.
    EXPECT_EQ(typeid(*a), typeid(*b)) << pair[0];
  }
  std::unique_ptr<uifw::CControlUI> plain(factory->CreateControl(L"CVBoxUI"));
  std::unique_ptr<uifw::CControlUI> skia(factory->CreateControl(L"CVBoxExUI"));
  // The name without Ex must stay bound to a different class from the one with it.
  EXPECT_NE(typeid(*plain), typeid(*skia));
}

TEST(ExtensionRegistrationTest, ASecondCallChangesNothing) {
  RegisterExtensionControls();
  uifw::CControlFactory* factory = uifw::CControlFactory::GetInstance();
  // Created before the second registration, so its type records what the name meant after the
  // first.
  std::unique_ptr<uifw::CControlUI> before(factory->CreateControl(L"CRingExUI"));
  RegisterExtensionControls();
  std::unique_ptr<uifw::CControlUI> after(factory->CreateControl(L"CRingExUI"));
  EXPECT_EQ(typeid(*before), typeid(*after));
}

TEST(ExtensionRegistrationTest, ElementNamesMatchWithoutCase) {
  ViewTree tree;
  uifw::CControlUI* root = tree.Build(
      L"<verticallayoutex bkcolor=\"#FF00FF00\"><vboxex name=\"inner\" bkcolor=\"#FF0000FF\" "
      L"height=\"10\"/></verticallayoutex>",
      20, 20);
  ASSERT_NE(root, nullptr);
  ASSERT_NE(tree.Find(L"inner"), nullptr);
  // The inner box takes the top 10 of 20 rows, so row 5 shows its blue and row 15 the green of the
  // root.
  const ViewPixels pixels = tree.Render();
  EXPECT_EQ(pixels.At(10, 5), 0xFF0000FFu);
  EXPECT_EQ(pixels.At(10, 15), 0xFF00FF00u);
}

}  // namespace
}  // namespace uiext
