// Tests of the list family: header, body, item elements, selection, keyboard, wheel and painting.
#include "uiframework/control/list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "uiframework/control/list_body.h"
#include "uiframework/control/list_container_element.h"
#include "uiframework/control/list_header.h"
#include "uiframework/control/list_header_item.h"
#include "uiframework/control/list_label_element.h"
#include "uiframework/control/list_text_element.h"
#include "uiframework/control/scroll_bar.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

// Markup of `count` label items named i0, i1, ... with texts "Item 0", ...
std::wstring LabelItems(int count, const wchar_t* extra = L"") {
  // Builds one tag per item, numbered from 0 in both name and text; a count of 0 gives an empty
  // string. The extra text is pasted inside each tag as it stands, so it must be complete
  // attributes, such as a height of 20.
  std::wstring items;
  for (int i = 0; i < count; ++i) {
    items += L"<ListLabelElement name=\"i" + std::to_wstring(i) + L"\" text=\"Item " +
             std::to_wstring(i) + L"\" " + extra + L"/>";
  }
  return items;
}

// Fixture that builds a list from markup and drives it in two ways: Click sends real mouse
// messages to the window, while Key and Wheel hand an event straight to the list and so depend on
// neither focus nor hit testing.
class ListTest : public ::testing::Test {
 protected:
  // Wraps the list markup in a window and lays it out once, so positions can be read as soon as
  // this returns. Width and height are pixels, and a dpi of 0 asks for no particular scale. A
  // failed ASSERT here leaves only this helper, not the test that called it.
  void Open(const std::wstring& list, int width = 300, int height = 200, int dpi = 0) {
    window_ = std::make_unique<MarkupWindow>(L"<Window>" + list + L"</Window>", dpi);
    ASSERT_TRUE(window_->Open(width, height));
    window_->Layout(width, height);
    list_ = static_cast<CListUI*>(window_->root()->GetInterface(L"List"));
    ASSERT_NE(list_, nullptr);
  }
  CPaintManagerUI& pm() { return window_->GetPaintManager(); }
  // Row and header heights depend on this value, so tests that check them derive their numbers
  // from it instead of assuming a font size.
  int FontHeight() { return pm().GetDefaultFontInfo()->tm.tmHeight; }
  CControlUI* Item(int index) { return list_->GetItemAt(index); }
  // Aims at the middle of the control. The point is packed before the press is sent, so both
  // messages carry the same place even if the press moves the control.
  void Click(CControlUI* control) {
    const RECT& rc = control->GetPos();
    const LPARAM point = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    SendMessageW(window_->GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(window_->GetHWND(), WM_LBUTTONUP, 0, point);
  }
  // The modifier travels in the event's key state, so Ctrl+A is sent as 'A' with MK_CONTROL and no
  // separate Ctrl key event.
  void Key(WPARAM key, WORD key_state = 0) {
    ControlEvent event;
    event.Type = UIEVENT_KEYDOWN;
    event.chKey = static_cast<WORD>(key);
    event.wKeyState = key_state;
    event.pSender = list_;
    list_->DoEvent(event);
  }
  // The direction is carried in wParam as a scroll bar line command, not as a wheel delta.
  void Wheel(bool down) {
    ControlEvent event;
    event.Type = UIEVENT_SCROLLWHEEL;
    event.wParam = down ? SB_LINEDOWN : SB_LINEUP;
    event.pSender = list_;
    list_->DoEvent(event);
  }
  std::vector<std::wstring> Types() { return window_->NotificationTypes(); }

  // Owns the window whose control tree holds list_. Opening again replaces the window, so list_
  // and item pointers taken earlier must not be used afterwards.
  std::unique_ptr<MarkupWindow> window_;
  CListUI* list_ = nullptr;
};

TEST_F(ListTest, MarkupRoutesHeaderItemsAndRowsToTheirPlaces) {
  Open(
      L"<List><ListHeader><ListHeaderItem text=\"a\"/><ListHeaderItem text=\"b\"/>"
      L"<ListHeaderItem text=\"c\"/></ListHeader>" +
      LabelItems(5) + L"</List>");
  // The qualified call skips the list's own GetItemAt, which counts rows only, and reads its
  // direct children, where the header is at index 0. Item(0) is therefore a row, not the header.
  EXPECT_EQ(list_->CContainerUI::GetItemAt(0), list_->GetHeader());
  EXPECT_EQ(list_->GetHeader()->GetCount(), 3);
  EXPECT_EQ(list_->GetListInfo()->nColumns, 3);
  EXPECT_EQ(list_->GetCount(), 5);
  for (int i = 0; i < 5; ++i) {
    // The static cast checks nothing at run time, so the interface name asked for must match the
    // type it is cast to.
    auto* item = static_cast<IListItemUI*>(Item(i)->GetInterface(L"ListItem"));
    EXPECT_EQ(item->GetIndex(), i);
    EXPECT_EQ(item->GetOwner(), static_cast<IListOwnerUI*>(list_));
  }
}

TEST_F(ListTest, RowsAndHeaderTakeTheirHeightsFromTheFont) {
  Open(
      L"<List itemtextpadding=\"0,3,0,5\"><ListHeader><ListHeaderItem text=\"a\" width=\"100\"/>"
      L"<ListHeaderItem text=\"b\" width=\"80\"/></ListHeader>" +
      LabelItems(3) + L"</List>");
  const RECT& header = list_->GetHeader()->GetPos();
  EXPECT_EQ(header.bottom - header.top, FontHeight() + 14);
  // The padding is read as left, top, right, bottom, so 3 and 5 are the top and bottom parts. With
  // a font 12 pixels high the header is 26 and a row is 12 + 8 + 3 + 5 = 28, which puts the rows
  // at 26, 54 and 82.
  const int row = FontHeight() + 8 + 3 + 5;
  for (int i = 0; i < 3; ++i) {
    const RECT& rc = Item(i)->GetPos();
    EXPECT_EQ(rc.top, header.bottom + i * row) << i;
    EXPECT_EQ(rc.bottom - rc.top, row) << i;
    // Rows span the whole 300 pixels although the two columns end at 180.
    EXPECT_EQ(rc.right - rc.left, 300) << i;
  }
  // The columns are the header items' positions.
  EXPECT_EQ(list_->GetListInfo()->rcColumn[0].right, 100);
  // The second column starts where the first ends and adds its own width: 100 + 80 = 180.
  EXPECT_EQ(list_->GetListInfo()->rcColumn[1].left, 100);
  EXPECT_EQ(list_->GetListInfo()->rcColumn[1].right, 180);
}

TEST_F(ListTest, ScaleHeaderSharesTheWidthLeftByTheVerticalBar) {
  // Thirty rows are far taller than the 200-pixel window: with a 12-pixel font they take 30 * 20 =
  // 600. That overflow is what makes the bar visible.
  Open(
      L"<List vscrollbar=\"true\"><ListHeader scaleheader=\"true\">"
      L"<ListHeaderItem scale=\"25\"/><ListHeaderItem scale=\"75\"/></ListHeader>" +
          LabelItems(30) + L"</List>",
      400, 200);
  // The header is placed before the body shows its bar; the next layout sees the bar's place.
  window_->Layout(400, 200);
  CScrollBarUI* bar = list_->GetVerticalScrollBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsVisible());
  // 400 less the 16-pixel bar: 25 % and 75 % of 384.
  ASSERT_EQ(bar->GetWidth(), 16);
  const RECT& first = list_->GetHeader()->GetItemAt(0)->GetPos();
  const RECT& second = list_->GetHeader()->GetItemAt(1)->GetPos();
  EXPECT_EQ(first.right - first.left, 96);
  EXPECT_EQ(second.right - second.left, 288);
}

