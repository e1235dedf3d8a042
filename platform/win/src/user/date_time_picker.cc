// The date and time picker ("SysDateTimePick32"): a time shown in a format, set and read through
// its messages. Keys reach it as messages only: Left and Right choose a field of the format, Up
// and Down step it (each change is reported with DTN_DATETIMECHANGE), F4 drops the calendar
// down and, dropped down, F4, Enter or Escape close it up again (DTN_DROPDOWN, DTN_CLOSEUP).
// Its window text is the time as the format shows it.
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "user/parent_notify.h"
#include "user/per_window_state.h"
#include "user/window_class_table.h"
#include "win/kernel.h"

namespace win_stand_in {
namespace {

// Keeps a date and time for each picker window and shows it as window text built from a parsed
// format string. ParseFormat turns the string into items, ItemText renders each of them, and Step
// changes the one the user has chosen. The window procedure routes messages to these helpers, and
// each change of time or format ends in UpdateText so that the text matches the state. Changes
// made by key are also reported to the parent, while those set by message are not.
enum class Part {
  kLiteral,
  kYear,
  kMonth,
  kDay,
  kDayName,
  kHour24,
  kHour12,
  kMinute,
  kSecond,
  kAmPm
};

// One run of equal letters, or a stretch of literal text. The count selects the form: "M" gives 3,
// "MM" 03, "MMM" Mar and "MMMM" March.
struct FormatItem {
  Part part;
  int count;             // how many letters gave the item
  std::wstring literal;  // the text of a literal
};

// `time` has to keep a month from 1 to 12 and a matching weekday, because ItemText uses them as
// indexes into the name tables. While `none` is set the time is kept but not shown.
struct PickerState {
  SYSTEMTIME time = {};
  bool none = false;
  std::vector<FormatItem> format;
  size_t field = 0;  // index of the chosen item among the fields that can be stepped
  bool dropped_down = false;
  HFONT font = nullptr;
};

constexpr LPCWSTR kMonthNames[12] = {L"January",   L"February", L"March",    L"April",
                                     L"May",       L"June",     L"July",     L"August",
                                     L"September", L"October",  L"November", L"December"};
constexpr LPCWSTR kDayNames[7] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                  L"Thursday", L"Friday", L"Saturday"};
// The short date of the US locale.
constexpr LPCWSTR kDefaultFormat = L"M/d/yyyy";
constexpr int kFirstYear = 1601;
constexpr int kLastYear = 9999;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be from 1 to 12, as it indexes the table; IsValidTime tests it before calling
// here.
int DaysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// 0 for Sunday.
WORD DayOfWeek(int year, int month, int day) {
  // Days since 1 March of year 0 in the proleptic Gregorian calendar, shifted so that the
  // count's remainder by 7 is the weekday.
  const int y = month <= 2 ? year - 1 : year;
  // Months are counted from March, so January and February are 10 and 11 of the year before and
  // the leap day falls at the end. For 1 January 2000, y is 1999 and m is 10; days is 730425, and
  // adding 3 leaves 6 by 7, a Saturday.
  const int m = month <= 2 ? month + 9 : month - 3;
  const long days = 365L * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + day - 1;
  return static_cast<WORD>((days + 3) % 7);
}

// The tests run in order, so DaysInMonth sees a month already known to be in range. wDayOfWeek is
// not tested, because DTM_SETSYSTEMTIME works it out anew.
bool IsValidTime(const SYSTEMTIME& t) {
  return t.wYear >= kFirstYear && t.wYear <= kLastYear && t.wMonth >= 1 && t.wMonth <= 12 &&
         t.wDay >= 1 && t.wDay <= DaysInMonth(t.wYear, t.wMonth) && t.wHour < 24 &&
         t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

Part PartOf(wchar_t letter, int count) {
  switch (letter) {
    case L'y':
      return Part::kYear;
    case L'M':
      return Part::kMonth;
    case L'd':
      // One or two letters give the day's number, three or more its name.
      return count >= 3 ? Part::kDayName : Part::kDay;
    case L'H':
      return Part::kHour24;
    case L'h':
      return Part::kHour12;
    case L'm':
      return Part::kMinute;
    case L's':
      return Part::kSecond;
    case L't':
      return Part::kAmPm;
    default:
      // Other characters, such as '/' or ':', show as themselves.
      return Part::kLiteral;
  }
}

std::vector<FormatItem> ParseFormat(const std::wstring& format) {
  std::vector<FormatItem> items;
  // Neighbouring literals are joined, so quoted and plain text in a row make one item.
  auto add_literal = [&items](const std::wstring& text) {
    if (!items.empty() && items.back().part == Part::kLiteral) {
      items.back().literal += text;
    } else {
      items.push_back(FormatItem{Part::kLiteral, 0, text});
    }
  };
  for (size_t i = 0; i < format.size();) {
    const wchar_t c = format[i];
    if (c == L'\'') {
      // A quoted literal; two quotes stand for one.
      std::wstring text;
      // `j` stops at the closing quote, or at the end of the string when there is none, in which
      // case the rest is literal.
      size_t j = i + 1;
      for (; j < format.size(); ++j) {
        if (format[j] != L'\'') {
          text += format[j];
        } else if (j + 1 < format.size() && format[j + 1] == L'\'') {
          text += L'\'';
          ++j;
        } else {
          break;
        }
      }
      // Nothing between the quotes means a doubled quote outside quoted text, which shows as one
      // quote.
      add_literal(j == i + 1 ? L"'" : text);
      i = j + 1;
      continue;
    }
    // A run of the same character forms one item: "M/d/yyyy" gives a month, "/", a day, "/" and a
    // year with count 4.
    size_t j = i;
    while (j < format.size() && format[j] == c) ++j;
    const int count = static_cast<int>(j - i);
    const Part part = PartOf(c, count);
    if (part == Part::kLiteral) {
      add_literal(format.substr(i, j - i));
    } else {
      items.push_back(FormatItem{part, count, L""});
    }
    i = j;
  }
  return items;
}

// The day name follows from the date, so it is shown but cannot be stepped.
bool IsField(Part part) { return part != Part::kLiteral && part != Part::kDayName; }

std::wstring Number(int value, int digits) {
  std::wstring text = std::to_wstring(value);
  // Pads without cutting: 5 in two digits is "05", while 2024 in one digit stays "2024".
  if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), L'0');
  return text;
}

