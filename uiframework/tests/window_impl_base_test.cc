// Tests of WindowImplBase: building from markup, the frame's hit test and buttons, key filter.
#include "uiframework/core/window_impl_base.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <vector>

#include "uiframework/control/button.h"
#include "uiframework/control/label.h"
#include "uiframework/layout/horizontal_layout.h"
#include "uiframework/layout/tile_layout.h"
#include "uiframework/layout/vertical_layout.h"
#include "uiframework/tests/ui_string_printer.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

// Checks the window base class on real windows, by sending the messages and click notifications
// that a user's actions would cause and comparing the answers. Tests that need controls either
// build the tree in code and attach it once the window exists, or set the markup before creation,
// which then builds the tree. The fixture destroys its window after each test and drains the
// queue, so that no leftover message reaches the next one.
template <typename Control>
Control* Sized(Control* control, LPCTSTR name, int width, int height) {
  control->SetName(name);
  // A size of 0 leaves that dimension unfixed: the caption is given 0 by 30 and fixes only its
  // height.
  if (width > 0) control->SetFixedWidth(width);
  if (height > 0) control->SetFixedHeight(height);
  return control;
}

class WindowImplBaseTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The window may never have been created, so the handle is checked first. The pump runs while
    // window_ is still alive to receive messages.
    if (IsWindow(window_.GetHWND())) DestroyWindow(window_.GetHWND());
    PumpMessages();
  }

  // A 300x200 window at 100,100 with a caption bar: a label, then a button, 30 pixels high.
  void CreateFramedWindow() {
    // A failed assertion returns from this helper only; the calling test continues.
    ASSERT_NE(window_.CreateAt(100, 100, 300, 200), nullptr);
    auto* root = new CVerticalLayoutUI;
    auto* caption = Sized(new CHorizontalLayoutUI, L"caption", 0, 30);
    // Two children of 150 fill the width of 300, so x below 150 is over the label and x from 150
    // on is over the button.
    caption->Add(Sized(new CLabelUI, L"title", 150, 0));
    caption->Add(Sized(new CButtonUI, L"closebtn", 150, 0));
    root->Add(caption);
    window_.Attach(root);
    window_.pm().SetSizeBox({4, 4, 4, 4});
    // The bottom of 30 matches the caption's height. The right value of 0 still takes in x 100, so
    // it works as a margin from the right edge, not as a coordinate.
    window_.pm().SetCaptionRect({0, 0, 0, 30});
    // Painting once lays out the tree before a test asks what lies under a point.
    window_.Paint();
  }

  LRESULT HitTest(int x, int y) {
    // WM_NCHITTEST carries screen coordinates, so the window's origin is added: 2,2 is sent as
    // 102,102.
    return SendMessageW(window_.GetHWND(), WM_NCHITTEST, 0, MAKELPARAM(100 + x, 100 + y));
  }

  TestWindow window_;
};

TEST_F(WindowImplBaseTest, HitTestFindsBordersAndTheCaption) {
  CreateFramedWindow();
  struct Case {
    int x;
    int y;
    LRESULT expected;
  };
  // With borders of 4 in a window of 300x200, 2 lies inside the left and top borders, and 297 and
  // 197 lie 3 pixels from the right and bottom edges. The points 100,10 and 200,10 are both in the
  // caption strip and differ only in the control beneath them.
  const Case cases[] = {
      {2, 2, HTTOPLEFT},    {150, 2, HTTOP},           {297, 2, HTTOPRIGHT},
      {2, 100, HTLEFT},     {297, 100, HTRIGHT},       {2, 197, HTBOTTOMLEFT},
      {150, 197, HTBOTTOM}, {297, 197, HTBOTTOMRIGHT}, {100, 10, HTCAPTION},  // over the label
      {200, 10, HTCLIENT},                                                    // over the button
      {100, 100, HTCLIENT},                                                   // below the caption
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitTest(c.x, c.y), c.expected) << c.x << "," << c.y;
  }
}