TEST_F(ListTest, HiddenHeaderStillGivesTheColumns) {
  Open(
      L"<List header=\"hidden\"><ListHeader><ListHeaderItem width=\"60\"/>"
      L"<ListHeaderItem width=\"70\"/></ListHeader>" +
      LabelItems(2) + L"</List>");
  EXPECT_FALSE(list_->GetHeader()->IsVisible());
  // A hidden header takes no height, so the first row starts at the very top, yet its items are
  // still measured: 60, then 60 + 70 = 130.
  EXPECT_EQ(Item(0)->GetPos().top, 0);
  EXPECT_EQ(list_->GetListInfo()->rcColumn[1].left, 60);
  EXPECT_EQ(list_->GetListInfo()->rcColumn[1].right, 130);
}

TEST_F(ListTest, FixedWidthContainerItemsFormAGrid) {
  std::wstring items;
  for (int i = 0; i < 10; ++i) {
    items += L"<ListContainerElement width=\"100\" height=\"30\"/>";
  }
  // A width of 350 holds three 100-pixel cells whether or not a 16-pixel bar takes its share (334
  // still fits three), so the grid's shape does not hinge on the bar. Ten items then need four
  // rows.
  Open(L"<List vscrollbar=\"true\" header=\"hidden\">" + items + L"</List>", 350, 60);
  // 4 rows of 3 items: 120 pixels of content in a 60 pixel body.
  EXPECT_EQ(list_->GetScrollRange().cy, 120 - 60);
  const RECT& body = list_->GetList()->GetPos();
  // Index 4 with three cells in a row is row 1, column 1, hence one cell width across and one row
  // height down.
  const RECT& fifth = Item(4)->GetPos();
  EXPECT_EQ(fifth.left, body.left + 100);
  EXPECT_EQ(fifth.top, body.top + 30);
  EXPECT_EQ(fifth.right - fifth.left, 100);
}

