/*
 * Checks the thread's message queue: posting, filtering, quitting, timers, key translation,
 * waiting and painting. Messages are pulled with PeekMessageW or GetMessageW, and those that are
 * dispatched reach the recorder's window, so a test can compare what was taken with what was
 * heard. The queue is shared by all windows of the thread and also holds messages without a
 * window, so what a test leaves behind is drained at teardown.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "window_test_util.h"

namespace {

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override { window_ = recorder_.Create(WS_POPUP, 0, 0, 10, 10); }
  void TearDown() override {
    DestroyWindow(window_);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // Takes and dispatches messages until none is ready, without waiting, and returns their numbers
  // in the order taken. Thread messages are listed as well, though they have no window to go to.
  std::vector<UINT> Drain() {
    std::vector<UINT> taken;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      taken.push_back(message.message);
      DispatchMessageW(&message);
    }
    return taken;
  }

  Recorder recorder_;
  HWND window_ = nullptr;
};

TEST_F(MessageTest, PostedMessagesWaitForALoopAndComeInOrder) {
  recorder_.heard.clear();
  PostMessageW(window_, WM_APP + 1, 1, 0);
  PostMessageW(window_, WM_USER + 2, 2, 0);
  PostMessageW(nullptr, WM_APP + 3, 3, 0);  // A thread message.
  EXPECT_TRUE(recorder_.heard.empty());     // Nothing is delivered without a loop.

  MSG message;
  // PM_NOREMOVE leaves the message in the queue, which is why the drain at the end still finds it.
  ASSERT_TRUE(PeekMessageW(&message, window_, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_APP + 1));
  // A range filter skips what it does not accept.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 2));
  // The window value -1 accepts only messages posted without a window, so the waiting WM_APP + 1
  // is passed over.
  ASSERT_TRUE(PeekMessageW(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_APP + 3));
  EXPECT_EQ(message.hwnd, nullptr);

  EXPECT_EQ(Drain(), (std::vector<UINT>{WM_APP + 1}));
  EXPECT_EQ(recorder_.MessagesOf(window_), (std::vector<UINT>{WM_APP + 1}));
  EXPECT_EQ(recorder_.heard.back().wparam, 1u);
}

TEST_F(MessageTest, QuitComesAfterPostedMessages) {
  // Quitting sets a state of the queue and does not take a place in line, so a message posted
  // afterwards still comes first.
  PostQuitMessage(3);
  PostMessageW(window_, WM_APP, 0, 0);
  MSG message;
  EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_APP));
  EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 3u);
  // Taking WM_QUIT used up the quit state, so it does not come twice.
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  // An invalid window gives -1, which is neither the 0 of WM_QUIT nor a message; a loop that tests
  // for nonzero would run on.
  EXPECT_EQ(GetMessageW(&message, reinterpret_cast<HWND>(0x12345), 0, 0), -1);
}

TEST_F(MessageTest, DestroyedWindowsLoseTheirPostedMessages) {
  HWND other = recorder_.Create(WS_POPUP, 0, 0, 1, 1);
  PostMessageW(other, WM_APP, 0, 0);
  DestroyWindow(other);
  EXPECT_TRUE(Drain().empty());
}

TEST_F(MessageTest, TimersFireOnlyWhenDueAndPulled) {
  recorder_.heard.clear();
  ASSERT_NE(SetTimer(window_, 7, 10, nullptr), 0u);
  // The same window and id name the same timer, so its period becomes 20 ms and no second timer
  // exists.
  ASSERT_NE(SetTimer(window_, 7, 20, nullptr), 0u);  // Replaces the first.
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  DWORD start = GetTickCount();
  ASSERT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
  // The limit lies between the two periods: a tick at the old 10 ms fails, while 15 leaves room
  // for the coarse tick count and for the time before start was read.
  EXPECT_GE(GetTickCount() - start, 15u);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(message.wParam, 7u);
  DispatchMessageW(&message);
  EXPECT_EQ(recorder_.MessagesOf(window_), (std::vector<UINT>{WM_TIMER}));
  // Taken: the next tick is a period away.
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_TRUE(KillTimer(window_, 7));
  EXPECT_FALSE(KillTimer(window_, 7));
  EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x12345), 1, 10, nullptr), 0u);
}

// A timer callback gets no pointer of the caller's, so the count lives outside the fixture, and
// the test resets it first.
std::atomic<int> g_thread_timer_calls{0};
void CALLBACK CountTick(HWND, UINT message, UINT_PTR, DWORD) {
  if (message == WM_TIMER) ++g_thread_timer_calls;
}

TEST_F(MessageTest, ThreadTimersCallTheirFunction) {
  g_thread_timer_calls = 0;
  // Without a window the passed id is ignored and a new one is returned. It has to be kept, since
  // KillTimer needs it.
  UINT_PTR first = SetTimer(nullptr, 0, 10, &CountTick);
  UINT_PTR second = SetTimer(nullptr, 0, 10, &CountTick);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, first);
  MSG message;
  ASSERT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
  // Dispatching calls the timer's function although the message has no window. One message was
  // dispatched, so the count is 1 even if both timers are due.
  DispatchMessageW(&message);
  EXPECT_EQ(g_thread_timer_calls, 1);
  KillTimer(nullptr, first);
  KillTimer(nullptr, second);
}

TEST_F(MessageTest, PostingFromAnotherThreadWakesTheLoop) {
  // The message goes to the queue of the thread that created the window, so the wait below ends
  // whichever thread runs first.
  std::thread poster([this] { PostMessageW(window_, WM_APP + 9, 0, 0); });
  MSG message;
  ASSERT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_APP + 9));
  poster.join();
  // With no handles to wait for, WAIT_OBJECT_0 + 0 stands for input. The queue is empty and the
  // timeout is 0, so this first wait times out.
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE),
            static_cast<DWORD>(WAIT_TIMEOUT));
  PostMessageW(window_, WM_APP, 0, 0);
  // MWMO_INPUTAVAILABLE also counts messages already in the queue, so the endless wait returns at
  // once.
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE),
            static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_NE(HIWORD(GetQueueStatus(QS_ALLINPUT)) & QS_POSTMESSAGE, 0);
}

TEST_F(MessageTest, TranslatingKeysPostsCharacters) {
  struct Case {
    UINT message;
    WPARAM key;
    UINT expected_message;
    WPARAM expected_char;
  } cases[] = {
      {WM_KEYDOWN, 'A', WM_CHAR, 'a'},
      {WM_KEYDOWN, '7', WM_CHAR, '7'},
      {WM_KEYDOWN, VK_RETURN, WM_CHAR, '\r'},
      {WM_SYSKEYDOWN, 'F', WM_SYSCHAR, 'f'},
      {WM_KEYDOWN, VK_LEFT, 0, 0},
      {WM_KEYUP, 'A', 0, 0},
  };
  for (const Case& c : cases) {
    // The lParam holds repeat count 1 and scan code 0x1E; the posted character message must carry
    // it unchanged.
    MSG key = {window_, c.message, c.key, 0x1E0001, 0, {0, 0}};
    // TRUE means that this was a key message, not that a character was posted: the arrow key and
    // the key-up give TRUE as well. 'A' becomes 'a' because Shift is not held.
    EXPECT_TRUE(TranslateMessage(&key));
    MSG posted;
    bool any = PeekMessageW(&posted, window_, 0, 0, PM_REMOVE);
    EXPECT_EQ(any, c.expected_message != 0) << c.key;
    if (any) {
      EXPECT_EQ(posted.message, c.expected_message);
      EXPECT_EQ(posted.wParam, c.expected_char);
      EXPECT_EQ(posted.lParam, 0x1E0001);
    }
  }
  MSG other = {window_, WM_APP, 0, 0, 0, {0, 0}};
  EXPECT_FALSE(TranslateMessage(&other));
}

TEST_F(MessageTest, FilteredLoopWaitsForItsOwnWindow) {
  HWND other = recorder_.Create(WS_POPUP, 0, 0, 1, 1);
  // Posted first, yet it must not end the filtered wait; it stays queued and is found by the
  // unfiltered peek.
  PostMessageW(other, WM_APP + 1, 0, 0);
  std::thread poster([this] { PostMessageW(window_, WM_APP + 2, 0, 0); });
  MSG message;
  ASSERT_EQ(GetMessageW(&message, window_, 0, 0), TRUE);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_APP + 2));
  poster.join();
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.hwnd, other);
  DestroyWindow(other);
}

TEST_F(MessageTest, PaintComesForVisibleWindowsWithAnUpdateRegion) {
  RECT update;
  EXPECT_FALSE(GetUpdateRect(window_, &update, FALSE));
  RECT part = {2, 2, 5, 5};
  InvalidateRect(window_, &part, FALSE);
  EXPECT_TRUE(GetUpdateRect(window_, &update, FALSE));
  EXPECT_TRUE(EqualRect(&update, &part));
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));  // Hidden: no WM_PAINT.
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  PostMessageW(window_, WM_APP, 0, 0);
  // Only paint messages, as a pump that pumps out pending paints asks.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_PAINT));
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_APP));
  // WM_PAINT comes a second time because it is made from the update region, not stored in the
  // queue. Taking it leaves the region as it was; validating empties it.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_PAINT));
  DispatchMessageW(&message);  // The default procedure validates.
  EXPECT_FALSE(GetUpdateRect(window_, &update, FALSE));
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