std::wstring NameOf(LPCWSTR name, int count) {
  return count >= 4 ? std::wstring(name) : std::wstring(name).substr(0, 3);
}

std::wstring ItemText(const FormatItem& item, const SYSTEMTIME& t) {
  const int two = item.count >= 2 ? 2 : 1;
  switch (item.part) {
    case Part::kLiteral:
      return item.literal;
    case Part::kYear:
      // For 2024, "y" gives 4, "yy" gives 24 and three or more letters give the whole year.
      if (item.count == 1) return Number(t.wYear % 10, 1);
      if (item.count == 2) return Number(t.wYear % 100, 2);
      return Number(t.wYear, 1);
    case Part::kMonth:
      if (item.count >= 3) return NameOf(kMonthNames[t.wMonth - 1], item.count);
      return Number(t.wMonth, two);
    case Part::kDay:
      return Number(t.wDay, two);
    case Part::kDayName:
      return NameOf(kDayNames[t.wDayOfWeek % 7], item.count);
    case Part::kHour24:
      return Number(t.wHour, two);
    case Part::kHour12:
      // Hours 0 and 12 both show as 12, and 13 shows as 1.
      return Number(t.wHour % 12 == 0 ? 12 : t.wHour % 12, two);
    case Part::kMinute:
      return Number(t.wMinute, two);
    case Part::kSecond:
      return Number(t.wSecond, two);
    case Part::kAmPm:
      return std::wstring(t.wHour < 12 ? L"AM" : L"PM").substr(0, item.count >= 2 ? 2 : 1);
  }
  return L"";
}