TEST_F(ListTest, ScrollBarKeysGiveTheBodyItsBars) {
  // The bar style is an attribute list nested inside an attribute value, so its inner quotes must
  // be written as entities or the outer value would end early.
  Open(L"<List vscrollbar=\"true\" hscrollbar=\"true\" vscrollbarstyle=\"width=&quot;9&quot;\">" +
       LabelItems(2) + L"</List>");
  ASSERT_NE(list_->GetVerticalScrollBar(), nullptr);
  ASSERT_NE(list_->GetHorizontalScrollBar(), nullptr);
  // The list and its body must answer with the same bar object; two separate bars could show
  // different positions.
  EXPECT_EQ(list_->GetList()->GetVerticalScrollBar(), list_->GetVerticalScrollBar());
  EXPECT_EQ(list_->GetVerticalScrollBar()->GetFixedWidth(), 9);
}

TEST_F(ListTest, SizesFromMarkupScaleWithTheWindow) {
  std::wstring items;
  for (int i = 0; i < 4; ++i) items += L"<ListContainerElement width=\"100\" height=\"20\"/>";
  // 144 dpi is 1.5 times 96, so a width of 100 becomes 150 and a height of 20 becomes 30. The
  // window size given here is already in pixels and stays 330 by 40. Four items in two rows are 60
  // high, which leaves 20 to scroll.
  Open(L"<List header=\"hidden\" vscrollbar=\"true\">" + items + L"</List>", 330, 40, 144);
  // 150 pixels a cell: two cells a row in 330 pixels, 30 pixels a row.
  const RECT& body = list_->GetList()->GetPos();
  EXPECT_EQ(Item(1)->GetPos().left, body.left + 150);
  EXPECT_EQ(Item(2)->GetPos().top, body.top + 30);
  EXPECT_EQ(list_->GetScrollRange().cy, 2 * 30 - 40);
}

TEST_F(ListTest, FixedScrollbarKeepsItemsAsNarrowWithoutTheBar) {
  Open(L"<List vscrollbar=\"true\" fixedscrollbar=\"true\" header=\"hidden\">" + LabelItems(2) +
       L"</List>");
  // Two rows fit in the window, so the bar stays hidden. The rows must still stop short of its
  // place; with a 16-pixel bar their right edge is 284.
  ASSERT_FALSE(list_->GetVerticalScrollBar()->IsVisible());
  EXPECT_EQ(Item(0)->GetPos().right, 300 - list_->GetVerticalScrollBar()->GetFixedWidth());
}

TEST_F(ListTest, ClickSelectsTheItemAndReportsSelectionThenClick) {
  Open(L"<List>" + LabelItems(3) + L"</List>");
  Click(Item(1));
  EXPECT_EQ(list_->GetCurSel(), 1);
  EXPECT_EQ(list_->GetSelectCount(), 1);
  EXPECT_TRUE(static_cast<IListItemUI*>(Item(1)->GetInterface(L"ListItem"))->IsSelected());
  std::vector<std::wstring> types = Types();
  std::vector<std::wstring> relevant;
  // Other notifications may arrive around these two, so they are filtered out before the order is
  // compared.
  for (const std::wstring& type : types) {
    if (type == L"itemselect" || type == L"itemclick") relevant.push_back(type);
  }
  EXPECT_EQ(relevant, (std::vector<std::wstring>{L"itemselect", L"itemclick"}));
  for (const Notification& n : window_->notifications) {
    if (n.type == L"itemselect") {
      // The selection is reported by the list, not by the item, and wParam carries the new index.
      EXPECT_EQ(n.sender, list_);
      EXPECT_EQ(n.wParam, 1u);
    }
  }
  Click(Item(2));
  EXPECT_EQ(list_->GetCurSel(), 2);
  EXPECT_EQ(list_->GetSelectCount(), 1);
  // Outside multi-select mode a new selection must also clear the old item's own flag, not just
  // move the list's index.
  EXPECT_FALSE(static_cast<IListItemUI*>(Item(1)->GetInterface(L"ListItem"))->IsSelected());
}

