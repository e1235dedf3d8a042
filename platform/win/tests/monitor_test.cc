/*
 * Checks the monitor functions against a single primary screen whose size and DPI can be set
 * through environment variables. The values take effect on the next call, so one test can go
 * through several screens in one process. The lookups by point, rectangle and window then use that
 * size, and the same DPI is reached by a direct call, by a function looked up by name and through
 * the frame metrics.
 */
#include <gtest/gtest.h>
#include <shellscalingapi.h>
#include <stdlib.h>
#include <windows.h>

#include <string>

#include "window_test_util.h"

namespace {

// Sets SKINSHOT_SCREEN and SKINSHOT_DPI for one test and clears them after.
class MonitorTest : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("SKINSHOT_SCREEN");
    unsetenv("SKINSHOT_DPI");
  }

  // A null leaves the variable as it is and does not clear it.
  static void Set(const char* screen, const char* dpi) {
    if (screen) setenv("SKINSHOT_SCREEN", screen, 1);
    if (dpi) setenv("SKINSHOT_DPI", dpi, 1);
  }

  // The size field must be set or the call fails. The origin is on the screen at every size, so
  // the lookup needs no fallback.
  static MONITORINFO Info() {
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    EXPECT_TRUE(GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTONULL), &info));
    return info;
  }

  // Expects the same DPI on both axes, so one number is enough for the callers.
  static UINT Dpi() {
    UINT x = 0, y = 0;
    EXPECT_EQ(GetDpiForMonitor(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY),
                               MDT_EFFECTIVE_DPI, &x, &y),
              S_OK);
    EXPECT_EQ(x, y);
    return x;
  }
};

TEST_F(MonitorTest, EnvironmentOverridesSizeAndDpi) {
  struct Case {
    const char* screen;
    const char* dpi;
    LONG width, height;
    UINT expected_dpi;
  } cases[] = {
      {nullptr, nullptr, 1920, 1080, 96},
      {"2560x1440", "144", 2560, 1440, 144},
      {"800X600", "192", 800, 600, 192},
      {"800x", "abc", 1920, 1080, 96},     // Unreadable values are ignored.
      {"0x600", "10000", 1920, 1080, 96},  // So are values out of range.
      {"1024x768junk", "120dpi", 1920, 1080, 96},
  };
  for (const Case& c : cases) {
    // Clears what the previous row set; otherwise a row with null would inherit the old values.
    TearDown();
    Set(c.screen, c.dpi);
    MONITORINFO info = Info();
    EXPECT_EQ(info.rcMonitor.right, c.width) << (c.screen ? c.screen : "default");
    EXPECT_EQ(info.rcMonitor.bottom, c.height);
    // The work area is the full screen, with nothing taken off for a taskbar.
    EXPECT_TRUE(EqualRect(&info.rcWork, &info.rcMonitor));
    EXPECT_EQ(info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
    EXPECT_EQ(Dpi(), c.expected_dpi);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.width);
  }
}

TEST_F(MonitorTest, LookupsFallBackByFlags) {
  Set("1000x500", nullptr);
  // The right and bottom edges are outside: at 1000x500 the last point is (999, 499), and x 1000
  // already misses.
  HMONITOR primary = MonitorFromPoint({999, 499}, MONITOR_DEFAULTTONULL);
  ASSERT_NE(primary, nullptr);
  EXPECT_EQ(MonitorFromPoint({1000, 0}, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromPoint({1000, 0}, MONITOR_DEFAULTTONEAREST), primary);
  EXPECT_EQ(MonitorFromPoint({-5, -5}, MONITOR_DEFAULTTOPRIMARY), primary);
  RECT off = {2000, 0, 2100, 100};
  EXPECT_EQ(MonitorFromRect(&off, MONITOR_DEFAULTTONULL), nullptr);
  // Columns 990 to 999 lie on the screen, and this partial overlap is enough.
  RECT overlapping = {990, 0, 2100, 100};
  EXPECT_EQ(MonitorFromRect(&overlapping, MONITOR_DEFAULTTONULL), primary);

  Recorder recorder;
  // The renderer's popup: default position and size, an empty rectangle at the origin.
  HWND popup =
      recorder.Create(WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  EXPECT_EQ(MonitorFromWindow(popup, MONITOR_DEFAULTTONULL), primary);
  ShowWindow(popup, SW_MINIMIZE);
  // A minimized window counts as off the screen, so only a fallback flag finds a monitor for it.
  EXPECT_EQ(MonitorFromWindow(popup, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromWindow(popup, MONITOR_DEFAULTTONEAREST), primary);
  DestroyWindow(popup);

  MONITORINFOEXW extended = {};
  // The longer structure starts with a MONITORINFO, and its larger size asks for the device name
  // as well.
  extended.cbSize = sizeof(extended);
  EXPECT_TRUE(GetMonitorInfoW(primary, reinterpret_cast<LPMONITORINFO>(&extended)));
  EXPECT_STREQ(extended.szDevice, L"\\\\.\\DISPLAY1");
  MONITORINFO bad = {};
  EXPECT_FALSE(GetMonitorInfoW(primary, &bad));  // cbSize not filled in.
  UINT x, y;
  EXPECT_EQ(GetDpiForMonitor(nullptr, MDT_EFFECTIVE_DPI, &x, &y), E_INVALIDARG);
}

TEST_F(MonitorTest, DpiIsFoundByNameInShcore) {
  Set(nullptr, "144");
  using Function = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
  HMODULE shcore = LoadLibraryW(L"Shcore.dll");
  ASSERT_NE(shcore, nullptr);
  auto function = reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
  ASSERT_NE(function, nullptr);
  UINT x = 0, y = 0;
  EXPECT_EQ(function(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), MDT_EFFECTIVE_DPI, &x, &y),
            S_OK);
  EXPECT_EQ(x, 144u);
  // Frame metrics follow the DPI as on Windows.
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), MulDiv(23, 144, 96));
}

}  // namespace
