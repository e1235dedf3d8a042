// Tests of the UI pump: tasks and window messages in one loop, the single wake-up message,
// WM_QUIT, dispatchers, observers and the delay rounding.
#include "base/message_loop/message_pump_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/lambda_closure.h"
#include "base/message_loop/message_loop_for_ui.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "task_test_util.h"

namespace cr_base {
namespace {

using test::TaskLog;

// Values from WM_APP upwards are left to applications, so the system does not send this message by
// itself.
constexpr UINT kTestMessage = WM_APP + 7;

// A window procedure is a plain function, so it reaches the log through a global. It serves one
// test window at a time.
TaskLog* g_window_log = nullptr;
// Signalled by the test window when it gets kTestMessage, when set.
WaitableEvent* g_message_seen = nullptr;

// The first parameter is the number to log and a nonzero second one asks for a quit. So (1, 1)
// logs "message 1" and quits, while (5, 0) only logs "message 5". It runs on the thread that made
// the window.
LRESULT CALLBACK RecordingWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kTestMessage) {
    g_window_log->Add("message " + std::to_string(wparam));
    // Signalled after the entry is logged, so the waiting thread can count on finding it.
    if (g_message_seen) g_message_seen->Signal();
    if (lparam) MessageLoop::current()->Quit();
    return 0;
  }
  // The messages sent during creation come through here too. Answering them all with 0 would make
  // CreateWindowExW fail.
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// A message-only window of the calling thread whose procedure logs kTestMessage.
class TestWindow {
 public:
  explicit TestWindow(TaskLog* log) {
    g_window_log = log;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RecordingWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MessagePumpUITestWindow";
    RegisterClassExW(&wc);
    // A child of HWND_MESSAGE is never shown and gets no broadcasts, so stray messages stay few.
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            wc.hInstance, nullptr);
  }
  // Windows lets only the creating thread destroy a window, so this object must end on the thread
  // where it began. The window goes first, because a class cannot be unregistered while a window
  // of it exists.
  ~TestWindow() {
    DestroyWindow(hwnd_);
    UnregisterClassW(L"MessagePumpUITestWindow", GetModuleHandleW(nullptr));
    g_window_log = nullptr;
  }
  HWND hwnd() const { return hwnd_; }

 private:
  HWND hwnd_;
};

TEST(MessagePumpUITest, LoopRunsTasksAndWindowMessagesPostedFromOtherThreads) {
  MessageLoopForUI loop;
  TaskLog log;
  TestWindow window(&log);
  ASSERT_TRUE(window.hwnd());
  std::thread poster([&] {
    loop.PostTask(FROM_HERE, LambdaClosure([&log] { log.Add("task"); }));
    // The task was queued first, but the message may come before or after it.
    PostMessageW(window.hwnd(), kTestMessage, 1, 1);
  });
  // Both the task and the message are waiting when the loop starts, so neither can arrive after
  // the quit.
  poster.join();
  loop.Run();
  const std::vector<std::string> entries = log.entries();
  // The window message asks for the quit. If it is handled first, Quit still lets the queued task
  // run, so two entries are expected in either order.
  ASSERT_EQ(2u, entries.size());
  EXPECT_EQ(1, std::count(entries.begin(), entries.end(), "task"));
  EXPECT_EQ(1, std::count(entries.begin(), entries.end(), "message 1"));
  EXPECT_EQ(&loop, MessageLoopForUI::current());
}

TEST(MessagePumpUITest, MessageWindowClassLivesAsLongAsThePump) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  {
    MessageLoopForUI loop;
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"Base_MessagePumpWindow", &wc));
    EXPECT_NE(nullptr, wc.lpfnWndProc);
  }
  // The lookup by name fails only if the pump went away with its loop and took the class along.
  EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), L"Base_MessagePumpWindow", &wc));
}

TEST(MessagePumpUITest, ThreadWithAUILoopServesItsOwnWindows) {
  Thread thread("MessagePumpUITest.ui");
  Thread::Options options;
  // The thread needs a UI loop, because its window's messages arrive in the thread's own message
  // queue and have to be fetched from there.
  options.message_loop_type = MessageLoop::TYPE_UI;
  ASSERT_TRUE(thread.StartWithOptions(options));
  TaskLog log;
  WaitableEvent window_made(true, false), message_seen(true, false), window_gone(true, false);
  // Set before the window exists, so the window thread finds it in place when the message arrives.
  g_message_seen = &message_seen;
  // The pointer lives in the test, but the window is made and destroyed by tasks on the UI thread,
  // since a window belongs to the thread that creates it.
  std::unique_ptr<TestWindow> window;
  thread.message_loop_proxy()->PostTask(FROM_HERE, LambdaClosure([&] {
                                          window = std::make_unique<TestWindow>(&log);
                                          window_made.Signal();
                                        }));
  ASSERT_TRUE(window_made.TimedWait(TimeDelta::FromSeconds(5)));
  // The second parameter is 0, so the loop does not quit and can still run the task that destroys
  // the window.
  PostMessageW(window->hwnd(), kTestMessage, 5, 0);
  EXPECT_TRUE(message_seen.TimedWait(TimeDelta::FromSeconds(5)));
  // The event is local to this test, so the global must not keep pointing to it for later tests.
  g_message_seen = nullptr;
  thread.message_loop_proxy()->PostTask(FROM_HERE, LambdaClosure([&] {
                                          window.reset();
                                          window_gone.Signal();
                                        }));
  ASSERT_TRUE(window_gone.TimedWait(TimeDelta::FromSeconds(5)));
  thread.Stop();
  EXPECT_EQ((std::vector<std::string>{"message 5"}), log.entries());
}