TEST_F(ListTest, KeysMoveTheSelectionWithinTheList) {
  Open(L"<List>" + LabelItems(3) + L"<ListLabelElement text=\"off\" enabled=\"false\"/></List>");
  struct Case {
    WPARAM key;
    int start;
    int expected;
  };
  // The list has four items and index 3 is disabled. Up at the first item stays on it, while End
  // goes to the disabled last item and so ends with no selection, just as Down from index 2 does.
  const Case cases[] = {
      {VK_DOWN, 0, 1}, {VK_DOWN, 2, -1}, {VK_UP, 0, 0},
      {VK_UP, 2, 1},   {VK_HOME, 2, 0},  {VK_END, 0, -1},
  };
  for (const Case& c : cases) {
    // Selecting anew for each case keeps them independent, since some of them leave nothing
    // selected.
    list_->SelectItem(c.start);
    Key(c.key);
    // Down from the last enabled item meets the disabled one: the selection is cleared.
    EXPECT_EQ(list_->GetCurSel(), c.expected) << c.key << " from " << c.start;
  }
}

TEST_F(ListTest, DoubleClickAndReturnActivateItems) {
  Open(L"<List itemrselected=\"true\">" + LabelItems(3) +
       L"<ListLabelElement name=\"off\" enabled=\"false\"/></List>");
  const RECT& rc = Item(0)->GetPos();
  // The double-click message is sent without a button-down before it, and it alone must activate
  // the item. The release that follows ends the press.
  SendMessageW(window_->GetHWND(), WM_LBUTTONDBLCLK, MK_LBUTTON,
               MAKELPARAM(rc.left + 5, rc.top + 5));
  SendMessageW(window_->GetHWND(), WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 5, rc.top + 5));
  list_->SelectItem(2);
  // Return acts on the current selection, so the select call just before it decides that item 2 is
  // activated.
  Key(VK_RETURN);
  std::vector<CControlUI*> activated;
  for (const Notification& n : window_->notifications) {
    if (n.type == L"itemactivate") activated.push_back(n.sender);
  }
  // Here the sender is the item itself, unlike a selection notification, whose sender is the list.
  // The exact comparison also proves that neither step activates twice.
  EXPECT_EQ(activated, (std::vector<CControlUI*>{Item(0), Item(2)}));
  // The right button selects too when the list asks for it; a disabled item never.
  const RECT& second = Item(1)->GetPos();
  SendMessageW(window_->GetHWND(), WM_RBUTTONDOWN, MK_RBUTTON,
               MAKELPARAM(second.left + 5, second.top + 5));
  EXPECT_EQ(list_->GetCurSel(), 1);
  // A refused selection is not a no-op: the call returns false, but item 1, selected until now, is
  // dropped as well.
  EXPECT_FALSE(list_->SelectItem(3));
  EXPECT_EQ(list_->GetCurSel(), -1);
}

TEST_F(ListTest, CtrlASelectsAllOnlyInMultiSelectMode) {
  Open(L"<List>" + LabelItems(3) + L"</List>");
  Key('A', MK_CONTROL);
  EXPECT_EQ(list_->GetSelectCount(), 0);
  list_->SetMultiSelect(true);
  Key('A', MK_CONTROL);
  EXPECT_EQ(list_->GetSelectCount(), 3);
  // The call returns the next selected index after its argument. Passing -1 starts a walk, and a
  // result of -1 ends it.
  EXPECT_EQ(list_->GetNextSelItem(-1), 0);
  EXPECT_EQ(list_->GetNextSelItem(0), 1);
  EXPECT_EQ(list_->GetNextSelItem(2), -1);
  // Leaving multi-select mode drops the whole selection; it does not keep one of the three items.
  list_->SetMultiSelect(false);
  EXPECT_EQ(list_->GetSelectCount(), 0);
  EXPECT_EQ(list_->GetNextSelItem(-1), -1);
}

