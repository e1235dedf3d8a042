// Tests of CComboUI and its drop-down window: the closed combo, the popup's place and life.
#include "uiframework/control/combo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "uiframework/control/combo_wnd.h"
#include "uiframework/control/list_label_element.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

// Drives a combo in a real window and follows its drop-down list through opening, selecting and
// closing. Open builds the window from markup and lays it out, Activate opens the popup, and the
// tests then send window messages to the popup or events to the combo. They check the selection,
// the recorded notifications and the screen rectangles. While the popup is open the items belong
// to another paint manager, so closing has to hand them back. Some closes finish only after
// messages are pumped, and those tests wait with PumpUntil.
constexpr wchar_t kItems[] =
    L"<ListLabelElement text=\"One\" height=\"20\"/><ListLabelElement text=\"Two\" height=\"20\"/>"
    L"<ListLabelElement text=\"Three\" height=\"20\"/>";

class ComboTest : public ::testing::Test {
 protected:
  // The window goes first, then whatever is still queued is handled, so that no message reaches
  // the next test.
  void TearDown() override {
    window_.reset();
    PumpMessages();
  }
  // A window at (x, y) whose vertical layout holds the combo at its top.
  void Open(const std::wstring& combo, int x = 100, int y = 100) {
    window_ = std::make_unique<MarkupWindow>(L"<Window><VerticalLayout name=\"body\">" + combo +
                                             L"</VerticalLayout></Window>");
    ASSERT_TRUE(window_->Open(300, 200));
    SetWindowPos(window_->GetHWND(), nullptr, x, y, 300, 200, SWP_NOZORDER);
    // ComboOnScreen starts from the combo's position, so the layout has to run before it is used.
    window_->Layout(300, 200);
    combo_ = window_->Find<CComboUI>(L"combo");
    // A failed ASSERT here leaves only Open, not the calling test. Markup passed in must therefore
    // name its combo "combo", or the test goes on with a null pointer.
    ASSERT_NE(combo_, nullptr);
  }
  HWND Popup() {
    CWindowWnd* popup = combo_->GetDropDownWindow();
    return popup != nullptr ? popup->GetHWND() : nullptr;
  }
  RECT PopupRect() {
    RECT rc = {};
    // Without a popup the handle is null, the call fails and the rectangle stays all zero.
    GetWindowRect(Popup(), &rc);
    return rc;
  }
  RECT ComboOnScreen() {
    RECT rc = combo_->GetPos();
    // The rectangle is mapped as two points, its top left and bottom right corners.
    MapWindowPoints(window_->GetHWND(), HWND_DESKTOP, reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
  }
  // Hands the event straight to the combo, so neither the mouse position nor the focus plays a
  // part.
  void Wheel(bool down) {
    ControlEvent event;
    event.Type = UIEVENT_SCROLLWHEEL;
    event.wParam = down ? SB_LINEDOWN : SB_LINEUP;
    combo_->DoEvent(event);
  }
  std::vector<Notification> Of(const wchar_t* type) {
    std::vector<Notification> found;
    for (const Notification& n : window_->notifications) {
      if (n.type == type) found.push_back(n);
    }
    return found;
  }

  std::unique_ptr<MarkupWindow> window_;
  CComboUI* combo_ = nullptr;
};

TEST_F(ComboTest, ClosedComboIsAsTallAsTheFontAndShowsTheSelectedText) {
  Open(std::wstring(L"<Combo name=\"combo\" textcolor=\"#FFFF0000\" bkcolor=\"#FF0000FF\">") +
       kItems + L"</Combo>");
  // The default font's 12 px cell and 12.
  EXPECT_EQ(combo_->GetHeight(), 24);
  EXPECT_EQ(combo_->GetText(), L"");
  ASSERT_TRUE(combo_->SelectItem(1));
  EXPECT_EQ(combo_->GetText(), L"Two");

  DibCanvas canvas(300, 200);
  canvas.Fill(0xFFFFFFFF);
  combo_->Paint(canvas.dc(), combo_->GetPos(), nullptr);
  int red = 0;
  for (int y = 0; y < combo_->GetHeight(); ++y) {
    for (int x = 0; x < 300; ++x) {
      const DWORD pixel = canvas.Pixel(x, y);
      // Counts mostly red pixels, so smoothed glyph edges may count too. The blue background fails
      // both halves of the test, and white fails the second because its blue part is 0xFF.
      if ((pixel & 0x00FF0000) > 0x00800000 && (pixel & 0x000000FF) < 0x80) ++red;
    }
  }
  EXPECT_GT(red, 0);
  // The combo paints its own layers only: its items stay unpainted below it.
  EXPECT_EQ(canvas.Pixel(5, 1), 0xFF0000FFu);
  EXPECT_EQ(canvas.Pixel(5, combo_->GetHeight() + 5), 0xFFFFFFFFu);
}

TEST_F(ComboTest, PopupOpensBelowTheComboAsWideAndAsTallAsItsItems) {
  Open(std::wstring(L"<Combo name=\"combo\" height=\"30\">") + kItems + L"</Combo>");
  ASSERT_TRUE(combo_->Activate());
  ASSERT_NE(Popup(), nullptr);
  const RECT combo = ComboOnScreen();
  const RECT popup = PopupRect();
  EXPECT_EQ(popup.left, combo.left);
  EXPECT_EQ(popup.right, combo.right);
  EXPECT_EQ(popup.top, combo.bottom);
  // Three rows of 20 make 60, and 4 more give 64.
  EXPECT_EQ(popup.bottom - popup.top, 3 * 20 + 4);
  EXPECT_EQ(window_->NotificationTypes().size(), 2u);
  EXPECT_EQ(Of(L"predropdown").size(), 1u);
  EXPECT_EQ(Of(L"dropdown").size(), 1u);
  // A second activation opens no second popup.
  HWND first = Popup();
  // Activate reports success for an open combo too, so the handle and the notification count show
  // that nothing was opened again.
  ASSERT_TRUE(combo_->Activate());
  EXPECT_EQ(Popup(), first);
  EXPECT_EQ(Of(L"dropdown").size(), 1u);
}

TEST_F(ComboTest, PopupNearTheBottomOfTheWorkAreaOpensAbove) {
  MONITORINFO monitor = {};
  // GetMonitorInfoW fails unless the structure's size is filled in first.
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  // The window's top is 40 px above the work area's bottom, so at most 10 px remain below the 30
  // px combo, too few for the 64 px list.
  Open(std::wstring(L"<Combo name=\"combo\" height=\"30\" dropboxsize=\"120,150\">") + kItems +
           L"</Combo>",
       monitor.rcWork.right - 50, monitor.rcWork.bottom - 40);
  ASSERT_TRUE(combo_->Activate());
  const RECT combo = ComboOnScreen();
  const RECT popup = PopupRect();
  EXPECT_EQ(popup.bottom, combo.top);
  // The 150 in dropboxsize does not stretch the popup: its items need only 64. The width of 120 is
  // taken as given.
  EXPECT_EQ(popup.bottom - popup.top, 64);
  // Wider than the space left of the screen's edge, it moves back inside.
  EXPECT_EQ(popup.right, monitor.rcWork.right);
  EXPECT_EQ(popup.right - popup.left, 120);
}

TEST_F(ComboTest, EscapeRestoresTheSelectionAndClosesThePopup) {
  Open(std::wstring(L"<Combo name=\"combo\">") + kItems + L"</Combo>");
  combo_->SelectItem(0);
  ASSERT_TRUE(combo_->Activate());
  HWND popup = Popup();
  CControlUI* item = combo_->GetItemAt(0);
  // The open popup has taken the items over, so their manager is no longer the window's.
  EXPECT_NE(item->GetManager(), &window_->GetPaintManager());
  // The arrow key changes the combo's selection at once, not on closing; Escape therefore has to
  // put the earlier index 0 back.
  SendMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(combo_->GetCurSel(), 1);
  SendMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(combo_->GetCurSel(), 0);
  // Closing is not assumed to be finished when SendMessageW returns. The checks on the handle and
  // on the items' manager and parent hold only once the combo has let go of the popup.
  ASSERT_TRUE(PumpUntil([&] { return combo_->GetDropDownWindow() == nullptr; }));
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(item->GetManager(), &window_->GetPaintManager());
  EXPECT_EQ(item->GetParent(), combo_);
  EXPECT_EQ(combo_->GetButtonState() & CComboUI::kStatePushed, 0u);
}

TEST_F(ComboTest, OnlyAPressAndReleaseOnItemsClosesThePopup) {
  Open(std::wstring(L"<Combo name=\"combo\">") + kItems + L"</Combo>");
  ASSERT_TRUE(combo_->Activate());
  HWND popup = Popup();
  auto* wnd = static_cast<CComboWnd*>(combo_->GetDropDownWindow());
  // The first paint lays the popup's list out.
  InvalidateRect(popup, nullptr, FALSE);
  // UpdateWindow paints before it returns, so the item positions read next are already set.
  UpdateWindow(popup);
  const RECT item = combo_->GetItemAt(1)->GetPos();
  const LPARAM on_item = MAKELPARAM(item.left + 5, item.top + 5);
  // Row 500 is far below the three 20 px items, so a release there hits none of them.
  const LPARAM outside = MAKELPARAM(5, 500);
  EXPECT_TRUE(wnd->IsHitItem(POINT{item.left + 5, item.top + 5}));
  SendMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, on_item);
  SendMessageW(popup, WM_LBUTTONUP, 0, outside);
  // Pumping gives a queued close the chance to run; without it the popup could seem to stay open
  // merely because the close was still waiting.
  PumpMessages();
  EXPECT_EQ(Popup(), popup);
  SendMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, on_item);
  // The press already selects the item; the release over an item only closes the popup.
  EXPECT_EQ(combo_->GetCurSel(), 1);
  SendMessageW(popup, WM_LBUTTONUP, 0, on_item);
  ASSERT_TRUE(PumpUntil([&] { return combo_->GetDropDownWindow() == nullptr; }));
  EXPECT_EQ(combo_->GetCurSel(), 1);
}

