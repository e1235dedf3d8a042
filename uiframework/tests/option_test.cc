// Tests of COptionUI and CCheckBoxUI: groups, selection notifications, auto check, painting.
#include "uiframework/control/option.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/control/check_box.h"
#include "uiframework/control/container.h"
#include "uiframework/tests/cell_bitmap.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"

namespace uifw {
namespace {

// Tests pass markup to Open, reach controls by name and read back what the window recorded in its
// notifications.
class OptionTest : public ::testing::Test {
 protected:
  void Open(const wchar_t* body) {
    window_ = std::make_unique<MarkupWindow>(std::wstring(L"<Window><VerticalLayout>") + body +
                                             L"</VerticalLayout></Window>");
    ASSERT_TRUE(window_->Open(200, 100));
    // The layout pass gives the controls the positions that the mouse and paint tests depend on.
    window_->Layout(200, 100);
  }
  COptionUI* Option(LPCTSTR name) { return window_->Find<COptionUI>(name); }
  std::vector<bool> Selection(std::initializer_list<LPCTSTR> names) {
    std::vector<bool> selected;
    for (LPCTSTR name : names) selected.push_back(Option(name)->IsSelected());
    return selected;
  }
  // Senders of the notifications of one type.
  std::vector<CControlUI*> Senders(const wchar_t* type) {
    // Senders stay in recorded order with repeats kept, so the size of the result is also the
    // number of notifications of that type.
    std::vector<CControlUI*> senders;
    for (const Notification& n : window_->notifications) {
      if (n.type == type) senders.push_back(n.sender);
    }
    return senders;
  }