TEST_F(ListTest, WheelSelectsWithScrollSelectAndScrollsOtherwise) {
  Open(L"<List scrollselect=\"true\" vscrollbar=\"true\">" + LabelItems(20) + L"</List>", 300, 100);
  // With nothing selected, the first step down lands on item 0 and does not skip to item 1.
  Wheel(true);
  EXPECT_EQ(list_->GetCurSel(), 0);
  Wheel(true);
  EXPECT_EQ(list_->GetCurSel(), 1);
  Wheel(false);
  EXPECT_EQ(list_->GetCurSel(), 0);
  list_->SetScrollSelect(false);
  Wheel(true);
  EXPECT_EQ(list_->GetCurSel(), 0);
  // Twenty rows overflow the 100-pixel window, so there is room to scroll, and the wheel now moves
  // the content while the selection stays on item 0.
  EXPECT_GT(list_->GetScrollPos().cy, 0);
}

TEST_F(ListTest, SelectingAnItemBelowTheBodyScrollsItIntoView) {
  Open(L"<List vscrollbar=\"true\" header=\"hidden\">" + LabelItems(20) + L"</List>", 300, 100);
  list_->SelectItem(10);
  // The positions are read with no new layout in between, so selecting must itself move the rows.
  // With rows 20 pixels high, item 10 spans 200 to 220 and needs a scroll of at least 120 to fit a
  // body 100 high.
  const RECT& item = Item(10)->GetPos();
  const RECT& body = list_->GetList()->GetPos();
  EXPECT_GE(item.top, body.top);
  EXPECT_LE(item.bottom, body.bottom);
  EXPECT_GT(list_->GetScrollPos().cy, 0);
}

TEST_F(ListTest, RemovingItemsKeepsTheSelectionOnLiveItems) {
  Open(L"<List>" + LabelItems(5) + L"</List>");
  // Holds the item that starts at index 3. Removing i0 brings it to index 2; once it leaves, i4
  // takes index 2; when i4 leaves too, only i1 and i2 remain and index 1 is selected.
  CControlUI* third = Item(3);
  list_->SelectItem(3);
  // An earlier item leaves: the selection stays on the same item.
  ASSERT_TRUE(list_->RemoveAt(0));
  EXPECT_EQ(list_->GetCurSel(), 2);
  EXPECT_EQ(Item(2), third);
  EXPECT_EQ(list_->GetSelectCount(), 1);
  // The selected item leaves: the one that took its index is selected.
  ASSERT_TRUE(list_->Remove(third));
  EXPECT_EQ(list_->GetCurSel(), 2);
  EXPECT_EQ(list_->GetSelectCount(), 1);
  // The last item leaves while selected: the one before it is selected.
  ASSERT_TRUE(list_->RemoveAt(2));
  EXPECT_EQ(list_->GetCurSel(), 1);
  EXPECT_EQ(list_->GetCount(), 2);
  // Each row stores its own index, which must be renumbered after a removal or it would no longer
  // match the row's place.
  for (int i = 0; i < list_->GetCount(); ++i) {
    EXPECT_EQ(static_cast<IListItemUI*>(Item(i)->GetInterface(L"ListItem"))->GetIndex(), i);
  }
}

TEST_F(ListTest, RemovingAMultiSelectionLeavesNoIndexPastTheList) {
  Open(L"<List multiselect=\"true\">" + LabelItems(4) + L"</List>");
  list_->SelectAllItems();
  ASSERT_TRUE(list_->RemoveAt(0));
  // The second index refers to the list as already shortened. Four selected items less two removed
  // ones leave two, both still selected.
  ASSERT_TRUE(list_->RemoveAt(1));
  EXPECT_EQ(list_->GetSelectCount(), 2);
  // Each index found is the start for the next search. The ASSERT stops at the first one past the
  // end, before it could be used further.
  for (int index = list_->GetNextSelItem(-1); index != -1; index = list_->GetNextSelItem(index)) {
    ASSERT_LT(index, list_->GetCount());
  }
  list_->UnSelectAllItems();
  EXPECT_EQ(list_->GetSelectCount(), 0);
}