TEST_F(ComboTest, WheelSelectsOnlyWithScrollSelect) {
  Open(std::wstring(L"<Combo name=\"combo\" scrollselect=\"false\">") + kItems + L"</Combo>");
  Wheel(true);
  EXPECT_EQ(combo_->GetCurSel(), -1);
  combo_->SetScrollSelect(true);
  Wheel(true);
  Wheel(true);
  // The ignored first turn left -1, so two turns go to 0 and then to 1.
  EXPECT_EQ(combo_->GetCurSel(), 1);
  const std::vector<Notification> selects = Of(L"itemselect");
  ASSERT_EQ(selects.size(), 2u);
  // This is the step from 0 to 1, and the notification carries 1 in wParam and 0 in lParam.
  EXPECT_EQ(selects[1].wParam, 1u);
  EXPECT_EQ(selects[1].lParam, 0);
  Wheel(false);
  EXPECT_EQ(combo_->GetCurSel(), 0);
}

TEST_F(ComboTest, SelectionPastTheEndTakesTheLastItemAndFollowsRemovals) {
  Open(std::wstring(L"<Combo name=\"combo\">") + kItems + L"</Combo>");
  EXPECT_TRUE(combo_->SelectItem(7));
  // Index 7 is cut to the last of three items, 2.
  EXPECT_EQ(combo_->GetCurSel(), 2);
  ASSERT_TRUE(combo_->RemoveAt(0));
  // Removing an item before the selected one shifts the index from 2 to 1, and the text stays
  // "Three".
  EXPECT_EQ(combo_->GetCurSel(), 1);
  EXPECT_EQ(combo_->GetText(), L"Three");
  ASSERT_TRUE(combo_->RemoveAt(1));
  // Here the selected last item itself goes, and the selection falls back to the new last item.
  EXPECT_EQ(combo_->GetCurSel(), 0);
  EXPECT_EQ(combo_->GetText(), L"Two");
  combo_->RemoveAll();
  EXPECT_EQ(combo_->GetCurSel(), -1);
  // With no items left there is no last one to fall back to, so selecting fails.
  EXPECT_FALSE(combo_->SelectItem(0));
}

TEST_F(ComboTest, RemovingItemsOrTheComboWhileOpenClosesThePopupFirst) {
  Open(std::wstring(L"<Combo name=\"combo\">") + kItems + L"</Combo>");
  ASSERT_TRUE(combo_->Activate());
  HWND popup = Popup();
  ASSERT_TRUE(combo_->RemoveAt(0));
  // No messages are pumped before this check: the popup has to be gone by the time RemoveAt
  // returns.
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(combo_->GetDropDownWindow(), nullptr);

  ASSERT_TRUE(combo_->Activate());
  popup = Popup();
  auto* body = window_->Find<CContainerUI>(L"body");
  // With delayed destroy off, the combo is destroyed within Remove while its popup is still open,
  // which is the case under test.
  body->SetDelayedDestroy(false);
  ASSERT_TRUE(body->Remove(combo_));
  // The combo no longer exists, so the fixture must not keep pointing at it.
  combo_ = nullptr;
  EXPECT_FALSE(IsWindow(popup));
  PumpMessages();
}

}  // namespace
}  // namespace uifw
