// Tests of the Skia combo's drop-down window: placement in the work area of the combo's monitor,
// opening once, closing by key and click, and the wheel.
#include "uiextension/views/skiacontrol/skia_combo_wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uiextension/views/skiacontrol/skia_control_instances.h"
#include "uiextension/views/skiacontrol/tests/skia_window_fixture.h"
#include "uiframework/control/list_label_element.h"

namespace uiext {
namespace {

// Prints a rectangle as left,top,right,bottom for the failure messages, since EqualRect only
// answers yes or no.
std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// Keeps the type of each notification in order of arrival. The fixture adds it once in SetUp and
// never clears it, so the counts add up over a whole test.
class NotifyLog : public uifw::INotifyUI {
 public:
  void Notify(uifw::NotifyMessage& msg) override {
    // The type is copied into a string of its own, so the log does not depend on the message once
    // the call has returned.
    types.push_back(std::wstring(msg.sType.GetData()));
  }
  int Count(const wchar_t* type) const {
    int n = 0;
    // Compares the whole text, so "predropdown" does not count as "dropdown".
    for (const std::wstring& t : types) n += t == type ? 1 : 0;
    return n;
  }
  std::vector<std::wstring> types;
};

// A framework combo of 100 x 20 at (10, 20) as the root of a hidden window at the screen's
// top-left, with items of 20 pixels at 96 DPI.
class ComboWndTest : public testing::Test {
 protected:
  void SetUp() override {
    combo_ = new uifw::CComboUI();
    ASSERT_TRUE(window_.Open(400, 300, combo_));
    window_.pm().AddNotifier(&log_);
    // Placed after Open, so that the combo has the 100 x 20 rectangle the expected values are
    // built on, whatever position opening the window gave it.
    combo_->SetPos(kCombo, false);
  }

  // The condition is never true, so each PumpUntil runs to its limit and just lets pending
  // messages be handled, once before the window closes and once after.
  void TearDown() override {
    // The drop-down closes with the combo.
    PumpUntil([] { return false; }, 20);
    window_.Close();
    PumpUntil([] { return false; }, 20);
  }

  // Adds items with the texts "0", "1" and so on, each 20 pixels high before scaling, so the list
  // wants 20 x count pixels at 96 DPI. It adds to what is there; a test that wants a fresh list
  // calls RemoveAll first.
  void AddItems(int count) {
    for (int i = 0; i < count; ++i) {
      auto* item = new uifw::CListLabelElementUI();
      item->SetFixedHeight(20);
      item->SetText(std::to_wstring(i).c_str());
      combo_->Add(item);
    }
  }

  // Changes just the scaler of the combo's window. The combo keeps its rectangle, which is why the
  // expected widths stay 100 at 192 DPI.
  void SetDpi(int dpi) { window_.pm().GetDpiScaler()->SetDPI(dpi); }

