// Tests of SystemParametersInfoW: the non-client metrics record and the sizes it accepts.
#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(SystemParametersTest, NonClientMetricsFillTheRecordOfEitherSize) {
  struct Case {
    UINT size;
    bool accepted;
  };
  const Case cases[] = {
      {sizeof(NONCLIENTMETRICSW), true},
      {sizeof(NONCLIENTMETRICSW) - sizeof(int), true},
      {sizeof(NONCLIENTMETRICSW) + 4, false},
      {0, false},
  };
  for (const Case& c : cases) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = c.size;
    // 77 is a marker: if the call wrote past the shorter size, the last check of the loop would
    // find it gone.
    metrics.iPaddedBorderWidth = 77;
    EXPECT_EQ(c.accepted,
              SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, c.size, &metrics, 0) != FALSE)
        << c.size;
    if (!c.accepted) {
      // Read straight after the failing call, before another call can replace the thread's last
      // error.
      EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
      continue;
    }
    EXPECT_EQ(c.size, metrics.cbSize);
    EXPECT_EQ(17, metrics.iScrollWidth);
    EXPECT_EQ(22, metrics.iCaptionHeight);
    // A negative height gives the height of the characters in pixels, without the cell's internal
    // leading.
    EXPECT_EQ(-12, metrics.lfMenuFont.lfHeight);
    EXPECT_EQ(FW_NORMAL, metrics.lfStatusFont.lfWeight);
    // The shorter record ends before the padded border.
    EXPECT_EQ(c.size == sizeof(NONCLIENTMETRICSW) ? 4 : 77, metrics.iPaddedBorderWidth);
  }
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  // The record and its size are valid here, so the refusal rests on the action code alone.
  EXPECT_FALSE(SystemParametersInfoW(0x0030, sizeof(metrics), &metrics, 0));
}

}  // namespace