// Shows the time in the window text.
void UpdateText(HWND window, const PickerState& state) {
  std::wstring text;
  if (!state.none) {
    for (const FormatItem& item : state.format) text += ItemText(item, state.time);
  }
  // Calls the default procedure directly, so the new text does not pass through the picker's own
  // window procedure. With no time set the text is empty.
  DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// `value` moved by `delta` within first..last, coming round at the ends.
int Wrapped(int value, int delta, int first, int last) {
  const int span = last - first + 1;
  // The span is added because % keeps the sign in C++. January stepped down: (1 - 1 - 1) % 12 is
  // -1, which becomes 11, and 1 + 11 is December.
  return first + ((value - first + delta) % span + span) % span;
}

// Each part moves on its own without carrying: minute 59 stepped up becomes 0 and the hour stays.
void Step(SYSTEMTIME& t, Part part, int delta) {
  switch (part) {
    case Part::kYear:
      // The year stops at its limits instead of coming round.
      t.wYear = static_cast<WORD>(std::min(std::max(t.wYear + delta, kFirstYear), kLastYear));
      break;
    case Part::kMonth:
      t.wMonth = static_cast<WORD>(Wrapped(t.wMonth, delta, 1, 12));
      break;
    case Part::kDay:
      t.wDay = static_cast<WORD>(Wrapped(t.wDay, delta, 1, DaysInMonth(t.wYear, t.wMonth)));
      break;
    case Part::kHour24:
      t.wHour = static_cast<WORD>(Wrapped(t.wHour, delta, 0, 23));
      break;
    case Part::kHour12:
      // Within the same half of the day.
      t.wHour = static_cast<WORD>(t.wHour / 12 * 12 + Wrapped(t.wHour % 12, delta, 0, 11));
      break;
    case Part::kMinute:
      t.wMinute = static_cast<WORD>(Wrapped(t.wMinute, delta, 0, 59));
      break;
    case Part::kSecond:
      t.wSecond = static_cast<WORD>(Wrapped(t.wSecond, delta, 0, 59));
      break;
    case Part::kAmPm:
      // Either direction switches to the other half of the day, so the delta is not needed.
      t.wHour = static_cast<WORD>((t.wHour + 12) % 24);
      break;
    case Part::kLiteral:
    case Part::kDayName:
      return;
  }
  // A shorter month keeps the day within it.
  const int days = DaysInMonth(t.wYear, t.wMonth);
  // 31 January stepped to February becomes the 28th, or the 29th in a leap year. The weekday is
  // worked out after this, from the final date.
  if (t.wDay > days) t.wDay = static_cast<WORD>(days);
  t.wDayOfWeek = DayOfWeek(t.wYear, t.wMonth, t.wDay);
}

// `field` in the state indexes this list and not `format`, so literals and day names are passed
// over by Left and Right.
std::vector<Part> Fields(const PickerState& state) {
  std::vector<Part> fields;
  for (const FormatItem& item : state.format) {
    if (IsField(item.part)) fields.push_back(item.part);
  }
  return fields;
}

void NotifyChange(HWND window, const PickerState& state) {
  // The time is copied into a local structure, so the message does not point into the picker's
  // state.
  NMDATETIMECHANGE change = {};
  change.dwFlags = state.none ? GDT_NONE : GDT_VALID;
  change.st = state.time;
  SendNotifyToParent(window, DTN_DATETIMECHANGE, &change.nmhdr);
}

void DropDown(HWND window, PickerState& state, bool down) {
  // Asking for the state it is already in sends nothing, so DTM_CLOSEMONTHCAL on a closed calendar
  // is silent.
  if (state.dropped_down == down) return;
  // Stored before the parent is told, since the state must not be touched after the notification.
  state.dropped_down = down;
  NMHDR header = {};
  SendNotifyToParent(window, down ? DTN_DROPDOWN : DTN_CLOSEUP, &header);
}

// The parent may destroy the picker while it is told of a change: nothing of `state` is used
// after a notification.
void OnKeyDown(HWND window, PickerState& state, WPARAM key) {
  // Tested before the fields, so the calendar can drop down even with no time set or no field to
  // step. Enter and Escape count only while it is down.
  if (key == VK_F4 || (state.dropped_down && (key == VK_RETURN || key == VK_ESCAPE))) {
    DropDown(window, state, !state.dropped_down);
    return;
  }
  const std::vector<Part> fields = Fields(state);
  if (fields.empty() || state.none) return;
  switch (key) {
    case VK_LEFT:
      if (state.field > 0) --state.field;
      return;
    case VK_RIGHT:
      if (state.field + 1 < fields.size()) ++state.field;
      return;
    case VK_UP:
    case VK_DOWN: {
      // The index is limited to the last field, so it stays within the list.
      Step(state.time, fields[std::min(state.field, fields.size() - 1)], key == VK_UP ? 1 : -1);
      UpdateText(window, state);
      NotifyChange(window, state);
      return;
    }
    default:
      return;
  }
}

}  // namespace

LRESULT CALLBACK DateTimePickerWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  PickerState* const found = PerWindowState<PickerState>(window, message);
  if (found == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  PickerState& state = *found;
  if (message == WM_NCCREATE) {
    GetLocalTime(&state.time);
    state.time.wMilliseconds = 0;
    state.format = ParseFormat(kDefaultFormat);
    // The default handling runs first, so the time's text is written after it and is what remains.
    const LRESULT result = DefWindowProcW(window, message, wparam, lparam);
    UpdateText(window, state);
    return result;
  }
  switch (message) {
    case DTM_GETSYSTEMTIME:
      if (lparam == 0) return GDT_ERROR;
      // The caller's buffer is left untouched in this case.
      if (state.none) return GDT_NONE;
      *reinterpret_cast<SYSTEMTIME*>(lparam) = state.time;
      return GDT_VALID;
    case DTM_SETSYSTEMTIME: {
      if (wparam == GDT_NONE) {
        // "No time" is accepted only from a picker created with DTS_SHOWNONE.
        if ((GetWindowLongW(window, GWL_STYLE) & DTS_SHOWNONE) == 0) return FALSE;
        state.none = true;
      } else {
        if (wparam != GDT_VALID || lparam == 0) return FALSE;
        // Worked on as a copy, so a time that fails the check leaves the picker as it was.
        SYSTEMTIME time = *reinterpret_cast<const SYSTEMTIME*>(lparam);
        if (!IsValidTime(time)) return FALSE;
        // The caller's weekday is replaced, so a day name in the format agrees with the date.
        time.wDayOfWeek = DayOfWeek(time.wYear, time.wMonth, time.wDay);
        state.time = time;
        state.none = false;
      }
      UpdateText(window, state);
      return TRUE;
    }
    case DTM_SETFORMATW:
      state.format = ParseFormat(lparam != 0 ? reinterpret_cast<LPCWSTR>(lparam) : kDefaultFormat);
      // The old index may have no counterpart in the new format, so the choice returns to the
      // first field.
      state.field = 0;
      UpdateText(window, state);
      return TRUE;
    case DTM_CLOSEMONTHCAL:
      DropDown(window, state, false);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(window, state, wparam);
      return 0;
    case WM_SETFONT:
      // The handle is stored for WM_GETFONT and not deleted here; it stays the property of whoever
      // sent it.
      state.font = reinterpret_cast<HFONT>(wparam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace win_stand_in
