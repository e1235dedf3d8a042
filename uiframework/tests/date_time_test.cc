// Tests of CDateTimeUI and its native picker: the time's text formats, the picker's life while
// the box has the focus, and every change the picker writes back.
#include "uiframework/control/date_time.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "uiframework/control/container.h"
#include "uiframework/control/date_time_wnd.h"
#include "uiframework/tests/control_events.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/ui_string_printer.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

SYSTEMTIME g_clock = {};

void TestClock(LPSYSTEMTIME time) { *time = g_clock; }

void SetClock(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  g_clock = SYSTEMTIME{year, month, 0, day, hour, minute, second, 0};
}

std::wstring WindowText(HWND hwnd) {
  wchar_t text[64] = {};
  ::GetWindowTextW(hwnd, text, 64);
  return text;
}

class DateTimeTest : public ::testing::Test {
 protected:
  DateTimeTest() {
    SetClock(2024, 3, 9, 7, 5, 3);
    SetLocalTimeSource(&TestClock);
  }
  ~DateTimeTest() override {
    window_.reset();
    PumpMessages();
    SetLocalTimeSource(nullptr);
  }

  void Open(const std::wstring& controls) {
    window_ = std::make_unique<MarkupWindow>(L"<Window><VerticalLayout name=\"box\">" + controls +
                                             L"<Control/></VerticalLayout></Window>");
    ASSERT_TRUE(window_->Open(300, 200));
    window_->Layout(300, 200);
  }
  CDateTimeUI* Box(LPCTSTR name = L"d") { return window_->Find<CDateTimeUI>(name); }
  HWND Picker(CDateTimeUI* box) {
    return box->GetNativeWindow() != nullptr ? box->GetNativeWindow()->GetHWND() : nullptr;
  }
  // Focuses the box, which opens its picker.
  HWND StartEditing(CDateTimeUI* box) {
    window_->GetPaintManager().SetFocus(box);
    return Picker(box);
  }
  void Key(HWND picker, WPARAM key) { ::SendMessageW(picker, WM_KEYDOWN, key, 0); }

  std::unique_ptr<MarkupWindow> window_;
};

TEST_F(DateTimeTest, ANewBoxShowsTheLocalDateAndTime) {
  CDateTimeUI box;
  EXPECT_STREQ(box.GetClass(), L"DateTimeUI");
  EXPECT_EQ(box.GetInterface(L"DateTime"), &box);
  EXPECT_EQ(box.GetInterface(L"datetime"), nullptr);
  EXPECT_EQ(box.GetInterface(L"Label"), &box);
  EXPECT_EQ(box.GetText(), L"2024-03-09 07:05:03");
  EXPECT_TRUE(box.IsShowTime());
  // Without an update asked for, the text stays.
  SetClock(99, 12, 31, 23, 59, 59);
  box.UpdateText();
  EXPECT_EQ(box.GetText(), L"2024-03-09 07:05:03");
  // The year takes at least four places.
  CDateTimeUI early;
  EXPECT_EQ(early.GetText(), L"  99-12-31 23:59:59");
}

TEST_F(DateTimeTest, AttributesCompareWithoutCase) {
  struct Case {
    const wchar_t* name;
    const wchar_t* value;
    bool show_time;
    bool read_only;
  };
  const Case cases[] = {{L"ShowTime", L"FALSE", false, false},
                        {L"showtime", L"yes", false, false},
                        {L"showtime", L"True", true, false},
                        {L"READONLY", L"tRuE", true, true}};
  for (const Case& c : cases) {
    CDateTimeUI box;
    box.SetAttribute(c.name, c.value);
    EXPECT_EQ(box.IsShowTime(), c.show_time) << c.name << "=" << c.value;
    EXPECT_EQ(box.IsReadOnly(), c.read_only) << c.name << "=" << c.value;
    // The text keeps its format until the time is written back.
    EXPECT_EQ(box.GetText(), L"2024-03-09 07:05:03");
  }
}

TEST_F(DateTimeTest, FocusOpensAPickerOverTheBoxWithItsTime) {
  Open(L"<DateTime name=\"d\" height=\"30\" readonly=\"true\"/>");
  CDateTimeUI* box = Box();
  HWND picker = StartEditing(box);
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(::GetParent(picker), window_->GetHWND());
  EXPECT_EQ(::GetFocus(), picker);
  const LONG style = ::GetWindowLongW(picker, GWL_STYLE);
  EXPECT_NE(style & WS_CHILD, 0);
  EXPECT_NE(style & WS_VISIBLE, 0);
  RECT rc;
  ::GetWindowRect(picker, &rc);
  const RECT pos = box->GetPos();
  EXPECT_TRUE(::EqualRect(&rc, &pos));
  EXPECT_EQ(WindowText(picker), L"2024-03-09 07:05:03");
  SYSTEMTIME shown = {};
  EXPECT_EQ(::SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)),
            GDT_VALID);
  EXPECT_EQ(shown.wDay, 9);
  // The picker follows the box.
  box->SetPos(RECT{10, 50, 210, 80});
  ::GetWindowRect(picker, &rc);
  EXPECT_EQ(rc.left, 10);
  EXPECT_EQ(rc.bottom, 80);
  // Focused again, the open picker is kept.
  window_->GetPaintManager().SetFocus(box);
  EXPECT_EQ(Picker(box), picker);
}