TEST_F(ListTest, MovingAnItemKeepsTheSelectionOnIt) {
  Open(L"<List>" + LabelItems(4) + L"</List>");
  CControlUI* first = Item(0);
  list_->SelectItem(0);
  ASSERT_TRUE(list_->SetItemIndex(first, 3));
  EXPECT_EQ(list_->GetCurSel(), 3);
  EXPECT_EQ(static_cast<IListItemUI*>(first->GetInterface(L"ListItem"))->GetIndex(), 3);
  // The three items behind the moved one shift down by one, so the item that was at 1 must now
  // report 0.
  EXPECT_EQ(static_cast<IListItemUI*>(Item(0)->GetInterface(L"ListItem"))->GetIndex(), 0);
}

TEST_F(ListTest, SecondHeaderReplacesOnlyAnEmptyOne) {
  // No header is written in this markup, yet the list already has an empty one, and that is what
  // the next Add replaces.
  Open(L"<List>" + LabelItems(1) + L"</List>");
  auto* replacement = new CListHeaderUI();
  ASSERT_TRUE(list_->Add(replacement));
  EXPECT_EQ(list_->GetHeader(), replacement);
  // A header item added to the list goes into its current header. The header is then no longer
  // empty, so the next one cannot take its place.
  ASSERT_TRUE(list_->Add(new CListHeaderItemUI()));
  auto* extra = new CListHeaderUI();
  ASSERT_TRUE(list_->Add(extra));
  EXPECT_EQ(list_->GetHeader(), replacement);
  // The extra header is still accepted, but only as a plain child placed in front; it does not
  // serve as the list's header and can therefore be removed again.
  EXPECT_EQ(list_->CContainerUI::GetItemAt(0), extra);
  // The list keeps its header.
  EXPECT_FALSE(list_->Remove(replacement));
  EXPECT_TRUE(list_->Remove(extra));
}

TEST_F(ListTest, HidingTheSelectedItemClearsTheSelection) {
  Open(L"<List>" + LabelItems(2) + L"</List>");
  list_->SelectItem(1);
  Item(1)->SetVisible(false);
  EXPECT_EQ(list_->GetCurSel(), -1);
  // The last selected index must be cleared together with the current one, or it would still point
  // at the hidden item.
  EXPECT_EQ(list_->GetLastSelect(), -1);
}

TEST_F(ListTest, CtrlClickOnAContainerItemTogglesOnlyTheItem) {
  Open(
      L"<List multiselect=\"true\"><ListContainerElement height=\"20\"/>"
      L"<ListContainerElement height=\"20\"/></List>");
  auto* item = static_cast<IListItemUI*>(Item(1)->GetInterface(L"ListItem"));
  const RECT& rc = Item(1)->GetPos();
  // Ctrl arrives as a flag in the message's wParam. Only the press is sent, so the item changes on
  // button-down without waiting for the release.
  SendMessageW(window_->GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL,
               MAKELPARAM(rc.left + 5, rc.top + 5));
  // The item's own flag and the list's count are separate: the click sets the first and leaves the
  // second at 0.
  EXPECT_TRUE(item->IsSelected());
  EXPECT_EQ(list_->GetSelectCount(), 0);
}

