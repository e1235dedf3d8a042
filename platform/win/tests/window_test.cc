/*
 * Checks how Win32 windows behave: which messages a window procedure hears and in what order, and
 * which geometry, styles, handles and classes result. Tests create windows through the fixture's
 * recorder, whose procedure logs a message first, then offers it to an optional callback, and
 * falls back to DefWindowProcW. A test that measures one step clears the log just before it, so
 * creation messages don't mix in. Windows must be destroyed inside the test body, while the
 * recorder that their procedure reaches through a global pointer still exists.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "window_test_util.h"

namespace {

using Messages = std::vector<UINT>;

class WindowTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so the log and the callback start empty, and the
  // window class is registered before the body runs.
  Recorder recorder_;
};

TEST_F(WindowTest, CreationSendsMessagesInWindowsOrderBeforeReturning) {
  int marker = 7;
  // The callback only looks: it never sets its handled flag, so its 0 is dropped and the default
  // procedure still creates the window and stores its title.
  recorder_.answer = [&](HWND, UINT message, WPARAM, LPARAM lparam, bool*) -> LRESULT {
    if (message == WM_NCCREATE || message == WM_CREATE) {
      EXPECT_EQ(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams, &marker);
    }
    return 0;
  };
  HWND popup = recorder_.Create(WS_POPUP, 10, 20, 300, 200, nullptr, &marker);
  ASSERT_NE(popup, nullptr);
  // WM_GETMINMAXINFO arrives before WM_NCCREATE, so a procedure that sets up its state in
  // WM_NCCREATE must cope with one message that comes earlier.
  EXPECT_EQ(recorder_.MessagesOf(popup),
            (Messages{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}));
  // The child is created without a parameter, so the pointer check above would fail for it if the
  // callback stayed in place.
  recorder_.answer = nullptr;
  HWND child = recorder_.Create(WS_CHILD, 0, 0, 10, 10, popup);
  // Child windows hear no WM_GETMINMAXINFO; their parent hears of them.
  EXPECT_EQ(recorder_.MessagesOf(child), (Messages{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}));
  EXPECT_EQ(recorder_.MessagesOf(popup, {WM_PARENTNOTIFY}), (Messages{WM_PARENTNOTIFY}));
  wchar_t text[16];
  // The count leaves out the terminator: "recorded" has 8 letters.
  EXPECT_EQ(GetWindowTextW(popup, text, 16), 8);
  EXPECT_STREQ(text, L"recorded");
  DestroyWindow(popup);
}

TEST_F(WindowTest, DefaultPositionPopupStartsEmptyAtOrigin) {
  const DWORD kRendererStyle = 0x86CA0000;  // Popup with caption, never visible.
  // CW_USEDEFAULT has a meaning for overlapped windows only; for this popup all four values are
  // expected to become 0.
  HWND popup =
      recorder_.Create(kRendererStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  ASSERT_NE(popup, nullptr);
  RECT rect;
  GetWindowRect(popup, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 0);
  EXPECT_EQ(rect.bottom, 0);
  GetClientRect(popup, &rect);
  EXPECT_TRUE(IsRectEmpty(&rect));
  EXPECT_FALSE(IsWindowVisible(popup));
  // No clamping to the monitor either way.
  EXPECT_TRUE(SetWindowPos(popup, nullptr, 0, 0, 5000, 4000, SWP_NOMOVE | SWP_NOZORDER));
  // SWP_NOMOVE keeps the corner at 0,0, so the right and bottom edges equal the width and height.
  GetWindowRect(popup, &rect);
  EXPECT_EQ(rect.right, 5000);
  EXPECT_EQ(rect.bottom, 4000);
  // Sizes from markup may be anything: the far edges stop at the largest value.
  EXPECT_TRUE(SetWindowPos(popup, nullptr, 100, 100, 0x7FFFFFFF, 0x7FFFFFFF, SWP_NOZORDER));
  // 100 + 0x7FFFFFFF doesn't fit in a signed 32-bit edge; the sum has to stop at the limit and not
  // wrap to a negative value.
  GetWindowRect(popup, &rect);
  EXPECT_EQ(rect.right, 0x7FFFFFFF);
  EXPECT_EQ(rect.bottom, 0x7FFFFFFF);
  DestroyWindow(popup);
}

TEST_F(WindowTest, ClientAreaFollowsNcCalcSize) {
  // Answering 0 without touching the rectangle: client = window.
  recorder_.answer = [](HWND, UINT message, WPARAM, LPARAM, bool* handled) -> LRESULT {
    *handled = message == WM_NCCALCSIZE;
    // This 0 counts for WM_NCCALCSIZE alone. For other messages the flag is false and the default
    // procedure answers, so creation runs as usual.
    return 0;
  };
  HWND frameless = recorder_.Create(WS_POPUP | WS_CAPTION, 0, 0, 400, 300);
  RECT client;
  GetClientRect(frameless, &client);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 300);
  // The default procedure takes the caption and frame off.
  recorder_.answer = nullptr;
  HWND framed = recorder_.Create(WS_POPUP | WS_CAPTION, 0, 0, 400, 300);
  GetClientRect(framed, &client);
  // The client rectangle starts at 0,0, so its bottom is its height. The + 1 turns "less than"
  // into "at most": with a caption of 23, the height may be 277 but not 278.
  EXPECT_LT(client.bottom, 300 - GetSystemMetrics(SM_CYCAPTION) + 1);
  POINT origin = {0, 0};
  ClientToScreen(framed, &origin);
  // The window's left edge is at 0, so the screen x of the client corner is the width of the left
  // frame.
  EXPECT_EQ(origin.x, GetSystemMetrics(SM_CXFIXEDFRAME));
  DestroyWindow(frameless);
  DestroyWindow(framed);
}

// Refusing WM_NCCREATE with FALSE ends in WM_NCDESTROY alone, while refusing WM_CREATE with -1
// also brings WM_DESTROY. Cleanup that must run in both cases therefore belongs in WM_NCDESTROY.
TEST_F(WindowTest, FailedCreationDestroysTheWindow) {
  struct Case {
    UINT refusing_message;
    LRESULT answer;
    Messages last_messages;
  } cases[] = {
      {WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
      {WM_CREATE, -1, {WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    // Without this, front() below would still give the window of the previous case.
    recorder_.heard.clear();
    recorder_.answer = [&](HWND, UINT message, WPARAM, LPARAM, bool* handled) -> LRESULT {
      *handled = message == c.refusing_message;
      // The value takes effect only for the refusing message, as the flag is false for the others.
      return c.answer;
    };
    EXPECT_EQ(recorder_.Create(WS_POPUP, 0, 0, 10, 10), nullptr);
    ASSERT_FALSE(recorder_.heard.empty());
    // Create returned null, so the log is the one place to learn the handle of the window that
    // briefly existed.
    HWND window = recorder_.heard.front().window;
    EXPECT_FALSE(IsWindow(window));
    Messages heard = recorder_.MessagesOf(window);
    // Only the end of the log is compared. In the first case the last two messages are taken,
    // which leaves out those heard before WM_NCCREATE.
    Messages tail(heard.end() - c.last_messages.size(), heard.end());
    EXPECT_EQ(tail, c.last_messages);
  }
}

// The cases share one popup and depend on their order, each starting where the one before left it:
// unchanged, moved to 5,5, the same move again, resized to 50x60, and a call with nothing to do.
TEST_F(WindowTest, SetWindowPosNotifiesOnlyOnChange) {
  HWND popup = recorder_.Create(WS_POPUP, 0, 0, 100, 100);
  // This list is a filter, and its order has no effect; the order compared is the one in which the
  // messages were heard.
  const Messages kPositionMessages = {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED,
                                      WM_MOVE, WM_SIZE};
  struct Case {
    int x, y, cx, cy;
    UINT flags;
    Messages expected;
  } cases[] = {
      {0, 0, 100, 100, SWP_NOZORDER, {}},
      {5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
      {5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER, {}},
      {0,
       0,
       50,
       60,
       SWP_NOMOVE | SWP_NOZORDER,
       {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}},
      {0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER, {}},
  };
  for (const Case& c : cases) {
    recorder_.heard.clear();
    EXPECT_TRUE(SetWindowPos(popup, nullptr, c.x, c.y, c.cx, c.cy, c.flags));
    EXPECT_EQ(recorder_.MessagesOf(popup, kPositionMessages), c.expected)
        << c.x << "," << c.y << " " << c.cx << "x" << c.cy;
  }
  // The move and the resize add up: left 5, right 5 + 50 = 55, bottom 5 + 60 = 65.
  RECT rect;
  GetWindowRect(popup, &rect);
  EXPECT_EQ(rect.left, 5);
  EXPECT_EQ(rect.right, 55);
  EXPECT_EQ(rect.bottom, 65);
  DestroyWindow(popup);
}

// A procedure that moves its window from WM_WINDOWPOSCHANGED calls itself again through
// SetWindowPos. This ends because a move to the place where the window already is sends no further
// WM_WINDOWPOSCHANGED.
TEST_F(WindowTest, RepositioningInsideWindowPosChangedEnds) {
  int changed = 0;
  recorder_.answer = [&](HWND window, UINT message, WPARAM, LPARAM lparam,
                         bool* handled) -> LRESULT {
    // The limit of 100 turns endless recursion into a failed check below instead of a stack
    // overflow. The flag stays false here, so the default procedure still gets the message.
    if (message == WM_WINDOWPOSCHANGED && ++changed < 100) {
      // Keeps the window at 10,10 whatever happens.
      SetWindowPos(window, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    if (message == WM_WINDOWPOSCHANGING) {
      // The structure belongs to the SetWindowPos call in progress, and what is written here is
      // what gets applied: the width of 200 asked for below becomes 80.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lparam);
      pos->cx = std::min(pos->cx, 80);  // The procedure may amend the change.
      *handled = true;
    }
    return 0;
  };
  HWND popup = recorder_.Create(WS_POPUP, 0, 0, 50, 50);
  MoveWindow(popup, 30, 30, 200, 50, FALSE);
  // The move to 30,30 gives one notice and the correction to 10,10 another; the repeated
  // correction should add none.
  EXPECT_LT(changed, 5);
  RECT rect;
  GetWindowRect(popup, &rect);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.right - rect.left, 80);
  DestroyWindow(popup);
}

TEST_F(WindowTest, ShowWindowChangesStateAndSendsFirstSize) {
  HWND popup = recorder_.Create(WS_POPUP, 0, 0, 100, 100);
  // ShowWindow returns whether the window was visible before, not whether the call worked, hence
  // FALSE here and TRUE for the hide below.
  EXPECT_FALSE(ShowWindow(popup, SW_SHOWNOACTIVATE));
  EXPECT_TRUE(IsWindowVisible(popup));
  // Creation of a hidden popup sends neither WM_SIZE nor WM_MOVE; they come with the first
  // showing.
  EXPECT_EQ(recorder_.MessagesOf(popup, {WM_SHOWWINDOW, WM_SIZE, WM_MOVE}),
            (Messages{WM_SHOWWINDOW, WM_SIZE, WM_MOVE}));
  EXPECT_TRUE(ShowWindow(popup, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(popup));
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  // The log was never cleared, so the count covers both showings: the second one must not add a
  // WM_SIZE.
  EXPECT_EQ(recorder_.MessagesOf(popup, {WM_SIZE}).size(), 1u);

  ShowWindow(popup, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(popup));
  RECT rect;
  GetWindowRect(popup, &rect);
  EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
  ShowWindow(popup, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(popup));
  GetWindowRect(popup, &rect);
  // Windows parks minimized top-level windows at -32000, so this rectangle says nothing about the
  // normal position.
  EXPECT_EQ(rect.left, -32000);
  ShowWindow(popup, SW_RESTORE);
  GetWindowRect(popup, &rect);
  EXPECT_EQ(rect.right, 100);
  // Looking at the last entry also checks that nothing follows WM_SIZE; reading the rectangle
  // sends no message.
  EXPECT_EQ(recorder_.heard.back().message, WM_SIZE);
  EXPECT_EQ(recorder_.heard.back().wparam, static_cast<WPARAM>(SIZE_RESTORED));
  DestroyWindow(popup);
}

// Owned windows are destroyed completely before their owner hears WM_DESTROY. Within the tree
// WM_DESTROY goes from parent to child and WM_NCDESTROY from child to parent, so a parent's
// WM_NCDESTROY comes when its children are gone.
TEST_F(WindowTest, DestroyOrdersMessagesAndInvalidatesHandles) {
  HWND owner = recorder_.Create(WS_POPUP, 0, 0, 100, 100);
  HWND owned = recorder_.Create(WS_POPUP, 0, 0, 10, 10, owner);
  HWND child = recorder_.Create(WS_CHILD, 0, 0, 10, 10, owner);
  HWND grandchild = recorder_.Create(WS_CHILD, 0, 0, 5, 5, child);
  // GetParent returns the owner for a popup and the parent for a child; GW_OWNER asks for the
  // owner alone. IsChild follows the whole parent chain, so it finds the grandchild.
  EXPECT_EQ(GetParent(owned), owner);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  EXPECT_EQ(GetParent(grandchild), child);
  EXPECT_TRUE(IsChild(owner, grandchild));
  recorder_.heard.clear();
  EXPECT_TRUE(DestroyWindow(owner));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Heard& h : recorder_.heard) {
    if (h.message == WM_DESTROY || h.message == WM_NCDESTROY)
      order.push_back({h.window, h.message});
  }
  std::vector<std::pair<HWND, UINT>> expected = {
      {owned, WM_DESTROY},   {owned, WM_NCDESTROY},    {owner, WM_DESTROY},
      {child, WM_DESTROY},   {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY},
      {child, WM_NCDESTROY}, {owner, WM_NCDESTROY},
  };
  EXPECT_EQ(order, expected);
  for (HWND window : {owner, owned, child, grandchild}) EXPECT_FALSE(IsWindow(window));
  // Emptied again so that the later check proves the procedure hears nothing sent to a dead
  // handle.
  recorder_.heard.clear();
  // SendMessageW gives 0 here, which a procedure could also answer; PostMessageW reports the
  // failure in its result.
  EXPECT_EQ(SendMessageW(owner, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessageW(owner, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_TRUE(recorder_.heard.empty());
  EXPECT_FALSE(DestroyWindow(owner));
}

TEST_F(WindowTest, WindowLongsAndPropertiesKeepTheirValues) {
  HWND popup = recorder_.Create(WS_POPUP, 0, 0, 10, 10);
  // The setter returns the previous value, so 0 here means that the slot was empty.
  EXPECT_EQ(SetWindowLongPtrW(popup, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrW(popup, GWLP_USERDATA), 1234);
  // The recorder's class reserves 16 extra bytes. An 8-byte value at offset 8 fills bytes 8 to 15;
  // at offset 12 it would reach byte 19 and is refused. This counts on 64-bit builds.
  EXPECT_EQ(SetWindowLongPtrW(popup, 8, -5), 0);  // Extra bytes of the class.
  EXPECT_EQ(GetWindowLongPtrW(popup, 8), -5);
  // A stored value may be 0 as well, so only the error code tells a bad offset apart.
  EXPECT_EQ(GetWindowLongPtrW(popup, 12), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));

  recorder_.heard.clear();
  LONG style = GetWindowLongW(popup, GWL_STYLE);
  SetWindowLongW(popup, GWL_STYLE, (style & ~WS_CAPTION) | WS_CLIPCHILDREN);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(popup, GWL_STYLE)),
            static_cast<DWORD>(WS_POPUP | WS_CLIPCHILDREN));
  // No filter is given, so the style change must send these two messages and nothing else.
  EXPECT_EQ(recorder_.MessagesOf(popup), (Messages{WM_STYLECHANGING, WM_STYLECHANGED}));

  int value = 0;
  EXPECT_TRUE(SetPropW(popup, L"WndX", &value));
  // Property names ignore case. The window keeps just the pointer, so the value stays the
  // caller's, and RemovePropW hands it back.
  EXPECT_EQ(GetPropW(popup, L"wndx"), &value);
  EXPECT_EQ(RemovePropW(popup, L"WndX"), &value);
  EXPECT_EQ(GetPropW(popup, L"WndX"), nullptr);
  DestroyWindow(popup);
}

// A procedure that subclasses the recorder: doubles WM_USER answers, passes the rest on.
WNDPROC g_previous = nullptr;
LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The old procedure has to be called through CallWindowProcW, as the value SetWindowLongPtrW
  // returns may be a handle and not a plain function address.
  LRESULT result = CallWindowProcW(g_previous, window, message, wparam, lparam);
  return message == WM_USER ? result * 2 : result;
}

TEST_F(WindowTest, SubclassingThroughWindowProcEntry) {
  recorder_.answer = [](HWND, UINT message, WPARAM wparam, LPARAM, bool* handled) -> LRESULT {
    *handled = message == WM_USER;
    return static_cast<LRESULT>(wparam);
  };
  HWND popup = recorder_.Create(WS_POPUP, 0, 0, 10, 10);
  EXPECT_EQ(SendMessageW(popup, WM_USER, 21, 0), 21);
  g_previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(popup, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
  // The recorder answers with wparam, 21, and the subclass doubles it to 42.
  EXPECT_EQ(SendMessageW(popup, WM_USER, 21, 0), 42);
  SetWindowLongPtrW(popup, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
  EXPECT_EQ(SendMessageW(popup, WM_USER, 21, 0), 21);
  DestroyWindow(popup);
}

TEST_F(WindowTest, ClassesRegisterOnceAndSuperclassSystemClasses) {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = &DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"OnceOnly";
  EXPECT_NE(RegisterClassW(&window_class), 0);
  // Class names ignore case, so this one collides with the class registered above.
  window_class.lpszClassName = L"ONCEONLY";
  EXPECT_EQ(RegisterClassW(&window_class), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  WNDCLASSEXW edit = {};
  edit.cbSize = sizeof(edit);
  // An application class is not found through a null instance; a system class is.
  EXPECT_FALSE(GetClassInfoExW(nullptr, L"OnceOnly", &edit));
  ASSERT_TRUE(GetClassInfoExW(nullptr, L"Edit", &edit));
  WNDPROC edit_proc = edit.lpfnWndProc;
  // Only the name and instance change. The system control's procedure and its extra byte count are
  // kept together, since that procedure relies on the bytes.
  edit.lpszClassName = L"EditWnd";
  edit.hInstance = GetModuleHandleW(nullptr);
  ASSERT_NE(RegisterClassExW(&edit), 0);
  HWND parent = recorder_.Create(WS_POPUP, 0, 0, 100, 100);
  HWND box = CreateWindowExW(0, L"EditWnd", L"abc", WS_CHILD, 0, 0, 50, 20, parent, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(box, GWLP_WNDPROC)), edit_proc);
  // 0 and -1 select the whole text, here "abc", so the range becomes 0 to 3. Both variables start
  // at 9 to show whether they were written.
  SendMessageW(box, EM_SETSEL, 0, -1);
  DWORD start = 9, end = 9;
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u);
  // Destroying the parent takes the box with it. This must come before the class is unregistered,
  // which fails while a window of the class exists.
  DestroyWindow(parent);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                            nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  // The class table is the process's.
  EXPECT_TRUE(UnregisterClassW(L"OnceOnly", GetModuleHandleW(nullptr)));
  // Left registered, the classes would make the first registration fail if the test ran again in
  // the same process.
  EXPECT_TRUE(UnregisterClassW(L"EditWnd", GetModuleHandleW(nullptr)));
}

TEST_F(WindowTest, ChildCoordinatesFollowTheParentClientArea) {
  HWND parent = recorder_.Create(WS_POPUP, 100, 50, 400, 300);
  HWND child = recorder_.Create(WS_CHILD, 10, 20, 30, 40, parent);
  RECT rect;
  // The parent has no frame, so its client area starts at 100,50, and the child at 10,20 lands on
  // 100 + 10 = 110 and 50 + 20 = 70.
  GetWindowRect(child, &rect);
  EXPECT_EQ(rect.left, 110);
  EXPECT_EQ(rect.top, 70);
  POINT point = {0, 0};
  MapWindowPoints(child, parent, &point, 1);
  EXPECT_EQ(point.x, 10);
  EXPECT_EQ(point.y, 20);
  HWND second = recorder_.Create(WS_CHILD, 0, 0, 1, 1, parent);
  // Children keep creation order, the first on top.
  EXPECT_EQ(GetWindow(parent, GW_CHILD), child);
  EXPECT_EQ(GetWindow(child, GW_HWNDNEXT), second);
  // SWP_NOZORDER is left out on purpose here, since the change of order is the point; the zeros
  // are ignored because of the two flags.
  SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), second);
  DestroyWindow(parent);
}

TEST_F(WindowTest, PaintingAndRegionsKeepWindowsState) {
  HWND popup = recorder_.Create(WS_POPUP, 0, 0, 100, 80);
  RECT part = {10, 10, 20, 20};
  InvalidateRect(popup, &part, FALSE);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(popup, &paint);
  ASSERT_NE(dc, nullptr);
  EXPECT_TRUE(EqualRect(&paint.rcPaint, &part));
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(GetDC(nullptr), LOGPIXELSX));
  EndPaint(popup, &paint);
  RECT update;
  // BeginPaint has already validated the area, so nothing is left to paint.
  EXPECT_FALSE(GetUpdateRect(popup, &update, FALSE));
  EXPECT_EQ(ReleaseDC(popup, dc), 0);  // Already released by EndPaint.

  // GetWindowRgn copies into an existing region, so an empty one is made first. It remains the
  // test's to delete, whereas the region given to SetWindowRgn belongs to the window from then on.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(popup, copy), ERROR);
  EXPECT_TRUE(SetWindowRgn(popup, CreateRoundRectRgn(0, 0, 101, 81, 8, 8), TRUE));
  EXPECT_NE(GetWindowRgn(popup, copy), ERROR);
  DeleteObject(copy);

  SIZE size = {300, 200};
  POINT where = {5, 6};
  EXPECT_FALSE(UpdateLayeredWindow(popup, nullptr, &where, &size, nullptr, nullptr, 0, nullptr,
                                   ULW_ALPHA));  // Not layered.
  EXPECT_FALSE(SetLayeredWindowAttributes(popup, 0, 128, LWA_ALPHA));
  SetWindowLongW(popup, GWL_EXSTYLE, WS_EX_LAYERED);
  EXPECT_TRUE(SetLayeredWindowAttributes(popup, 0, 128, LWA_ALPHA));
  EXPECT_TRUE(
      UpdateLayeredWindow(popup, nullptr, &where, &size, nullptr, nullptr, 0, nullptr, ULW_ALPHA));
  RECT rect;
  // The call both moves and sizes the window: left 5, right 5 + 300 = 305.
  GetWindowRect(popup, &rect);
  EXPECT_EQ(rect.left, 5);
  EXPECT_EQ(rect.right, 305);
  DestroyWindow(popup);  // Deletes the window's region with it.
}

}  // namespace
