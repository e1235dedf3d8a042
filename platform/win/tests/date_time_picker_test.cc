// The date and time picker class: its time and format, keys that step the fields and report the
// change, the calendar's drop-down and close-up, and the local-time source it starts from.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "window_test_util.h"

namespace {

// Leaves wDayOfWeek and wMilliseconds at zero. The formatting test passes such a time and still
// expects "Tuesday", so the weekday has to come from the date and not from this field.
SYSTEMTIME MakeTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  SYSTEMTIME t = {};
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  t.wHour = hour;
  t.wMinute = minute;
  t.wSecond = second;
  return t;
}

// A leap day two seconds before midnight: a step of the year has to shorten the day, and steps of
// the hour and second soon wrap. The weekday 4 is Thursday, counted from Sunday as 0. The 321
// milliseconds let a test see that the picker drops them.
void FixedClock(LPSYSTEMTIME time) {
  *time = MakeTime(2024, 2, 29, 23, 59, 58);
  time->wDayOfWeek = 4;
  time->wMilliseconds = 321;
}

std::wstring TextOf(HWND window) {
  wchar_t text[128] = {};
  GetWindowTextW(window, text, 128);
  return text;
}

// The time stays zeroed for codes other than DTN_DATETIMECHANGE, since only that one is read as a
// record with a time in it.
struct Reported {
  UINT code;
  SYSTEMTIME time;
};

class DateTimePickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the picker is created, because the picker takes its starting time from this
    // source at creation.
    SetLocalTimeSource(&FixedClock);
    parent_ = recorder_.Create(WS_POPUP, 0, 0, 300, 200);
    // The notification's record lives only while it is sent: copy it then.
    recorder_.answer = [this](HWND, UINT message, WPARAM, LPARAM lparam, bool*) -> LRESULT {
      if (message != WM_NOTIFY) return 0;
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      Reported r = {header->code, {}};
      if (header->code == DTN_DATETIMECHANGE) {
        // The wider cast is valid only after the code check: NMHDR is the first member of
        // NMDATETIMECHANGE, so both share the address in lparam.
        r.time = reinterpret_cast<const NMDATETIMECHANGE*>(lparam)->st;
      }
      // A notification sent while CreateWindowExW is still running would fail here, as picker_ is
      // null until that call returns.
      EXPECT_EQ(header->hwndFrom, picker_);
      EXPECT_EQ(header->idFrom, 7u);
      reported_.push_back(r);
      return 0;
    };
    // For a child window the menu argument is its control identifier, so this 7 is the idFrom that
    // the recorder expects.
    picker_ = CreateWindowExW(0, DATETIMEPICK_CLASSW, nullptr, WS_CHILD, 0, 0, 120, 20, parent_,
                              reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(picker_, nullptr);
  }
  void TearDown() override {
    // Destroying the parent also destroys its child windows, so neither picker_ nor a picker made
    // inside a test needs its own call.
    DestroyWindow(parent_);
    // The source outlives the fixture, so it is put back to the system clock for the tests that
    // follow.
    SetLocalTimeSource(nullptr);
  }
  // SendMessageW returns after the key is handled, so reported_ already holds any resulting
  // notification when the next line runs.
  void Key(WPARAM key) { SendMessageW(picker_, WM_KEYDOWN, key, 0); }
  SYSTEMTIME Time() {
    SYSTEMTIME t = {};
    EXPECT_EQ(SendMessageW(picker_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), GDT_VALID);
    return t;
  }

  Recorder recorder_;
  HWND parent_ = nullptr;
  HWND picker_ = nullptr;
  std::vector<Reported> reported_;
};

TEST(LocalTimeTest, TheSystemClockOrTheSourceSet) {
  SYSTEMTIME t = {};
  GetLocalTime(&t);
  EXPECT_GE(t.wYear, 2024);
  EXPECT_GE(t.wMonth, 1);
  EXPECT_LE(t.wMonth, 12);
  EXPECT_LE(t.wHour, 23);
  EXPECT_LE(t.wDayOfWeek, 6);
  // The source takes effect for direct GetLocalTime calls too, with no window involved.
  SetLocalTimeSource(&FixedClock);
  GetLocalTime(&t);
  EXPECT_EQ(t.wYear, 2024);
  EXPECT_EQ(t.wSecond, 58);
  SetLocalTimeSource(nullptr);
  GetLocalTime(nullptr);  // Ignored.
}

TEST_F(DateTimePickerTest, StartsAtTheLocalTimeInTheShortDate) {
  const SYSTEMTIME t = Time();
  EXPECT_EQ(t.wYear, 2024);
  EXPECT_EQ(t.wDay, 29);
  // The clock gave 321 milliseconds; the picker keeps whole seconds.
  EXPECT_EQ(t.wMilliseconds, 0);
  EXPECT_EQ(TextOf(picker_), L"2/29/2024");
  INITCOMMONCONTROLSEX init = {sizeof(init), ICC_DATE_CLASSES | ICC_HOTKEY_CLASS};
  EXPECT_TRUE(InitCommonControlsEx(&init));
}