  RECT WorkArea() const {
    MONITORINFO info = {};
    // GetMonitorInfoW fails unless the size is filled in beforehand.
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(window_.GetHWND(), MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
  }

  // Uses EXPECT because ASSERT needs a function returning void. After a failed activation the
  // result can be null, so callers check it before use.
  MyComboWnd* Open() {
    EXPECT_TRUE(ActivateSkiaCombo(combo_));
    return static_cast<MyComboWnd*>(combo_->GetDropDownWindow());
  }

  // Polls the combo until it no longer names a drop-down window, and returns false if the limit
  // passes first. Tests check selection and item ownership after this, because closing may need
  // further messages.
  bool WaitClosed() {
    return PumpUntil([this] { return combo_->GetDropDownWindow() == nullptr; });
  }

  static constexpr RECT kCombo = {10, 20, 110, 40};
  SkiaTestWindow window_;
  uifw::CComboUI* combo_ = nullptr;
  NotifyLog log_;
};

TEST_F(ComboWndTest, PlacedUnderTheComboAsHighAsItsItems) {
  struct Case {
    int items;
    SIZE drop_box;
    const wchar_t* offset;
    int dpi;
    RECT expected;
  };
  // The height is that of the items, limited by the drop box: 3 items need 60, so the bottom is 40
  // + 60 = 100, while 10 need 200 and are cut to 150, giving 190. The width is the larger of combo
  // and box: 0 leaves 100, and 200 ends at 10 + 200 = 210. The offset cases stand last because the
  // combo is shared by the cases and its offset stays.
  const Case cases[] = {
      {3, {0, 150}, nullptr, 96, {10, 40, 110, 100}},
      {10, {0, 150}, nullptr, 96, {10, 40, 110, 190}},
      {3, {200, 150}, nullptr, 96, {10, 40, 210, 100}},
      {3, {0, 50}, nullptr, 96, {10, 40, 110, 90}},
      {0, {0, 150}, nullptr, 96, {10, 40, 110, 40}},
      {3, {0, 150}, L"0,-5", 96, {10, 35, 110, 95}},
      // At 200 % the items are 40 pixels high and the offset doubles.
      {3, {0, 150}, L"0,-5", 192, {10, 30, 110, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    combo_->RemoveAll();
    SetDpi(c.dpi);
    AddItems(c.items);
    combo_->SetDropBoxSize(c.drop_box);
    // The first value given stays: the later cases keep this offset.
    if (c.offset != nullptr) combo_->SetAttribute(L"dropboxoffset", c.offset);
    const RECT rc = MyComboWnd::DropDownRect(combo_);
    EXPECT_TRUE(EqualRect(&rc, &c.expected)) << Text(rc);
    SetDpi(96);
  }
}

// A single number is the horizontal offset and the vertical one stays 0: left is 10 + 7 = 17,
// right 110 + 7 = 117, and the top remains at 40.
TEST_F(ComboWndTest, OffsetOfOneNumberMovesSideways) {
  AddItems(3);
  combo_->SetAttribute(L"dropboxoffset", L"7");
  const RECT rc = MyComboWnd::DropDownRect(combo_);
  const RECT expected = {17, 40, 117, 100};
  EXPECT_TRUE(EqualRect(&rc, &expected)) << Text(rc);
}

TEST_F(ComboWndTest, OpensAboveWhereTheWorkAreaEnds) {
  AddItems(3);
  const RECT work = WorkArea();
  // The combo's bottom 30 pixels above the work area's bottom: 60 do not fit under it.
  const int window_top = work.bottom - 30 - kCombo.bottom;
  SetWindowPos(window_.GetHWND(), nullptr, 0, window_top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const RECT rc = MyComboWnd::DropDownRect(combo_);
  // With a work area ending at 1040, the window's top is 1040 - 30 - 40 = 970 and the combo covers
  // 990 to 1010. The drop-down then ends at the combo's top, 990, and starts 60 higher, at 930.
  const RECT expected = {10, window_top + kCombo.top - 60, 110, window_top + kCombo.top};
  EXPECT_TRUE(EqualRect(&rc, &expected)) << Text(rc);
  EXPECT_LE(rc.bottom, work.bottom);
}

TEST_F(ComboWndTest, ActivatingTwiceOpensOneWindowHoldingTheItems) {
  AddItems(3);
  MyComboWnd* window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(ActivateSkiaCombo(combo_));
  EXPECT_EQ(combo_->GetDropDownWindow(), window);
  // "predropdown" comes with each activation, "dropdown" only when a window really opens.
  EXPECT_EQ(log_.Count(L"predropdown"), 2);
  EXPECT_EQ(log_.Count(L"dropdown"), 1);

  RECT rc;
  GetWindowRect(window->GetHWND(), &rc);
  const RECT expected = {10, 40, 110, 100};
  EXPECT_TRUE(EqualRect(&rc, &expected)) << Text(rc);
  EXPECT_TRUE(IsWindowVisible(window->GetHWND()));
  // While the window is open the items belong to its paint manager; after closing they are back
  // under the combo and the manager of the combo's window.
  EXPECT_EQ(combo_->GetItemAt(0)->GetManager(), &window->GetPaintManager());
  EXPECT_EQ(window->GetLayout()->GetCount(), 3);
  EXPECT_EQ(window->GetLayout()->GetBkColor(), 0xFFFFFFFFu);

  SendMessageW(window->GetHWND(), WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(WaitClosed());
  EXPECT_EQ(combo_->GetItemAt(0)->GetManager(), &window_.pm());
  EXPECT_EQ(combo_->GetItemAt(0)->GetParent(), combo_);
}

TEST_F(ComboWndTest, WindowTakesTheComboWindowsDpi) {
  AddItems(3);
  SetDpi(192);
  MyComboWnd* window = Open();
  ASSERT_NE(window, nullptr);
  RECT rc;
  GetWindowRect(window->GetHWND(), &rc);
  // As wide as the combo and as high as three items of 40 pixels.
  const RECT expected = {10, 40, 110, 160};
  EXPECT_TRUE(EqualRect(&rc, &expected)) << Text(rc);
  SendMessageW(window->GetHWND(), WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(WaitClosed());
}

TEST_F(ComboWndTest, EscapeRestoresTheSelectionReturnKeepsIt) {
  AddItems(5);
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "escape" : "return");
    // Selected anew in each round, because the round with the return key leaves item 2 selected.
    combo_->SelectItem(1);
    MyComboWnd* window = Open();
    ASSERT_NE(window, nullptr);
    SendMessageW(window->GetHWND(), WM_KEYDOWN, VK_DOWN, 0);
    // The arrow key changes the combo's selection at once, while the list is still open, so escape
    // has something to undo.
    EXPECT_EQ(combo_->GetCurSel(), 2);
    SendMessageW(window->GetHWND(), WM_KEYDOWN, escape ? VK_ESCAPE : VK_RETURN, 0);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(combo_->GetCurSel(), escape ? 1 : 2);
  }
}

TEST_F(ComboWndTest, ClickClosesOnlyWhenPressedAndReleasedOnItems) {
  AddItems(3);
  MyComboWnd* window = Open();
  ASSERT_NE(window, nullptr);
  // Lays the items out now rather than relying on a paint having done so. The point (50, 30) then
  // falls on the second item, which covers 20 to 40.
  window->GetPaintManager().GetRoot()->SetPos(RECT{0, 0, 100, 60}, false);
  const POINT on_item = {50, 30};
  EXPECT_TRUE(window->IsHitItem(on_item));
  EXPECT_FALSE(window->IsHitItem(POINT{500, 500}));

  // Pressed outside the items, released on one: stays open.
  SetCursorPos(10 + 500, 40 + 500);
  // The message carries position 0, so the press counts as outside because of the real cursor,
  // which stands at (510, 540) on the screen. The window's corner is at (10, 40), hence the sums.
  SendMessageW(window->GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SetCursorPos(10 + on_item.x, 40 + on_item.y);
  SendMessageW(window->GetHWND(), WM_LBUTTONUP, 0, 0);
  // Leaves time for a close that was wrongly started to take effect before the check that the
  // window is still there.
  PumpUntil([] { return false; }, 50);
  ASSERT_EQ(combo_->GetDropDownWindow(), window);

  SendMessageW(window->GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SendMessageW(window->GetHWND(), WM_LBUTTONUP, 0, 0);
  EXPECT_TRUE(WaitClosed());
  // Moves the cursor away from where the next test's drop-down opens.
  SetCursorPos(0, 0);
}

TEST_F(ComboWndTest, WheelSelectsOrScrolls) {
  AddItems(5);
  combo_->SelectItem(0);
  MyComboWnd* window = Open();
  ASSERT_NE(window, nullptr);
  // Turned toward the user: the next item.
  SendMessageW(window->GetHWND(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(combo_->GetCurSel(), 1);
  SendMessageW(window->GetHWND(), WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(WaitClosed());

  // With scroll selection off, the same wheel turn must leave the selection at 1, the value the
  // return key kept above.
  combo_->SetScrollSelect(false);
  window = Open();
  ASSERT_NE(window, nullptr);
  SendMessageW(window->GetHWND(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(combo_->GetCurSel(), 1);
  SendMessageW(window->GetHWND(), WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(WaitClosed());
}

TEST_F(ComboWndTest, ClosingTheComboWindowGivesTheItemsBack) {
  AddItems(2);
  MyComboWnd* window = Open();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(combo_->GetItemAt(0)->GetManager(), &window->GetPaintManager());
  // Destroys the drop-down directly, without key or click. The checks follow without a wait, so
  // the items must be handed back before DestroyWindow returns.
  DestroyWindow(window->GetHWND());
  EXPECT_EQ(combo_->GetDropDownWindow(), nullptr);
  EXPECT_EQ(combo_->GetItemAt(0)->GetManager(), &window_.pm());
  EXPECT_EQ(combo_->GetItemAt(1)->GetParent(), combo_);
}

TEST_F(ComboWndTest, HiddenOrDisabledComboDoesNotOpen) {
  AddItems(1);
  combo_->SetEnabled(false);
  EXPECT_FALSE(ActivateSkiaCombo(combo_));
  EXPECT_EQ(combo_->GetDropDownWindow(), nullptr);
  // The refusal comes before the first notification, so listeners hear nothing of the attempt.
  EXPECT_EQ(log_.Count(L"predropdown"), 0);
}

// Through the template: the Skia combo's activation opens the Skia drop-down.
TEST(SkiaComboTest, ActivationOpensTheSkiaDropDown) {
  auto* combo = static_cast<uifw::CComboUI*>(CComboExUI::CreateControl());
  SkiaTestWindow owner;
  ASSERT_TRUE(owner.Open(400, 300, combo));
  combo->SetPos(RECT{10, 20, 110, 40}, false);
  auto* item = new uifw::CListLabelElementUI();
  item->SetFixedHeight(20);
  combo->Add(item);
  ASSERT_TRUE(combo->Activate());
  // The dynamic cast checks the window's class, which the fixture's Open takes for granted with a
  // static cast.
  auto* window = dynamic_cast<MyComboWnd*>(combo->GetDropDownWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_NE(dynamic_cast<CVerticalLayoutExUI*>(window->GetLayout()), nullptr);
  SendMessageW(window->GetHWND(), WM_KEYDOWN, VK_RETURN, 0);
  // Waits before the owner is closed, since the condition still reads the combo.
  EXPECT_TRUE(PumpUntil([combo] { return combo->GetDropDownWindow() == nullptr; }));
  owner.Close();
  PumpUntil([] { return false; }, 20);
}

}  // namespace
}  // namespace uiext
