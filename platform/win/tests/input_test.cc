/*
 * Checks focus, mouse capture, cursor, mouse tracking and default system commands on a popup at
 * (100, 100) and its child. Both windows come from one recorder, so a test clears the record,
 * makes a call and compares the messages each window heard. Focus, capture and the message queue
 * belong to the thread and outlive a single call, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "window_test_util.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    top_ = recorder_.Create(WS_POPUP, 100, 100, 200, 100);
    child_ = recorder_.Create(WS_CHILD, 0, 0, 50, 50, top_);
  }
  // The queue outlives the windows, so whatever is left in it is thrown away before the next test
  // peeks.
  void TearDown() override {
    DestroyWindow(top_);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  Recorder recorder_;
  HWND top_ = nullptr;
  HWND child_ = nullptr;
};

TEST_F(InputTest, FocusMovesWithKillAndSetMessages) {
  recorder_.heard.clear();
  // SetFocus returns the window that had the focus before, here none.
  EXPECT_EQ(SetFocus(child_), nullptr);
  EXPECT_EQ(GetFocus(), child_);
  EXPECT_EQ(GetActiveWindow(), top_);  // Focusing a child activates its top-level window.
  EXPECT_EQ(recorder_.MessagesOf(child_), (std::vector<UINT>{WM_SETFOCUS}));
  recorder_.heard.clear();
  EXPECT_EQ(SetFocus(top_), child_);
  EXPECT_EQ(recorder_.MessagesOf(child_), (std::vector<UINT>{WM_KILLFOCUS}));
  EXPECT_EQ(recorder_.MessagesOf(top_), (std::vector<UINT>{WM_SETFOCUS}));
  // The wParam of WM_SETFOCUS names the window that lost the focus. It is the last message heard,
  // so the kill came before the set.
  EXPECT_EQ(recorder_.heard.back().wparam, reinterpret_cast<WPARAM>(child_));
  recorder_.heard.clear();
  EXPECT_EQ(SetFocus(top_), top_);  // Already focused: nothing is sent.
  EXPECT_TRUE(recorder_.heard.empty());
  // EnableWindow returns whether the window was disabled before the call: FALSE here, and TRUE
  // when it is enabled again below.
  EXPECT_FALSE(EnableWindow(top_, FALSE));  // Disabling takes the focus away.
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_FALSE(IsWindowEnabled(top_));
  EXPECT_TRUE(EnableWindow(top_, TRUE));
  SetFocus(child_);
  DestroyWindow(child_);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(InputTest, CaptureAndCursor) {
  EXPECT_EQ(SetCapture(top_), nullptr);
  EXPECT_EQ(GetCapture(), top_);
  recorder_.heard.clear();
  // The previous owner is returned and told with WM_CAPTURECHANGED, while the new owner is the
  // child.
  EXPECT_EQ(SetCapture(child_), top_);
  EXPECT_EQ(recorder_.MessagesOf(top_), (std::vector<UINT>{WM_CAPTURECHANGED}));
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);

  POINT cursor;
  SetCursorPos(150, 120);
  ASSERT_TRUE(GetCursorPos(&cursor));
  EXPECT_EQ(cursor.x, 150);
  // The popup has no frame, so its client area starts at its corner: 150 - 100 = 50 and 120 - 100
  // = 20.
  ScreenToClient(top_, &cursor);
  EXPECT_EQ(cursor.x, 50);
  EXPECT_EQ(cursor.y, 20);
  for (int key : {VK_LBUTTON, VK_SHIFT, VK_CONTROL, VK_MENU}) EXPECT_EQ(GetKeyState(key), 0);
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  EXPECT_NE(arrow, nullptr);
  EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);
  EXPECT_NE(LoadCursorW(nullptr, IDC_HAND), arrow);
  // The executable has no cursor resource 101, so the lookup gives null instead of a fallback
  // cursor.
  EXPECT_EQ(LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(101)), nullptr);
  SetCursor(arrow);
  EXPECT_EQ(SetCursor(nullptr), arrow);
}

TEST_F(InputTest, LeaveIsPostedWhenTheCursorIsNotOverTheWindow) {
  TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE | TME_HOVER, top_, HOVER_DEFAULT};
  // The window covers x 100 to 299 and y 100 to 199, and it is still hidden, so the leave is due
  // at once.
  SetCursorPos(0, 0);
  ASSERT_TRUE(TrackMouseEvent(&track));
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, top_, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_MOUSELEAVE));

  // Over a shown window the leave waits.
  ShowWindow(top_, SW_SHOWNOACTIVATE);
  SetCursorPos(150, 150);
  ASSERT_TRUE(TrackMouseEvent(&track));
  EXPECT_FALSE(PeekMessageW(&message, top_, WM_MOUSELEAVE, WM_MOUSELEAVE, PM_REMOVE));
  TRACKMOUSEEVENT query = {sizeof(query), TME_QUERY, nullptr, 0};
  ASSERT_TRUE(TrackMouseEvent(&query));
  EXPECT_EQ(query.hwndTrack, top_);
  EXPECT_EQ(query.dwFlags, static_cast<DWORD>(TME_LEAVE | TME_HOVER));
  // A cancel names the same window and the same kinds of tracking that it is to end.
  track.dwFlags = TME_LEAVE | TME_HOVER | TME_CANCEL;
  TrackMouseEvent(&track);
  // The first query overwrote dwFlags with its answer, so the request has to be put back before
  // asking again.
  query.dwFlags = TME_QUERY;
  TrackMouseEvent(&query);
  EXPECT_EQ(query.dwFlags, 0u);
}

TEST_F(InputTest, HitTestAndDefaultCommands) {
  // The cursor stays at the origin while the points are given in lParam, so the answers must come
  // from lParam: (150, 150) lies inside the window and (10, 10) outside.
  SetCursorPos(0, 0);
  EXPECT_EQ(SendMessageW(top_, WM_NCHITTEST, 0, MAKELPARAM(150, 150)), HTCLIENT);
  EXPECT_EQ(SendMessageW(top_, WM_NCHITTEST, 0, MAKELPARAM(10, 10)), HTNOWHERE);
  SendMessageW(top_, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(top_));
  SendMessageW(top_, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(top_));
  SendMessageW(top_, WM_SYSCOMMAND, SC_CLOSE, 0);  // WM_CLOSE, then the default destroys.
  EXPECT_FALSE(IsWindow(top_));
}

}  // namespace