TEST_F(WindowImplBaseTest, MaximisedWindowHasNoSizeBorders) {
  CreateFramedWindow();
  ShowWindow(window_.GetHWND(), SW_MAXIMIZE);
  window_.Paint();
  RECT rc;
  // The origin of a maximised window depends on the monitor, so it is read back. The same offset
  // of 2,2 gives HTTOPLEFT in a normal window.
  GetWindowRect(window_.GetHWND(), &rc);
  EXPECT_EQ(SendMessageW(window_.GetHWND(), WM_NCHITTEST, 0, MAKELPARAM(rc.left + 2, rc.top + 2)),
            HTCAPTION);
}

TEST_F(WindowImplBaseTest, StaticControlsAreThoseOfShowOnlyClassesUpToTheRoot) {
  ASSERT_NE(window_.CreateAt(0, 0, 100, 100), nullptr);
  auto* root = new CVerticalLayoutUI;
  auto* plain_label = new CLabelUI;
  auto* tile = new CTileLayoutUI;
  auto* tiled_label = new CLabelUI;
  auto* button = new CButtonUI;
  root->Add(plain_label);
  root->Add(tile);
  tile->Add(tiled_label);
  root->Add(button);
  window_.Attach(root);
  EXPECT_TRUE(window_.IsInStaticControl(plain_label));
  EXPECT_TRUE(window_.IsInStaticControl(root));
  // The parents count as well as the control: this label is of the same class as plain_label, but
  // the tile layout between it and the root makes the answer false.
  EXPECT_FALSE(window_.IsInStaticControl(tiled_label));
  EXPECT_FALSE(window_.IsInStaticControl(button));
  EXPECT_FALSE(window_.IsInStaticControl(nullptr));
}