  std::unique_ptr<MarkupWindow> window_;
};

TEST_F(OptionTest, SelectingOneOptionOfAGroupDeselectsTheOthers) {
  Open(
      L"<Option name=\"a\" group=\"g\" selected=\"true\"/><Option name=\"b\" group=\"g\"/>"
      L"<Option name=\"c\" group=\"g\"/>");
  EXPECT_EQ(Selection({L"a", L"b", L"c"}), (std::vector<bool>{true, false, false}));
  // Dropping whatever was recorded while the window opened leaves only what the click causes.
  window_->notifications.clear();
  EXPECT_TRUE(Option(L"b")->Activate());
  EXPECT_EQ(Selection({L"a", L"b", L"c"}), (std::vector<bool>{false, true, false}));
  // Option a lost its selection in the same click but sends nothing. Only the option that was
  // clicked reports the change.
  EXPECT_EQ(Senders(L"selectchanged"), (std::vector<CControlUI*>{Option(L"b")}));
  // Clicked again, a grouped option stays selected.
  EXPECT_TRUE(Option(L"b")->Activate());
  EXPECT_TRUE(Option(L"b")->IsSelected());
}

TEST_F(OptionTest, MarkupSelectionDeselectsEarlierOptionsOfTheGroup) {
  Open(
      L"<Option name=\"a\" group=\"g\" selected=\"true\"/><Option name=\"b\" group=\"g\" "
      L"selected=\"true\"/><Option name=\"other\" group=\"h\" selected=\"true\"/>");
  // Attributes take effect in markup order: b has already joined g when it is selected, which
  // deselects a. The third option is in group h and is not touched.
  EXPECT_EQ(Selection({L"a", L"b", L"other"}), (std::vector<bool>{false, true, true}));
}

// However the options came to be selected (before joining, or joining selected), selecting one
// leaves it the only selected option of its group, in group order.
TEST_F(OptionTest, SelectionDeselectsOptionsThatJoinedSelected) {
  // The attribute order is the point here: a is selected before it has a group, and b is selected
  // in a different group, so neither selection can deselect the other.
  Open(
      L"<Option name=\"a\" selected=\"true\" group=\"g\"/><Option name=\"b\" group=\"h\" "
      L"selected=\"true\"/><Option name=\"c\" group=\"g\"/>");
  // b moves into g selected; a, selected before it joined, is still selected too.
  Option(L"b")->SetGroup(L"g");
  // Joining a group deselects nobody, so g holds two selected options until the next selection
  // within it.
  EXPECT_EQ(Selection({L"a", L"b", L"c"}), (std::vector<bool>{true, true, false}));
  window_->notifications.clear();
  Option(L"c")->Activate();
  EXPECT_EQ(Selection({L"a", L"b", L"c"}), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Senders(L"selectchanged"), (std::vector<CControlUI*>{Option(L"c")}));
  Option(L"a")->Activate();
  EXPECT_EQ(Selection({L"a", L"b", L"c"}), (std::vector<bool>{true, false, false}));
  // The group lists its members in joining order.
  CUIPtrArray* group = window_->GetPaintManager().GetOptionGroup(L"g");
  ASSERT_NE(group, nullptr);
  // Options a and c joined while the markup loaded, and b came only with SetGroup, so b is last
  // although it stands second in the markup.
  ASSERT_EQ(group->GetSize(), 3);
  EXPECT_EQ(group->GetAt(0), Option(L"a"));
  EXPECT_EQ(group->GetAt(1), Option(L"c"));
  EXPECT_EQ(group->GetAt(2), Option(L"b"));
}

TEST_F(OptionTest, OptionWithoutGroupTogglesOnEachClick) {
  Open(L"<Option name=\"a\"/>");
  Option(L"a")->Activate();
  EXPECT_TRUE(Option(L"a")->IsSelected());
  Option(L"a")->Activate();
  EXPECT_FALSE(Option(L"a")->IsSelected());
  // Switching off notifies as well as switching on, hence two notifications for two clicks.
  EXPECT_EQ(Senders(L"selectchanged").size(), 2u);
}

TEST_F(OptionTest, DeletedOptionsLeaveTheirGroup) {
  // The option under the label is refused by it and deleted before it was ever attached.
  Open(
      L"<Label><Option name=\"ghost\" group=\"g\"/></Label><Option name=\"a\" group=\"g\"/>"
      L"<Option name=\"b\" group=\"g\" selected=\"true\"/>");
  CPaintManagerUI& manager = window_->GetPaintManager();
  ASSERT_NE(manager.GetOptionGroup(L"g"), nullptr);
  // Three options name group g in the markup. The count is 2 because ghost took itself out when it
  // was deleted.
  EXPECT_EQ(manager.GetOptionGroup(L"g")->GetSize(), 2);
  auto* body = static_cast<CContainerUI*>(window_->root());
  // With delayed destruction off, b is gone by the time Remove returns, so the group can be
  // checked straight afterwards.
  body->SetDelayedDestroy(false);
  ASSERT_TRUE(body->Remove(Option(L"b")));
  EXPECT_EQ(manager.GetOptionGroup(L"g")->GetSize(), 1);
  // Selecting the remaining option walks only live members.
  Option(L"a")->Activate();
  EXPECT_TRUE(Option(L"a")->IsSelected());
}

TEST_F(OptionTest, ChangingTheGroupMovesTheOption) {
  Open(L"<Option name=\"a\" group=\"g\" selected=\"true\"/><Option name=\"b\" group=\"g\"/>");
  Option(L"a")->SetGroup(L"other");
  Option(L"b")->Activate();
  // Option a has left g, so selecting b there no longer reaches it.
  EXPECT_TRUE(Option(L"a")->IsSelected());
  EXPECT_STREQ(Option(L"a")->GetGroup(), L"other");
  // A null name takes the option out of its group and reads back as an empty string. Since a was
  // the only member of "other", that group then no longer exists, and the lookup gives null
  // instead of an empty list.
  Option(L"a")->SetGroup(nullptr);
  EXPECT_STREQ(Option(L"a")->GetGroup(), L"");
  EXPECT_EQ(window_->GetPaintManager().GetOptionGroup(L"other"), nullptr);
}

TEST_F(OptionTest, CheckBoxWithAutoCheckTogglesOnPress) {
  Open(
      L"<CheckBox name=\"c\" height=\"30\" EnableAutoCheck=\"true\"/><CheckBox name=\"plain\" "
      L"height=\"30\"/>");
  auto* box = window_->Find<CCheckBoxUI>(L"c");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsAutoCheck());
  EXPECT_STREQ(box->GetCustomAttribute(L"EnableAutoCheck"), L"true");
  ControlEvent press;
  press.Type = UIEVENT_BUTTONDOWN;
  press.ptMouse = POINT{5, 5};
  box->DoEvent(press);
  EXPECT_TRUE(box->IsChecked());
  // The same press is sent again with no release between, which shows that the press alone toggles
  // the box.
  box->DoEvent(press);
  EXPECT_FALSE(box->IsChecked());
  std::vector<std::wstring> types = window_->NotificationTypes();
  // Each press reports selectchanged first and checkclick second, so entries 0 and 2 are the
  // selection changes examined below.
  EXPECT_EQ(types, (std::vector<std::wstring>{L"selectchanged", L"checkclick", L"selectchanged",
                                              L"checkclick"}));
  // wParam carries the new state: 1 after the first press checks the box, 0 after the second
  // unchecks it.
  EXPECT_EQ(window_->notifications[0].wParam, 1u);
  EXPECT_EQ(window_->notifications[2].wParam, 0u);
  // Without auto check a press only pushes the box.
  auto* plain = window_->Find<CCheckBoxUI>(L"plain");
  // Both boxes are 30 high and stacked, so the second covers y from 30 to 60 and 40 lies inside
  // it. The event type is still the button press set above.
  press.ptMouse = POINT{5, 40};
  plain->DoEvent(press);
  EXPECT_FALSE(plain->IsChecked());
  EXPECT_NE(plain->GetButtonState() & ButtonStatePushed, 0u);
}

TEST_F(OptionTest, SelectedOptionPaintsOnlyItsSelectedBackground) {
  Open(
      L"<Option name=\"plain\" height=\"20\" bkcolor=\"#FF0000FF\"/><Option name=\"coloured\" "
      L"height=\"20\" bkcolor=\"#FF0000FF\" selectedbkcolor=\"#FF00FF00\"/>");
  struct Case {
    LPCTSTR name;
    bool selected;
    DWORD expected;
  };
  // The second case expects the canvas's white: a selected option with no selectedbkcolor paints
  // no background at all and does not fall back to its normal blue.
  const Case cases[] = {
      {L"plain", false, 0xFF0000FF}, {L"plain", true, 0xFFFFFFFF}, {L"coloured", true, 0xFF00FF00}};
  for (const Case& c : cases) {
    COptionUI* option = Option(c.name);
    option->Selected(c.selected);
    DibCanvas canvas(200, 100);
    canvas.Fill(0xFFFFFFFF);
    option->Paint(canvas.dc(), option->GetPos(), nullptr);
    const RECT pos = option->GetPos();
    EXPECT_EQ(canvas.Pixel(pos.left + 5, pos.top + 5), c.expected) << c.selected;
  }
}

// A selected option cuts its selected state image into cells on its first paint: normal, hot and
// pushed, the hot cell also serving as pushed when there are two; a given selected image stays.
TEST_F(OptionTest, SelectedStateImageCellsPaintByState) {
  ScopedTempFolder folder;
  // The trailing slash is needed because file names are appended directly to this string.
  const std::string dir = folder.path().string() + "/";
  ASSERT_TRUE(WriteBandBitmap(dir + "cells.bmp", 30, 10, {0xFF0000, 0x00FF00, 0x0000FF}));
  ASSERT_TRUE(WriteBandBitmap(dir + "yellow.bmp", 10, 10, {0xFFFF00}));
  // The resource path is static and shared by all windows. It must be set before Open, as the
  // markup names its images relative to it.
  CPaintManagerUI::SetResourcePath(std::wstring(dir.begin(), dir.end()).c_str());
  // The options are ungrouped or in groups of their own, so all three can be selected at once.
  Open(
      L"<HorizontalLayout height=\"10\"><Option name=\"three\" width=\"10\" selected=\"true\" "
      L"selectedstateimage=\"cells.bmp\" selectedstatecount=\"3\"/><Option name=\"two\" "
      L"width=\"10\" selected=\"true\" group=\"g\" selectedstateimage=\"cells.bmp\" "
      L"selectedstatecount=\"2\"/><Option name=\"given\" width=\"10\" selected=\"true\" "
      L"group=\"h\" selectedimage=\"yellow.bmp\" selectedstateimage=\"cells.bmp\" "
      L"selectedstatecount=\"3\"/></HorizontalLayout>");
  struct Case {
    LPCTSTR name;
    UINT state;
    DWORD expected;
  };
  const Case cases[] = {
      {L"three", 0, 0xFFFF0000},
      {L"three", ButtonStateHot, 0xFF00FF00},
      {L"three", ButtonStatePushed, 0xFF0000FF},
      // Two cells of 15 pixels: the second, drawn over 10, is green on its left two thirds
      // and blue beyond.
      {L"two", ButtonStatePushed, 0xFF00FF00},
      {L"given", ButtonStateHot, 0xFFFFFF00},
  };
  for (const Case& c : cases) {
    COptionUI* option = Option(c.name);
    // The cases pass no selected bit and still expect selected images, so setting the state here
    // must not end the selection.
    option->SetButtonState(c.state);
    DibCanvas canvas(200, 100);
    canvas.Fill(0xFFFFFFFF);
    option->Paint(canvas.dc(), option->GetPos(), nullptr);
    const RECT pos = option->GetPos();
    // Column 2 is chosen with the two-cell image in mind. Its second cell covers source columns 15
    // to 30, where green ends at 20 and blue follows. Drawn 10 wide, only about the first three
    // columns are green, so a sample further right would read blue.
    EXPECT_EQ(canvas.Pixel(pos.left + 2, pos.top + 5), c.expected) << c.name << " " << c.state;
  }
  // The cell strings are checked after the loop because painting creates them. With 30 pixels and
  // three cells, the third one runs from 20 to 30.
  EXPECT_NE(CUIString(Option(L"three")->GetSelectedPushedImage()).Find(L"source='20,0,30,10'"), -1);
  EXPECT_STREQ(Option(L"two")->GetSelectedHotImage(), Option(L"two")->GetSelectedPushedImage());
  // The option with its own selected image gets no cells, so its hot image stays empty and the hot
  // case above shows yellow.
  EXPECT_STREQ(Option(L"given")->GetSelectedHotImage(), L"");
  // The temporary folder goes away with this test, so the shared path must not keep pointing at
  // it.
  CPaintManagerUI::SetResourcePath(L"");
}

// With no window there is no manager to hold the group or receive notifications, yet setting a
// group and selecting must still work.
TEST(OptionWithoutWindowTest, SelectionChangesSilently) {
  COptionUI option;
  option.SetAttribute(L"group", L"g");
  option.Selected(true);
  EXPECT_TRUE(option.IsSelected());
  EXPECT_EQ(option.GetButtonState(), ButtonStateSelected);
  option.SetEnabled(false);
  // Disabling replaces the selected bit in the button state instead of adding to it. The selection
  // itself is remembered, so enabling again brings the bit back.
  EXPECT_EQ(option.GetButtonState(), ButtonStateDisabled);
  option.SetEnabled(true);
  EXPECT_EQ(option.GetButtonState(), ButtonStateSelected);
  EXPECT_NE(option.GetInterface(L"Button"), nullptr);
  CCheckBoxUI box;
  // Interface names carry no UI suffix, unlike the class name checked below. The check box also
  // answers to the name of the option it builds on.
  EXPECT_EQ(box.GetInterface(L"checkbox"), &box);
  EXPECT_NE(box.GetInterface(L"option"), nullptr);
  EXPECT_STREQ(box.GetClass(), L"CheckBoxUI");
}

}  // namespace
}  // namespace uifw
