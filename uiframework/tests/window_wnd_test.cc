// Tests of CWindowWnd: class registration, message routing and detaching from the window.
#include "uiframework/core/window_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace uifw {
namespace {

// Records every message that reaches the object.
class RecordingWindow : public CWindowWnd {
 public:
  // Keeps the two pointers without copying the text, so the strings must outlive the object; the
  // tests pass literals. A null super_class means that the window is not based on an existing
  // class.
  explicit RecordingWindow(LPCTSTR class_name, LPCTSTR super_class = nullptr)
      : class_name_(class_name), super_class_(super_class) {}

  LPCTSTR GetWindowClassName() const override { return class_name_; }
  LPCTSTR GetSuperClassName() const override { return super_class_; }
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
    // Logged before the base class acts, so a message is on record even when handling it ends the
    // window.
    messages.push_back(uMsg);
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
  }
  void OnFinalMessage(HWND hWnd) override {
    // The old handle arrives as the argument while the object's own may already be cleared, so
    // both are kept for comparison.
    final_window = hWnd;
    handle_at_final = GetHWND();
  }

  std::vector<UINT> messages;
  HWND final_window = nullptr;
  // Starts as a non-null dummy, so a null found later proves that OnFinalMessage ran and saw a
  // cleared handle.
  HWND handle_at_final = reinterpret_cast<HWND>(1);

 private:
  LPCTSTR class_name_;
  LPCTSTR super_class_;
};

TEST(WindowWndTest, SameClassRegistersOnceAndCreatesTwice) {
  RecordingWindow first(L"WndTestTwice");
  RecordingWindow second(L"WndTestTwice");
  HWND a = first.Create(nullptr, L"a", WS_POPUP, 0, 0, 0, 100, 50);
  HWND b = second.Create(nullptr, L"b", WS_POPUP, 0, 0, 0, 100, 50);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  // A class already registered counts as registered.
  EXPECT_TRUE(first.RegisterWindowClass());
  // The class procedure is the shared static function, which has to find the object for each
  // window by itself.
  EXPECT_EQ(GetWindowLongPtrW(a, GWLP_WNDPROC),
            reinterpret_cast<LONG_PTR>(&CWindowWnd::WindowProc));
  EXPECT_EQ(first.GetHWND(), a);
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST(WindowWndTest, MessagesBeforeCreationGoToTheDefaultProcedure) {
  RecordingWindow window(L"WndTestOrder");
  ASSERT_NE(window.Create(nullptr, L"", WS_POPUP, 0, 0, 0, 10, 10), nullptr);
  // front() needs at least one element, so an empty log ends the test here.
  ASSERT_FALSE(window.messages.empty());
  // WM_GETMINMAXINFO comes first on a top-level window and finds no object yet.
  EXPECT_EQ(window.messages.front(), static_cast<UINT>(WM_NCCREATE));
  for (UINT message : window.messages) EXPECT_NE(message, static_cast<UINT>(WM_GETMINMAXINFO));
  EXPECT_NE(std::find(window.messages.begin(), window.messages.end(), WM_CREATE),
            window.messages.end());
  DestroyWindow(window.GetHWND());
}

TEST(WindowWndTest, FinalMessageComesAfterTheHandleIsCleared) {
  RecordingWindow window(L"WndTestFinal");
  HWND hwnd = window.Create(nullptr, L"", WS_POPUP, 0, 0, 0, 10, 10);
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(DestroyWindow(hwnd));
  EXPECT_EQ(window.final_window, hwnd);
  EXPECT_EQ(window.handle_at_final, nullptr);
  EXPECT_EQ(window.GetHWND(), nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(WindowWndTest, ShowAndCloseWithoutAWindowDoNothing) {
  RecordingWindow window(L"WndTestNone");
  window.ShowWindow(true);
  window.Close(7);
  MSG msg;
  // Posting to a null handle puts the message in the thread's own queue. Peeking with a null
  // window covers that queue too, so a close posted without a window would show up here.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE));
  EXPECT_TRUE(window.messages.empty());
}

TEST(WindowWndTest, ShowAndCloseActOnTheWindow) {
  RecordingWindow window(L"WndTestShow");
  HWND hwnd = window.Create(nullptr, L"", WS_POPUP, 0, 0, 0, 10, 10);
  ASSERT_NE(hwnd, nullptr);
  window.ShowWindow(true, false);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  window.ShowWindow(false);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  window.Close(7);
  MSG msg;
  // The close is posted, not sent, so the window still exists. Taking the message out keeps it
  // from being dispatched, and the test destroys the window itself.
  ASSERT_TRUE(PeekMessageW(&msg, hwnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  DestroyWindow(hwnd);
}

TEST(WindowWndTest, SuperclassKeepsTheSystemControlsBehaviour) {
  RecordingWindow edit(L"WndTestEdit", L"Edit");
  HWND hwnd = edit.Create(nullptr, L"hello", WS_POPUP, 0, 0, 0, 100, 20);
  ASSERT_NE(hwnd, nullptr);
  // A superclassed window keeps its object in the WndX property and leaves the user data at 0. The
  // stored value is the address of the CWindowWnd part, hence the cast before the comparison.
  EXPECT_EQ(GetPropW(hwnd, L"WndX"), static_cast<HANDLE>(static_cast<CWindowWnd*>(&edit)));
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 0);
  // The selection is kept by the system's edit procedure. If messages went to the default
  // procedure instead, start and end would both stay 0.
  edit.SendMessage(EM_SETSEL, 1, 3);
  DWORD start = 0;
  DWORD end = 0;
  edit.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 3u);
  DestroyWindow(hwnd);
  EXPECT_EQ(edit.final_window, hwnd);
}

TEST(WindowWndTest, UnknownSuperclassFailsToCreate) {
  RecordingWindow window(L"WndTestBadSuper", L"NoSuchSystemClass");
  EXPECT_EQ(window.Create(nullptr, L"", WS_POPUP, 0, 0, 0, 10, 10), nullptr);
}

TEST(WindowWndTest, DestroyedObjectLeavesItsWindowDetached) {
  struct Case {
    LPCTSTR class_name;
    LPCTSTR super_class;
  };
  // One case for each place where the object pointer is kept: the user data for an own class, the
  // window property for a superclassed one.
  const Case cases[] = {{L"WndTestDetach", nullptr}, {L"WndTestDetachEdit", L"Edit"}};
  for (const Case& c : cases) {
    auto window = std::make_unique<RecordingWindow>(c.class_name, c.super_class);
    HWND hwnd = window->Create(nullptr, L"", WS_POPUP, 0, 0, 0, 10, 10);
    ASSERT_NE(hwnd, nullptr);
    // Frees the object while its window is still alive, so the destructor has to clear the stored
    // pointer.
    window.reset();
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 0);
    EXPECT_EQ(GetPropW(hwnd, L"WndX"), nullptr);
    // Messages now go to the default procedure, not to the freed object.
    SendMessageW(hwnd, WM_SIZE, 0, 0);
    // No object is left to close the window, so the test destroys it by handle.
    EXPECT_TRUE(DestroyWindow(hwnd));
  }
}

}  // namespace
}  // namespace uifw