TEST_F(DateTimeTest, EveryChangeInThePickerIsWrittenBack) {
  Open(L"<DateTime name=\"d\" height=\"30\"/>");
  CDateTimeUI* box = Box();
  box->SetShowTime(false);
  EXPECT_EQ(box->GetText(), L"2024-03-09 07:05:03");
  HWND picker = StartEditing(box);
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(WindowText(picker), L"2024-03-09");
  Key(picker, VK_UP);  // the year
  EXPECT_EQ(box->GetText(), L"2025-03-09");
  EXPECT_EQ(box->GetTime().wYear, 2025);
  Key(picker, VK_RIGHT);
  Key(picker, VK_DOWN);  // the month
  EXPECT_EQ(box->GetText(), L"2025-02-09");
  // Escape gives back the time the picker started with and closes it.
  Key(picker, VK_ESCAPE);
  EXPECT_EQ(box->GetText(), L"2024-03-09");
  EXPECT_EQ(box->GetTime().wMonth, 3);
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(picker); }));
  EXPECT_EQ(box->GetNativeWindow(), nullptr);
}

TEST_F(DateTimeTest, ADroppedDownCalendarKeepsThePickerUntilItClosesUp) {
  Open(L"<DateTime name=\"d\" height=\"30\"/><DateTime name=\"other\" height=\"30\"/>");
  CDateTimeUI* box = Box();
  HWND picker = StartEditing(box);
  ASSERT_NE(picker, nullptr);
  Key(picker, VK_F4);
  ASSERT_TRUE(box->GetNativeWindow()->IsDroppedDown());
  // The calendar takes the focus from the picker without closing it.
  ::SetFocus(window_->GetHWND());
  PumpMessages();
  ASSERT_TRUE(::IsWindow(picker));
  ::SetFocus(picker);
  Key(picker, VK_DOWN);  // the year, a year back
  Key(picker, VK_F4);    // closes up: written back, then the picker closes
  EXPECT_EQ(box->GetText(), L"2023-03-09 07:05:03");
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(picker); }));
  EXPECT_EQ(box->GetNativeWindow(), nullptr);
  // Not dropped down, losing the focus closes it.
  window_->GetPaintManager().SetFocus(nullptr);
  picker = StartEditing(box);
  ASSERT_NE(picker, nullptr);
  window_->GetPaintManager().SetFocus(Box(L"other"));
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(picker); }));
  EXPECT_EQ(box->GetNativeWindow(), nullptr);
  // The text, written back, stays as the picker left it.
  EXPECT_EQ(box->GetText(), L"2023-03-09 07:05:03");
}

TEST_F(DateTimeTest, APickerStartsFromTheClockWhenTheTextIsEmpty) {
  Open(L"<DateTime name=\"d\" height=\"30\"/>");
  CDateTimeUI* box = Box();
  box->SetText(L"");
  SetClock(2030, 1, 2, 3, 4, 5);
  HWND picker = StartEditing(box);
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(box->GetTime().wYear, 2030);
  EXPECT_EQ(WindowText(picker), L"2030-01-02 03:04:05");
}

TEST_F(DateTimeTest, ClicksOpenAPickerOnlyOnAFocusedBox) {
  Open(L"<DateTime name=\"d\" height=\"30\"/>");
  CDateTimeUI* box = Box();
  const RECT pos = box->GetPos();
  ControlEvent down = MouseEvent(UIEVENT_BUTTONDOWN, POINT{pos.left + 5, pos.top + 5});
  box->Event(down);
  EXPECT_EQ(box->GetNativeWindow(), nullptr);
  // Focused with its picker gone, a click opens a new one.
  HWND first = StartEditing(box);
  ASSERT_NE(first, nullptr);
  ::DestroyWindow(first);
  ASSERT_EQ(box->GetNativeWindow(), nullptr);
  ASSERT_TRUE(box->IsFocused());
  box->Event(down);
  HWND second = Picker(box);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(::GetFocus(), second);
  // A click on the open picker starts it again.
  box->Event(down);
  EXPECT_EQ(Picker(box), second);
  // Disabled, nothing opens.
  ::DestroyWindow(second);
  box->SetEnabled(false);
  box->Event(down);
  EXPECT_EQ(box->GetNativeWindow(), nullptr);
}

TEST_F(DateTimeTest, InsideAHiddenContainerThePickerIsEmpty) {
  Open(L"<DateTime name=\"d\" height=\"30\"/>");
  CDateTimeUI* box = Box();
  window_->Find<CContainerUI>(L"box")->SetVisible(false);
  ControlEvent focus;
  focus.Type = UIEVENT_SETFOCUS;
  box->Event(focus);
  ASSERT_NE(box->GetNativeWindow(), nullptr);
  RECT rc;
  ::GetWindowRect(Picker(box), &rc);
  EXPECT_TRUE(::IsRectEmpty(&rc));
}

TEST_F(DateTimeTest, DestroyingTheBoxWhileEditingDestroysItsPicker) {
  Open(L"<DateTime name=\"d\" height=\"30\"/>");
  HWND picker = StartEditing(Box());
  ASSERT_NE(picker, nullptr);
  auto* container = window_->Find<CContainerUI>(L"box");
  container->SetDelayedDestroy(false);
  ASSERT_TRUE(container->Remove(Box()));
  EXPECT_FALSE(::IsWindow(picker));
  PumpMessages();
}

}  // namespace
}  // namespace uifw
