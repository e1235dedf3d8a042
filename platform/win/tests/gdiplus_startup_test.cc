/*
 * Starts GDI+ twice at once and expects two different non-zero tokens, then checks the status
 * codes for missing or unsupported arguments and runs a session whose background thread is
 * suppressed.
 */
#include <gdiplus.h>
#include <gtest/gtest.h>

namespace {

using namespace Gdiplus;

TEST(GdiplusStartupTest, HandsOutDistinctTokens) {
  GdiplusStartupInput input;
  EXPECT_EQ(input.GdiplusVersion, 1u);
  ULONG_PTR first = 0, second = 0;
  ASSERT_EQ(GdiplusStartup(&first, &input, nullptr), Ok);
  ASSERT_EQ(GdiplusStartup(&second, &input, nullptr), Ok);
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  GdiplusShutdown(second);
  GdiplusShutdown(first);
}

TEST(GdiplusStartupTest, RefusesBadArguments) {
  GdiplusStartupInput input;
  ULONG_PTR token = 0;
  EXPECT_EQ(GdiplusStartup(nullptr, &input, nullptr), InvalidParameter);
  EXPECT_EQ(GdiplusStartup(&token, nullptr, nullptr), InvalidParameter);
  // Reusing the input after raising its version leaves the version as the one thing wrong with
  // this call.
  input.GdiplusVersion = 3;
  EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
  GdiplusStartupInput no_thread(nullptr, TRUE);
  EXPECT_EQ(GdiplusStartup(&token, &no_thread, nullptr), InvalidParameter);
  // Suppressing the background thread requires an output, because the two notification functions
  // come back in it.
  GdiplusStartupOutput output = {};
  ASSERT_EQ(GdiplusStartup(&token, &no_thread, &output), Ok);
  ASSERT_NE(output.NotificationHook, nullptr);
  ULONG_PTR hook = 0;
  EXPECT_EQ(output.NotificationHook(&hook), Ok);
  output.NotificationUnhook(hook);
  GdiplusShutdown(token);
}

}  // namespace
