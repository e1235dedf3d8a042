// Tests of CDpiScaler's percent and rounding formulas.
#include "uiframework/core/dpi_scaler.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace uifw {
namespace {

TEST(DpiScalerTest, SetDpiGivesThePercent) {
  struct Case {
    int dpi;
    int scale;
    int dpi_back;
  };
  // The percent is dpi * 100 / 96, so 120 gives 125, and 125 * 96 / 100 leads back to 120.
  const Case cases[] = {{96, 100, 96}, {120, 125, 120}, {144, 150, 144}, {192, 200, 192}};
  for (const Case& c : cases) {
    CDpiScaler scaler;
    EXPECT_EQ(scaler.SetDPI(c.dpi), c.scale);
    EXPECT_EQ(scaler.GetScale(), c.scale);
    EXPECT_EQ(scaler.GetDPI(), c.dpi_back);
  }
}

TEST(DpiScalerTest, ScaleRoundsToNearest) {
  CDpiScaler scaler;
  EXPECT_EQ(scaler.Scale(7), 7);
  scaler.SetDPI(144);
  EXPECT_EQ(scaler.Scale(7), 11);  // 10.5
  // 11 / 1.5 is 7.33, which rounds to the 7 it came from.
  EXPECT_EQ(scaler.ScaleBack(11), 7);
  // Halves round away from zero: -10.5 becomes -11, not -10.
  EXPECT_EQ(scaler.Scale(-7), -11);
  SIZE size = scaler.ScaledSize(10, 20);
  EXPECT_EQ(size.cx, 15);
  EXPECT_EQ(size.cy, 30);
  POINT point = {2, 4};
  scaler.ScaleSize(&point);
  EXPECT_EQ(point.x, 3);
  EXPECT_EQ(point.y, 6);
}

TEST(DpiScalerTest, RectScalesOriginAndSizeSeparately) {
  CDpiScaler scaler;
  scaler.SetDPI(144);
  // Scaling the right edge directly would give 2 * 1.5 = 3, so the 4 expected below tells the two
  // methods apart.
  RECT rc = {1, 1, 2, 2};
  scaler.ScaleRect(&rc);
  // Left 1.5 and width 1.5 each round up: 2 + 2.
  EXPECT_EQ(rc.left, 2);
  EXPECT_EQ(rc.top, 2);
  EXPECT_EQ(rc.right, 4);
  EXPECT_EQ(rc.bottom, 4);
  // The last two arguments are edges, not a size; a width of 2 would put the right edge at 2 + 3 =
  // 5.
  RECT scaled = scaler.ScaledRect(1, 1, 2, 2);
  EXPECT_EQ(scaled.right, 4);
  // Origin and width are both 2 now, and each goes back as 1.33, rounded to 1, so the right edge
  // is 1 + 1.
  scaler.ScaleBackRect(&rc);
  EXPECT_EQ(rc.left, 1);
  EXPECT_EQ(rc.right, 2);
}

TEST(DpiScalerTest, FirstScaleStaysAtTheConstructorsValue) {
  CDpiScaler scaler;
  scaler.SetDPI(144);
  // The percent is taken against 96, not against the preceding 144, which would give 133.
  EXPECT_EQ(scaler.SetDPI(192), 200);
  EXPECT_EQ(scaler.GetScale(), 200);
}

TEST(DpiScalerTest, SystemVersionAndMonitorDpi) {
  OSVERSIONINFOW version = {};
  // The size must be filled in before the call, as the system's version query requires.
  version.dwOSVersionInfoSize = sizeof(version);
  ASSERT_TRUE(CDpiScaler::GetRtlVersion(&version));
  EXPECT_TRUE(CDpiScaler::IsWindowsVersionOrGreater(6, 3));
  EXPECT_TRUE(CDpiScaler::IsWindowsVersionOrGreater(version.dwMajorVersion, 0));
  EXPECT_FALSE(CDpiScaler::IsWindowsVersionOrGreater(version.dwMajorVersion + 1, 0));
  EXPECT_FALSE(
      CDpiScaler::IsWindowsVersionOrGreater(version.dwMajorVersion, version.dwMinorVersion + 1));

  HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  // The environment can name the primary monitor's DPI for this run; when it is unset, 96 is
  // expected.
  const char* configured = std::getenv("SKINSHOT_DPI");
  int expected = configured != nullptr ? std::atoi(configured) : 96;
  EXPECT_EQ(CDpiScaler::GetMonitorDPI(primary), expected);
  // A monitor the shell does not know makes the lookup fail: a message, then 96.
  EXPECT_EQ(CDpiScaler::GetMonitorDPI(nullptr), 96);
}

}  // namespace
}  // namespace uifw