TEST_F(ListTest, ItemKeysParseAsTheyAreMeant) {
  struct Case {
    const wchar_t* name;
    const wchar_t* value;
    UINT style;
    RECT padding;
  };
  const UINT base = DT_VCENTER | DT_SINGLELINE;
  // In "left right" the later word wins, "bottom" drops the default vertical centring, "TRUE"
  // counts as true in capitals, and a single padding number sets only the left side and leaves the
  // rest at 0.
  const Case cases[] = {
      {L"itemalign", L"left right", base | DT_RIGHT, {0, 0, 0, 0}},
      {L"itemalign", L"center", base | DT_CENTER, {0, 0, 0, 0}},
      {L"itemvalign", L"bottom", DT_SINGLELINE | DT_BOTTOM, {0, 0, 0, 0}},
      {L"itemendellipsis", L"TRUE", base | DT_END_ELLIPSIS, {0, 0, 0, 0}},
      {L"itemtextpadding", L"4,2,4,2", base, {4, 2, 4, 2}},
      {L"itemtextpadding", L"4", base, {4, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // A fresh record per case keeps one key's effect out of the next, so every expected style is
    // the default plus a single change.
    ListInfo info;
    EXPECT_NE(SetListInfoAttribute(info, c.name, c.value, true), ListInfoKey::kNone) << c.name;
    EXPECT_EQ(info.uTextStyle, c.style) << c.name << "=" << c.value;
    // RECT has no equality operator, so EXPECT_EQ cannot compare it directly.
    EXPECT_TRUE(EqualRect(&info.rcTextPadding, &c.padding)) << c.name << "=" << c.value;
  }
  ListInfo combo_info;
  // With the last argument false this key is refused: the result is kNone and the field keeps its
  // default.
  EXPECT_EQ(SetListInfoAttribute(combo_info, L"itemshowrowline", L"true", false),
            ListInfoKey::kNone);
  EXPECT_FALSE(combo_info.bShowRowLine);
  ListInfo list_info;
  // Key names are matched with their case, unlike the value "TRUE" above: the mixed-case spelling
  // is refused and the lower-case one is taken.
  EXPECT_EQ(SetListInfoAttribute(list_info, L"ItemRSelected", L"true", true), ListInfoKey::kNone);
  EXPECT_EQ(SetListInfoAttribute(list_info, L"itemrselected", L"true", true),
            ListInfoKey::kRSelected);
}

class ListPaintTest : public ListTest {
 protected:
  // Paints the list into a white canvas of the window's size.
  void PaintList(DibCanvas& canvas) {
    // White is the reference: the tests on this canvas treat a pixel that is not 0xFFFFFFFF as
    // painted.
    canvas.Fill(0xFFFFFFFF);
    list_->Paint(canvas.dc(), list_->GetPos(), nullptr);
  }
};

TEST_F(ListPaintTest, ItemBackgroundsFollowTheirStates) {
  // Rows 20 pixels high put their middles at y 10, 30, 50 and 70. The pixels are read at x 290,
  // well to the right of the short texts, so they show background and not ink.
  Open(L"<List header=\"hidden\" itembkcolor=\"#FF00FF00\" itemaltbk=\"true\">" +
       LabelItems(4, L"height=\"20\"") + L"</List>");
  list_->SelectItem(2);
  ControlEvent enter;
  enter.Type = UIEVENT_MOUSEENTER;
  // Sent straight to the item, so it turns hot without a real pointer over it.
  Item(3)->DoEvent(enter);
  DibCanvas canvas(300, 200);
  PaintList(canvas);
  EXPECT_EQ(canvas.Pixel(290, 10), 0xFF00FF00u);  // even row: the normal colour
  EXPECT_EQ(canvas.Pixel(290, 30), 0xFFFFFFFFu);  // odd row: none
  // Row 2 is even and would be green by the alternating rule, so this also shows that the selected
  // colour takes precedence.
  EXPECT_EQ(canvas.Pixel(290, 50), 0xFFC1E3FFu);  // selected
  EXPECT_EQ(canvas.Pixel(290, 70), 0xFFE9F5FFu);  // hot
}

TEST_F(ListPaintTest, LabelTextSitsInsideTheItemPadding) {
  Open(L"<List header=\"hidden\" itemtextpadding=\"40,0,0,0\" itemtextcolor=\"#FFFF0000\">" +
       LabelItems(1, L"height=\"30\"") + L"</List>");
  DibCanvas canvas(300, 200);
  PaintList(canvas);
  // The position check passes on a blank row too, so this flag proves that text was really drawn,
  // and in the requested colour.
  bool red_inside = false;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 300; ++x) {
      const DWORD pixel = canvas.Pixel(x, y);
      if (pixel == 0xFFFFFFFFu) continue;
      EXPECT_GE(x, 40) << "ink left of the padding at " << x << "," << y;
      // Smoothed glyph edges blend towards white, so an exact match with red would be too strict.
      // Red must be above half and green below it: 0xFFFF4040 counts, while a pale edge such as
      // 0xFFFFC0C0 does not.
      if ((pixel & 0x00FF0000) > 0x00800000 && (pixel & 0x0000FF00) < 0x00008000) {
        red_inside = true;
      }
    }
  }
  EXPECT_TRUE(red_inside);
}