TEST_F(DateTimePickerTest, FormatsShowTheTime) {
  const SYSTEMTIME t = MakeTime(2023, 7, 4, 15, 5, 9);
  ASSERT_TRUE(SendMessageW(picker_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t)));
  struct Case {
    LPCWSTR format;
    LPCWSTR text;
  };
  const Case cases[] = {
      {L"yyyy-MM-dd HH:mm:ss", L"2023-07-04 15:05:09"},
      {L"yyyy-MM-dd", L"2023-07-04"},
      {L"d/M/yy h:m:s tt", L"4/7/23 3:5:9 PM"},
      {L"dddd, MMMM d 'at' hh t", L"Tuesday, July 4 at 03 P"},
      {L"ddd MMM ''yy", L"Tue Jul '23"},
  };
  // The time is set once and each format is applied to it in turn, so a format change must rebuild
  // the text without altering the time.
  for (const Case& c : cases) {
    EXPECT_TRUE(SendMessageW(picker_, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(c.format)));
    EXPECT_EQ(TextOf(picker_), c.text) << c.format;
  }
  // Setting a time reports no change.
  EXPECT_TRUE(reported_.empty());
}

TEST_F(DateTimePickerTest, InvalidTimesAndNoneAreRefused) {
  // Each entry breaks one rule: 2023 has no 29 February, there is no month 13, hours end at 23,
  // and 1600 lies before 1601, the first year SYSTEMTIME conversions accept.
  const SYSTEMTIME bad[] = {MakeTime(2023, 2, 29, 0, 0, 0), MakeTime(2023, 13, 1, 0, 0, 0),
                            MakeTime(2023, 1, 1, 24, 0, 0), MakeTime(1600, 1, 1, 0, 0, 0)};
  for (const SYSTEMTIME& t : bad) {
    EXPECT_FALSE(SendMessageW(picker_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t)));
  }
  // This picker was created without DTS_SHOWNONE, so it cannot hold "no time". The last check
  // shows that none of the refused calls replaced the starting time.
  EXPECT_FALSE(SendMessageW(picker_, DTM_SETSYSTEMTIME, GDT_NONE, 0));
  EXPECT_EQ(SendMessageW(picker_, DTM_GETSYSTEMTIME, 0, 0), GDT_ERROR);
  EXPECT_EQ(Time().wYear, 2024);
}

TEST_F(DateTimePickerTest, KeysStepTheChosenFieldAndReportIt) {
  SendMessageW(picker_, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"yyyy-MM-dd HH:mm:ss"));
  // 2024-02-29 23:59:58: a year on, the 29th becomes the 28th.
  Key(VK_UP);
  EXPECT_EQ(TextOf(picker_), L"2025-02-28 23:59:58");
  Key(VK_RIGHT);
  Key(VK_DOWN);  // The month comes round from February to January.
  Key(VK_DOWN);
  Key(VK_DOWN);
  // Three steps down go February, January, December, November. The year stays 2025, since a field
  // that wraps does not carry into its neighbour.
  EXPECT_EQ(TextOf(picker_), L"2025-11-28 23:59:58");
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  Key(VK_UP);  // 23 comes round to 0.
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  Key(VK_RIGHT);  // Past the last field it stays there.
  Key(VK_UP);
  Key(VK_UP);
  // The hour wrapped without moving the day on. The seconds went 58, 59, 0, and the minute stayed
  // at 59.
  EXPECT_EQ(TextOf(picker_), L"2025-11-28 00:59:00");
  // One report for each of the seven up or down keys: one on the year, three on the month, one on
  // the hour and two on the seconds. Moving between fields with VK_RIGHT reports nothing.
  ASSERT_EQ(reported_.size(), 7u);
  EXPECT_EQ(reported_.back().code, DTN_DATETIMECHANGE);
  EXPECT_EQ(reported_.back().time.wHour, 0);
  EXPECT_EQ(reported_.back().time.wMonth, 11);
  EXPECT_EQ(reported_.back().time.wDayOfWeek, 5);  // a Friday
  EXPECT_EQ(Time().wSecond, 0);
}

// F4 toggles the calendar, so three presses open, close and open it, and Escape closes it. The
// last F4 opens it again for DTM_CLOSEMONTHCAL, which must report a close-up just as a key does.
TEST_F(DateTimePickerTest, TheCalendarDropsDownAndClosesUp) {
  Key(VK_F4);
  Key(VK_F4);
  Key(VK_F4);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);  // Already closed: nothing.
  Key(VK_F4);
  SendMessageW(picker_, DTM_CLOSEMONTHCAL, 0, 0);
  std::vector<UINT> codes;
  for (const Reported& r : reported_) codes.push_back(r.code);
  EXPECT_EQ(codes, (std::vector<UINT>{DTN_DROPDOWN, DTN_CLOSEUP, DTN_DROPDOWN, DTN_CLOSEUP,
                                      DTN_DROPDOWN, DTN_CLOSEUP}));
}

TEST_F(DateTimePickerTest, WithShowNoneTheTimeMayBeNone) {
  // This picker is not picker_ and has identifier 0, so any WM_NOTIFY from it would fail the
  // recorder's checks. Setting no time must therefore stay silent as well.
  HWND none = CreateWindowExW(0, DATETIMEPICK_CLASSW, nullptr, WS_CHILD | DTS_SHOWNONE, 0, 0, 120,
                              20, parent_, nullptr, nullptr, nullptr);
  ASSERT_TRUE(SendMessageW(none, DTM_SETSYSTEMTIME, GDT_NONE, 0));
  SYSTEMTIME t = {};
  EXPECT_EQ(SendMessageW(none, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)), GDT_NONE);
  EXPECT_EQ(TextOf(none), L"");
}

}  // namespace
