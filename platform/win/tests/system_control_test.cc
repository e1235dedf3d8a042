/*
 * Exercises the edit control, the tooltip, message boxes and the rectangle functions through the
 * same Win32 calls a program would make. The control tests share a fixture whose popup parent is
 * made by a recorder, so what the parent hears can be read back from the recorder's list. The
 * controls are created under that parent and go away with it. The message box test installs a sink
 * and removes it again, and the rectangle test needs no window.
 */
#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "window_test_util.h"

namespace {

class SystemControlTest : public ::testing::Test {
 protected:
  void SetUp() override { parent_ = recorder_.Create(WS_POPUP, 0, 0, 300, 200); }
  void TearDown() override { DestroyWindow(parent_); }

  Recorder recorder_;
  HWND parent_ = nullptr;
};

TEST_F(SystemControlTest, EditKeepsWhatItsMessagesSet) {
  // For a child window the menu argument carries the control's id, and 5 comes back in the low
  // word of the WM_COMMANDs below.
  HWND edit = CreateWindowExW(0, L"EDIT", L"hello", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 100, 20,
                              parent_, reinterpret_cast<HMENU>(5), nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  SendMessageW(edit, EM_LIMITTEXT, 10, 0);
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 10);
  SendMessageW(edit, EM_SETPASSWORDCHAR, L'*', 0);
  EXPECT_EQ(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0), L'*');
  EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_PASSWORD);
  SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
  EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY);
  // The flags choose which margins are taken. Left is the low word and right the high word, so 3
  // and 4 travel as 0x00040003.
  SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(3, 4));
  EXPECT_EQ(SendMessageW(edit, EM_GETMARGINS, 0, 0), MAKELONG(3, 4));
  SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
  EXPECT_TRUE(SendMessageW(edit, EM_GETMODIFY, 0, 0));

  // Setting the text reports a change to the parent and resets selection and modified flag.
  recorder_.heard.clear();
  SetWindowTextW(edit, L"world!");
  std::vector<WPARAM> notifications;
  // The parent may hear other messages too. Its WM_COMMANDs are kept in order of arrival, so the
  // check also fixes EN_UPDATE before EN_CHANGE.
  for (const Heard& h : recorder_.heard) {
    if (h.window == parent_ && h.message == WM_COMMAND) notifications.push_back(h.wparam);
  }
  EXPECT_EQ(notifications,
            (std::vector<WPARAM>{MAKEWPARAM(5, EN_UPDATE), MAKEWPARAM(5, EN_CHANGE)}));
  EXPECT_FALSE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
  SendMessageW(edit, EM_SETSEL, 6, 0);  // Reversed ends are put in order.
  // With 0 to 6 selected, all of "world!" gives way to "W" and the caret lands behind it at 1. An
  // empty selection would have left seven characters.
  SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"W"));
  wchar_t text[16];
  GetWindowTextW(edit, text, 16);
  EXPECT_STREQ(text, L"W");
  DWORD start, end;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 1u);
}

TEST_F(SystemControlTest, TooltipTracksAndAnswersItsSettings) {
  INITCOMMONCONTROLSEX init = {sizeof(init), ICC_BAR_CLASSES};
  EXPECT_TRUE(InitCommonControlsEx(&init));
  init.dwICC = ICC_LISTVIEW_CLASSES;  // No list-view control exists here.
  EXPECT_FALSE(InitCommonControlsEx(&init));

  HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent_,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(GetWindow(tip, GW_OWNER), parent_);
  // TTF_IDISHWND makes uId a window handle instead of a number. The same record later tells
  // TTM_TRACKACTIVATE which tool to show, by hwnd and uId.
  TOOLINFOW tool = {};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = parent_;
  tool.uId = reinterpret_cast<UINT_PTR>(parent_);
  wchar_t words[] = L"tip";
  tool.lpszText = words;
  EXPECT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  // The reply is the previous width, where -1 means that no limit was set.
  EXPECT_EQ(SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 200), -1);
  EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 200);
  EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
  EXPECT_FALSE(IsWindowVisible(tip));
  SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  EXPECT_TRUE(IsWindowVisible(tip));
  SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  EXPECT_FALSE(IsWindowVisible(tip));
  DestroyWindow(parent_);  // Owned windows go with their owner.
  EXPECT_FALSE(IsWindow(tip));
}

std::wstring g_box_text, g_box_caption;
// The sink gets no context argument, so it leaves its findings in globals. It copies both strings,
// and neither may be null.
void KeepMessageBox(LPCWSTR text, LPCWSTR caption, UINT) {
  g_box_text = text;
  g_box_caption = caption;
}

TEST(MessageBoxTest, HandsTheTextToTheSinkAndAnswersOk) {
  EXPECT_EQ(MessageBoxW(nullptr, L"dropped", L"UIFW", MB_OK), IDOK);  // No sink yet.
  SetMessageBoxSink(&KeepMessageBox);
  EXPECT_EQ(MessageBoxW(nullptr, L"GetDpiForMonitor failed", L"Notification", MB_OK), IDOK);
  EXPECT_EQ(g_box_text, L"GetDpiForMonitor failed");
  EXPECT_EQ(g_box_caption, L"Notification");
  // Without this, message boxes of later tests would still reach the sink.
  SetMessageBoxSink(nullptr);
}

TEST(RectTest, ArithmeticMatchesWindows) {
  RECT a = {0, 0, 10, 10}, b = {5, 5, 20, 20}, out;
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  EXPECT_EQ(out.left, 5);
  EXPECT_EQ(out.right, 10);
  RECT far = {30, 30, 40, 40};
  EXPECT_FALSE(IntersectRect(&out, &a, &far));
  EXPECT_TRUE(IsRectEmpty(&out));
  EXPECT_TRUE(UnionRect(&out, &a, &far));
  EXPECT_EQ(out.right, 40);
  RECT empty = {5, 5, 5, 9};
  EXPECT_TRUE(UnionRect(&out, &empty, &a));  // Empty rectangles do not count.
  EXPECT_TRUE(EqualRect(&out, &a));
  // Spans the full width of a and reaches down to 5, so a single rectangle is left: 0, 5, 10, 10.
  RECT top_half = {-1, -1, 11, 5};
  EXPECT_TRUE(SubtractRect(&out, &a, &top_half));
  EXPECT_EQ(out.top, 5);
  RECT middle = {2, 2, 4, 4};
  SubtractRect(&out, &a, &middle);
  EXPECT_TRUE(EqualRect(&out, &a));  // Two pieces would be left: unchanged.
  EXPECT_TRUE(PtInRect(&a, {0, 0}));
  EXPECT_FALSE(PtInRect(&a, {10, 5}));  // Right and bottom edges are outside.
  // Negative amounts shrink: 0, 0, 10, 10 becomes 2, 3, 8, 7, and the offset then makes it 3, 4,
  // 9, 8.
  InflateRect(&a, -2, -3);
  EXPECT_EQ(a.left, 2);
  EXPECT_EQ(a.bottom, 7);
  OffsetRect(&a, 1, 1);
  EXPECT_EQ(a.top, 4);
}

}  // namespace