TEST(MessagePumpUITest, DelayedTaskRunsInAUILoop) {
  MessageLoopForUI loop;
  const TimeTicks posted = TimeTicks::Now();
  TimeTicks ran;
  loop.PostDelayedTask(FROM_HERE, LambdaClosure([&ran] {
                         ran = TimeTicks::Now();
                         MessageLoop::current()->Quit();
                       }),
                       15);
  loop.Run();
  // Delays are turned into whole milliseconds for the system's waits; whatever the rounding, the
  // task must not run before its 15 ms have passed.
  EXPECT_GE((ran - posted).InMilliseconds(), 15);
}

TEST(MessagePumpUITest, ConcurrentScheduleWorkPostsOneHaveWorkMessage) {
  // The pump is used without a loop, so nobody takes its messages away while the threads are
  // posting and all of them can be counted afterwards.
  scoped_refptr<MessagePumpForUI> pump(new MessagePumpForUI());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&pump] {
      for (int i = 0; i < 100; ++i) pump->ScheduleWork();
    });
  }
  for (auto& thread : threads) thread.join();
  int have_work_messages = 0;
  MSG msg;
  // Equal lower and upper bounds let only this message through. Each one found is removed, so it
  // is counted once and the loop ends. The 400 calls from four threads must have left a single
  // message.
  while (PeekMessageW(&msg, nullptr, MessagePumpForUI::kMsgHaveWork, MessagePumpForUI::kMsgHaveWork,
                      PM_REMOVE)) {
    ++have_work_messages;
  }
  EXPECT_EQ(1, have_work_messages);
}

TEST(MessagePumpUITest, QuitMessageEndsTheRunAndStaysQueued) {
  MessageLoopForUI loop;
  TaskLog log;
  // Nothing calls Quit here, so it is WM_QUIT alone that ends the run. The 3 is the exit code,
  // which travels in wParam.
  loop.PostTask(FROM_HERE, LambdaClosure([] { PostQuitMessage(3); }));
  loop.Run();
  MSG msg;
  // The message must still be there after Run, so that code further out on this thread can see it
  // too. Removing it here also keeps it from ending the loops of later tests.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(3u, msg.wParam);
}

class RecordingDispatcher : public MessagePumpDispatcher {
 public:
  explicit RecordingDispatcher(TaskLog* log) : log_(log) {}
  bool Dispatch(const MSG& msg) override {
    // Messages other than the test's own are let pass with true, since false would end the run too
    // early.
    if (msg.message != kTestMessage) return true;
    log_->Add("dispatched " + std::to_string(msg.wParam));
    // Number 1 gives true and the run goes on; number 2 gives false and ends it.
    return msg.wParam != 2;
  }

 private:
  TaskLog* log_;
};

class RecordingObserver : public MessagePumpObserver {
 public:
  explicit RecordingObserver(TaskLog* log) : log_(log) {}
  void WillProcessEvent(const MSG& msg) override {
    // Other messages in the queue are ignored, so they cannot disturb the expected log.
    if (msg.message == kTestMessage) log_->Add("will");
  }
  void DidProcessEvent(const MSG& msg) override {
    if (msg.message == kTestMessage) log_->Add("did");
  }

 private:
  TaskLog* log_;
};

TEST(MessagePumpUITest, DispatcherTakesTheMessagesAndEndsTheRunWithFalse) {
  MessageLoopForUI loop;
  TaskLog log;
  TestWindow window(&log);
  RecordingDispatcher dispatcher(&log);
  RecordingObserver observer(&log);
  loop.AddObserver(&observer);
  // Both messages wait in the queue before the run starts. Their second parameter is 0, so no quit
  // is asked for and ending the run is left to the dispatcher's answer to number 2.
  PostMessageW(window.hwnd(), kTestMessage, 1, 0);
  PostMessageW(window.hwnd(), kTestMessage, 2, 0);
  loop.RunWithDispatcher(&dispatcher);
  loop.RemoveObserver(&observer);
  // The window procedure never saw them.
  EXPECT_EQ(
      (std::vector<std::string>{"will", "dispatched 1", "did", "will", "dispatched 2", "did"}),
      log.entries());
}

}  // namespace
}  // namespace cr_base