TEST_F(WindowImplBaseTest, CloseButtonClickPostsCloseWithCodeOne) {
  CreateFramedWindow();
  CControlUI* close = window_.pm().FindControl(L"closebtn");
  ASSERT_NE(close, nullptr);
  window_.pm().SendNotify(close, L"click");
  MSG msg;
  // The close is posted, so it can be taken from the queue without being dispatched and the window
  // lives on. Removing it also lets the last check below start from an empty queue.
  ASSERT_TRUE(PeekMessageW(&msg, window_.GetHWND(), WM_CLOSE, WM_CLOSE, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 1u);

  // Any other control's click reaches the same handler, which does nothing for it.
  NotifyMessage other;
  other.sType = L"click";
  other.pSender = window_.pm().FindControl(L"title");
  EXPECT_TRUE(window_.LoopDispatch(other));
  EXPECT_FALSE(PeekMessageW(&msg, window_.GetHWND(), WM_CLOSE, WM_CLOSE, PM_REMOVE));
}

// Takes every click itself.
class ClickWindow : public TestWindow {
 public:
  void OnClick(NotifyMessage& msg) override { clicked.push_back(msg.pSender->GetName()); }
  std::vector<CUIString> clicked;
};

TEST(WindowImplBaseClickTest, ClickMapEntryReachesAnOverride) {
  ClickWindow window;
  ASSERT_NE(window.CreateAt(0, 0, 50, 50), nullptr);
  auto* close = Sized(new CButtonUI, L"closebtn", 10, 10);
  window.Attach(close);
  // The notification is delivered before the call returns, so the click is checked without a pump.
  window.pm().SendNotify(close, L"click");
  ASSERT_EQ(window.clicked.size(), 1u);
  EXPECT_EQ(window.clicked[0], CUIString(L"closebtn"));
  MSG msg;
  // The override does not call the base handler, so the WM_CLOSE that closebtn otherwise posts is
  // absent.
  EXPECT_FALSE(PeekMessageW(&msg, window.GetHWND(), WM_CLOSE, WM_CLOSE, PM_REMOVE));
  DestroyWindow(window.GetHWND());
}

TEST_F(WindowImplBaseTest, MaximiseAndRestoreSwapTheFrameButtons) {
  ASSERT_NE(window_.CreateAt(0, 0, 300, 200), nullptr);
  auto* root = new CHorizontalLayoutUI;
  auto* max_button = Sized(new CButtonUI, L"maxbtn", 20, 20);
  auto* restore_button = Sized(new CButtonUI, L"restorebtn", 20, 20);
  // Starts in the state that fits a normal window, with only the maximise button showing, so that
  // each click must change both buttons.
  restore_button->SetVisible(false);
  root->Add(max_button);
  root->Add(restore_button);
  window_.Attach(root);

  // No pump runs between the click and the checks: the window state and both visibilities change
  // within the call.
  window_.pm().SendNotify(max_button, L"click");
  EXPECT_TRUE(IsZoomed(window_.GetHWND()));
  EXPECT_FALSE(max_button->IsVisible());
  EXPECT_TRUE(restore_button->IsVisible());
  window_.pm().SendNotify(restore_button, L"click");
  EXPECT_FALSE(IsZoomed(window_.GetHWND()));
  EXPECT_TRUE(max_button->IsVisible());
  EXPECT_FALSE(restore_button->IsVisible());
}

TEST_F(WindowImplBaseTest, EscapeAndReturnAnswerTheDefaultKeyResponse) {
  ASSERT_NE(window_.CreateAt(0, 0, 100, 100), nullptr);
  struct Case {
    WPARAM key;
    LRESULT expected;
  };
  for (const Case& c : {Case{VK_ESCAPE, TRUE}, Case{VK_RETURN, FALSE}, Case{'A', 0}}) {
    bool handled = false;
    // The result and the flag are separate answers: Escape gives TRUE and yet leaves the message
    // marked as not handled.
    EXPECT_EQ(window_.MessageHandler(WM_KEYDOWN, c.key, 0, handled), c.expected);
    EXPECT_FALSE(handled);
  }
}

TEST_F(WindowImplBaseTest, RoundCornersCutTheWindowRegion) {
  ASSERT_NE(window_.CreateAt(0, 0, 100, 100), nullptr);
  window_.pm().SetRoundCorner(30, 30);
  // The size must really change, here from 100 to 120, for WM_SIZE to be sent. It arrives before
  // SetWindowPos returns, so the region can be read next.
  SetWindowPos(window_.GetHWND(), nullptr, 0, 0, 120, 120, SWP_NOMOVE | SWP_NOZORDER);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn copies into a region that must already exist, and answers ERROR when the window
  // has none. The copy belongs to the test, which deletes it.
  ASSERT_NE(GetWindowRgn(window_.GetHWND(), region), ERROR);
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  EXPECT_TRUE(PtInRegion(region, 60, 60));
  // 119 is the last column of a window 120 wide, and at half height the rounding does not reach
  // it, so a region one pixel too narrow fails here.
  EXPECT_TRUE(PtInRegion(region, 119, 60));
  DeleteObject(region);
}

TEST_F(WindowImplBaseTest, WindowAsLargeAsTheIntRangeKeepsARegionOverItsArea) {
  ASSERT_NE(window_.CreateAt(0, 0, 100, 100), nullptr);
  window_.pm().SetRoundCorner(30, 30);
  // Adding even 1 to a width of INT_MAX overflows an int, and a region computed that way could
  // come out empty. The points below show that it still covers the area with its corner cut.
  SetWindowPos(window_.GetHWND(), nullptr, 0, 0, INT_MAX, INT_MAX, SWP_NOMOVE | SWP_NOZORDER);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(window_.GetHWND(), region), ERROR);
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  EXPECT_TRUE(PtInRegion(region, 60, 60));
  EXPECT_TRUE(PtInRegion(region, INT_MAX - 100, 60));
  DeleteObject(region);
}