TEST_F(ListPaintTest, TextElementPaintsOneCellPerColumn) {
  Open(
      L"<List><ListHeader><ListHeaderItem width=\"100\"/><ListHeaderItem width=\"100\"/>"
      L"</ListHeader><ListTextElement name=\"row\" height=\"24\"/></List>");
  auto* row = static_cast<CListTextElementUI*>(Item(0)->GetInterface(L"ListTextElement"));
  ASSERT_NE(row, nullptr);
  // Only the second column gets text, so ink in the first would mean that a cell's text was drawn
  // in the wrong column.
  row->SetText(1, L"WWW");
  DibCanvas canvas(300, 200);
  PaintList(canvas);
  const int top = row->GetPos().top;
  // Counts the non-white pixels over the row's 24 lines. The right edge is excluded, so column 100
  // belongs to the second cell alone.
  auto ink_between = [&](int left, int right) {
    int ink = 0;
    for (int y = top; y < top + 24; ++y) {
      for (int x = left; x < right; ++x) ink += canvas.Pixel(x, y) != 0xFFFFFFFFu;
    }
    return ink;
  };
  EXPECT_EQ(ink_between(0, 100), 0);
  EXPECT_GT(ink_between(100, 200), 0);
}

TEST_F(ListPaintTest, WindowPaintShowsTheSelectedRowThroughTheList) {
  Open(L"<List bkcolor=\"#FFFFFFFF\" header=\"hidden\">" + LabelItems(3, L"height=\"20\"") +
       L"</List>");
  list_->SelectItem(1);
  // WM_PAINT repaints only what is marked invalid, so the whole client area is marked before the
  // message is sent.
  InvalidateRect(window_->GetHWND(), nullptr, FALSE);
  SendMessageW(window_->GetHWND(), WM_PAINT, 0, 0);
  // Row 1 covers y 20 to 40, so y 30 lies in it. The row above must show the list's white
  // background, which proves the highlight stays within its own row.
  EXPECT_EQ(OffscreenPixel(pm(), 290, 30), 0xFFC1E3FFu);
  EXPECT_EQ(OffscreenPixel(pm(), 290, 10), 0xFFFFFFFFu);
}

// Cell texts from the application: an HTML link in the first column.
class LinkCells : public IListTextCallbackUI {
 public:
  // Returns string literals, so the pointers stay valid after the call. The other columns get an
  // empty string, not null.
  LPCTSTR GetItemText(CControlUI* /*pList*/, int /*iItem*/, int iSubItem) override {
    return iSubItem == 0 ? L"<a go>link</a>" : L"";
  }
  DWORD GetItemTextColor(CControlUI* /*pList*/, int /*iItem*/, int /*iSubItem*/,
                         int iState) override {
    // Keeps the state passed in the latest call, so the test can check what the row reported while
    // painting. The initial -1 means no call has come yet.
    last_state = iState;
    return 0xFF000000;
  }
  int last_state = -1;
};

TEST_F(ListPaintTest, TextElementLinksFromTheCallbackAreClickable) {
  Open(
      L"<List itemshowhtml=\"true\"><ListHeader><ListHeaderItem width=\"150\"/>"
      L"<ListHeaderItem width=\"100\"/></ListHeader><ListTextElement height=\"24\"/></List>");
  LinkCells cells;
  list_->SetTextCallback(&cells);
  // Selecting before the paint matters: the colour callback is then asked with the selected state,
  // seen below as 2.
  list_->SelectItem(0);
  DibCanvas canvas(300, 200);
  PaintList(canvas);
  EXPECT_EQ(cells.last_state, 2);
  auto* row = static_cast<CListTextElementUI*>(Item(0)->GetInterface(L"ListTextElement"));
  ASSERT_EQ(row->GetLinkCount(), 1);
  EXPECT_EQ(row->GetControlFlags(), 6u);
  const RECT link = row->GetLinkRect(0);
  // The first column is 150 wide, so the link's box must end inside it.
  EXPECT_LT(link.right, 150);
  ControlEvent up;
  // A release in the middle of the link is enough to fire it; no press is sent first.
  up.Type = UIEVENT_BUTTONUP;
  up.ptMouse = POINT{(link.left + link.right) / 2, (link.top + link.bottom) / 2};
  row->DoEvent(up);
  // An ASSERT and not an EXPECT, because back() on an empty vector is undefined.
  ASSERT_FALSE(window_->notifications.empty());
  EXPECT_EQ(window_->notifications.back().type, L"link");
  EXPECT_EQ(window_->notifications.back().sender, row);
  // wParam is the link's index within the row, 0 for its only link.
  EXPECT_EQ(window_->notifications.back().wParam, 0u);
}

}  // namespace
}  // namespace uifw
