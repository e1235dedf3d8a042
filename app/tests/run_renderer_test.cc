// The steps of the main road: button states, the window and its fall-back, the root's place.
#include "app/run_renderer.h"

#include <gtest/gtest.h>

#include "uiframework/control/button.h"
#include "uiframework/control/container.h"
#include "uiframework/control/option.h"

namespace app {
namespace {

// Each name maps to one state bit. Anything else gives 0, the same as "normal": the match is
// case-sensitive, takes no prefix and trims no blanks.
TEST(RunRendererTest, ButtonStateNamesAreExact) {
  struct Case {
    const char* value;
    int state;
  };
  const Case cases[] = {{"normal", 0}, {"hover", 8}, {"push", 16},  {"disable", 4}, {"select", 2},
                        {"Hover", 0},  {"", 0},      {"pushed", 0}, {"select ", 0}};
  for (const Case& c : cases) EXPECT_EQ(ParseButtonState(c.value), c.state) << c.value;
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override { RegisterControlClasses(); }

  uifw::CControlUI* Create(const wchar_t* markup, bool contain = false) {
    // A second call in one test replaces the window, so controls found through the earlier one
    // must not be used after it.
    window_ = CreateWindowForMarkup(ParseMarkup(markup), contain, &root_);
    return root_;
  }

  std::unique_ptr<MainWindow> window_;
  uifw::CControlUI* root_ = nullptr;
};

// A window element without a child builds no root. The fixed size then comes from the error
// window, and the 10 x 10 of the markup plays no part.
TEST_F(WindowTest, MarkupWithoutRootGivesWayToTheErrorWindow) {
  ASSERT_NE(Create(L"<Window size=\"10,10\"/>"), nullptr);
  EXPECT_EQ(root_->GetFixedWidth(), 390);
  EXPECT_EQ(root_->GetFixedHeight(), 272);
}

TEST_F(WindowTest, ContainChildrenGoInsideTheTemplateLayout) {
  ASSERT_NE(Create(L"\n <Contain><Button name=\"b\"/><Label/></Contain>", true), nullptr);
  auto* layout = static_cast<uifw::CContainerUI*>(root_->GetInterface(L"Container"));
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->GetCount(), 2);
  // The root has no position until it is placed; with no size in the markup it gets the template's
  // 1200 x 800.
  PlaceRoot(window_->GetHWND(), root_);
  EXPECT_EQ(root_->GetPos().right, 1200);
  EXPECT_EQ(root_->GetPos().bottom, 800);
}

TEST_F(WindowTest, StateReachesEveryButtonBelowTheRootButNotTheRoot) {
  ASSERT_NE(Create(L"<Window size=\"100,100\"><Button name=\"root\"/></Window>"), nullptr);
  ApplyButtonState(uifw::ButtonStatePushed, root_);
  EXPECT_EQ(static_cast<uifw::CButtonUI*>(root_)->GetButtonState(), 0u);

  ASSERT_NE(Create(L"<Window size=\"100,100\"><VerticalLayout><Button name=\"a\" "
                   L"enabled=\"false\"/><HorizontalLayout><Option name=\"o\"/></HorizontalLayout>"
                   L"</VerticalLayout></Window>"),
            nullptr);
  // The button starts disabled, yet its state ends as exactly the pushed bit: the new state
  // replaces the old bits and is not added to them.
  ApplyButtonState(uifw::ButtonStatePushed, root_);
  auto* button = static_cast<uifw::CButtonUI*>(window_->GetPaintManager().FindControl(L"a"));
  auto* option = static_cast<uifw::COptionUI*>(window_->GetPaintManager().FindControl(L"o"));
  EXPECT_EQ(button->GetButtonState(), uifw::ButtonStatePushed);
  EXPECT_EQ(option->GetButtonState(), uifw::ButtonStatePushed);
  EXPECT_FALSE(option->IsSelected());

  // Selecting goes through the option's own selection. A plain button has none, so it keeps the
  // pushed state from the call before.
  ApplyButtonState(uifw::ButtonStateSelected, root_);
  EXPECT_TRUE(option->IsSelected());
  EXPECT_EQ(button->GetButtonState(), uifw::ButtonStatePushed);
}

// Each side falls back by itself: the width of 300 is kept, while a height of 0 counts as unset
// and becomes 800.
TEST_F(WindowTest, WindowWithoutAreaPlacesTheRootAtItsFixedSize) {
  ASSERT_NE(Create(L"<Window><VerticalLayout width=\"300\" height=\"0\"/></Window>"), nullptr);
  PlaceRoot(window_->GetHWND(), root_);
  EXPECT_EQ(root_->GetPos().right, 300);
  EXPECT_EQ(root_->GetPos().bottom, 800);
}

}  // namespace
}  // namespace app
