// The window base: shadow image names per scale, the DPI message and the maximised limits.
#include "app/zk_window_base.h"

#include <gtest/gtest.h>

#include "app/main_window.h"

namespace app {
namespace {

// Exercises the window base by calling its pure naming function directly and by sending window
// messages to a real window. A small fixture builds the window from a line of markup. Each message
// is sent synchronously, and its outcome is read back from the paint manager, the window rectangle
// or the structure passed through lParam. No message loop runs, so results must be in place when
// SendMessage returns.
TEST(ZkWindowBaseTest, ShadowImageNameCarriesTheScale) {
  struct Case {
    const wchar_t* image;
    int scale;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"TaskSkin\\bk\\bgshadw.png", 100, L"TaskSkin\\bk\\bgshadw.png"},
      {L"TaskSkin\\bk\\bgshadw.png", 150, L"TaskSkin\\bk\\bgshadw@150.png"},
      {L"a.b.png", 200, L"a@200.b@200.png"},
      {L"noextension", 125, L"noextension"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZkWindowBase::ScaledShadowImageName(c.image, c.scale), c.expected) << c.image;
  }
}

// A window built from markup, created hidden as the renderer creates it.
class BuiltWindow {
 public:
  // The markup has to be set before Create, since the tests expect the control tree to exist as
  // soon as creation returns.
  explicit BuiltWindow(const wchar_t* markup) {
    window_.set_skin_markup(markup);
    window_.Create(nullptr, L"test", WS_POPUP, 0);
  }
  MainWindow& window() { return window_; }

 private:
  MainWindow window_;
};

TEST(ZkWindowBaseTest, DpiMessageTakesTheNewDpiCappedAt192) {
  BuiltWindow built(L"<Window size=\"100,50\"><VerticalLayout/></Window>");
  MainWindow& window = built.window();
  ASSERT_NE(window.GetPaintManager().GetRoot(), nullptr);
  RECT suggested = {0, 0, 300, 150};
  // 288 is above the cap, so the scaler ends at 192, while the suggested rectangle is applied
  // unscaled and the window becomes 300 wide.
  window.SendMessage(WM_DPICHANGED, MAKEWPARAM(288, 288), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(window.GetPaintManager().GetDpiScaler()->GetDPI(), 192);
  const RECT rect = window.GetWindowRect();
  EXPECT_EQ(rect.right - rect.left, 300);
  // A lower DPI is taken as it is after a capped one: 144 / 96 gives 150 percent.
  window.SendMessage(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(window.GetPaintManager().GetDpiScaler()->GetScale(), 150);
}

TEST(ZkWindowBaseTest, MaximisedLimitsComeFromTheWorkArea) {
  BuiltWindow built(L"<Window size=\"100,50\" mininfo=\"40,30\"><VerticalLayout/></Window>");
  MainWindow& window = built.window();
  MINMAXINFO info = {};
  window.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(window.GetHWND(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  EXPECT_EQ(info.ptMaxSize.x, monitor.rcWork.right - monitor.rcWork.left);
  EXPECT_EQ(info.ptMaxSize.y, monitor.rcWork.bottom - monitor.rcWork.top);
  // No maximum size in the markup: the work area.
  EXPECT_EQ(info.ptMaxTrackSize.x, info.ptMaxSize.x);
  EXPECT_EQ(info.ptMinTrackSize.x, 40);
  EXPECT_EQ(info.ptMinTrackSize.y, 30);
}

TEST(ZkWindowBaseTest, DisplayChangeWhileVisibleSkipsOneMinMaxAnswer) {
  BuiltWindow built(L"<Window size=\"100,50\"><VerticalLayout/></Window>");
  MainWindow& window = built.window();
  // The handler arms the skip only for a visible window, so the window must be shown before the
  // display change.
  window.ShowWindow(true, false);
  ASSERT_TRUE(window.IsVisible());
  window.SendMessage(WM_DISPLAYCHANGE, 32, 0);
  // Zeroed beforehand, so a size still at 0 proves that the handler returned without filling it
  // in.
  MINMAXINFO untouched = {};
  window.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&untouched));
  EXPECT_EQ(untouched.ptMaxSize.x, 0);
  MINMAXINFO answered = {};
  window.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&answered));
  EXPECT_GT(answered.ptMaxSize.x, 0);
}

TEST(ZkWindowBaseTest, WindowWithoutRootStaysQuiet) {
  BuiltWindow built(L"<Window size=\"100,50\"/>");
  EXPECT_NE(built.window().GetHWND(), nullptr);
  EXPECT_EQ(built.window().GetPaintManager().GetRoot(), nullptr);
}

}  // namespace
}  // namespace app