TEST_F(WindowImplBaseTest, MinMaxInfoTakesTheScaledLimitsAndTheWorkArea) {
  ASSERT_NE(window_.CreateAt(0, 0, 100, 100), nullptr);
  window_.pm().SetMinInfo(100, 80);
  window_.pm().SetMaxInfo(0, 500);
  // 144 DPI is 1.5 times 96, so the minimum of 100x80 becomes 150x120 and the maximum height of
  // 500 becomes 750. The maximum width of 0 sets no limit, and the width of the work area is
  // expected in its place.
  window_.pm().GetDpiScaler()->SetDPI(144);
  MINMAXINFO info = {};
  SendMessageW(window_.GetHWND(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  MONITORINFO monitor = {};
  // GetMonitorInfoW fails unless the structure's size is filled in first.
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(window_.GetHWND(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  EXPECT_EQ(info.ptMinTrackSize.x, 150);
  EXPECT_EQ(info.ptMinTrackSize.y, 120);
  EXPECT_EQ(info.ptMaxTrackSize.x, monitor.rcWork.right - monitor.rcWork.left);
  EXPECT_EQ(info.ptMaxTrackSize.y, 750);
  EXPECT_EQ(info.ptMaxSize.y, monitor.rcWork.bottom - monitor.rcWork.top);
}

// Builds from its markup and records that the window was initialised.
class MarkupWindow : public TestWindow {
 public:
  void InitWindow() override { initialised = true; }
  bool initialised = false;
};

TEST(WindowImplBaseMarkupTest, HiddenPopupIsBuiltFromMarkupSizedAndRendered) {
  MarkupWindow window;
  window.skin = L"<Window size=\"120,80\"><VerticalLayout bkcolor=\"#FFFF0000\" /></Window>";
  // The skin has to be set by now, because the tree is built while Create runs. For a popup,
  // CW_USEDEFAULT as width and height means zero, so the 120 by 80 below can come only from the
  // markup.
  HWND hwnd = window.Create(nullptr, L"", WS_POPUP, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(window.initialised);
  ASSERT_NE(window.pm().GetRoot(), nullptr);
  EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION, 0);
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 120);
  EXPECT_EQ(client.bottom, 80);
  window.Paint();
  // Reads the middle of the 120x80 area. The markup colour and the pixel both hold alpha, red,
  // green and blue from the high byte down, so they compare directly.
  EXPECT_EQ(OffscreenPixel(window.pm(), 60, 40), 0xFFFF0000u);
  DestroyWindow(hwnd);
}

// Writes "caption|text" to stderr, where the death test looks for its pattern. Each character
// outside ASCII becomes one question mark, so the pattern meets plain bytes only.
void PrintMessageBox(LPCWSTR text, LPCWSTR caption, UINT /*type*/) {
  std::string ascii;
  for (LPCWSTR p : {caption, L"|", text}) {
    for (; *p != L'\0'; ++p) ascii.push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
  }
  std::fprintf(stderr, "%s\n", ascii.c_str());
}

TEST(WindowImplBaseDeathTest, SkinWithoutRootShowsAMessageAndEndsTheProcess) {
  // The threadsafe style runs the test afresh in a child process. The message sink is set inside
  // the statement, so it replaces the box there and leaves this process alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SetMessageBoxSink(&PrintMessageBox);
        MarkupWindow window;
        window.skin = L"<Window size=\"10,10\" />";
        window.Create(nullptr, L"", WS_POPUP, 0, 0, 0, 10, 10);
      },
      ::testing::ExitedWithCode(1), "UIFW\\|Failed to load resource file\\?<Window");
}

TEST(WindowImplBaseLifetimeTest, FinalMessageUnhooksTheWindowFromItsManager) {
  MarkupWindow window;
  ASSERT_NE(window.CreateAt(0, 0, 50, 50), nullptr);
  auto* root = new ProbeControl(L"root");
  window.Attach(root);
  DestroyWindow(window.GetHWND());
  // Drops whatever the destruction itself logged, so that any entry found below comes from the
  // next notification.
  window.notifications.clear();
  // The manager is a member of the window object and outlives the handle, so it can still send;
  // the window must no longer be among its listeners.
  window.pm().SendNotify(root, L"after");
  EXPECT_TRUE(window.notifications.empty());
}

}  // namespace
}  // namespace uifw
