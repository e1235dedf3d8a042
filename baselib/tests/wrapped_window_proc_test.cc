// Tests of the window-procedure exception guard.
#include "base/win/wrapped_window_proc.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace cr_base {
namespace win {
namespace {

// Runs a procedure that throws on WM_USER and returns 42 otherwise through WrappedWindowProc,
// under each kind of filter. The filter is state shared by the calls, so the order of the steps
// matters.
LRESULT CALLBACK ThrowingProc(HWND, UINT message, WPARAM, LPARAM) {
  if (message == WM_USER) throw std::runtime_error("window procedure failed");
  return 42;
}

int HandleEverything(const std::exception_ptr&) { return kExceptionExecuteHandler; }
int HandleNothing(const std::exception_ptr&) { return kExceptionContinueSearch; }

TEST(WrappedWindowProcTest, FilterDecidesWhetherTheExceptionEndsInTheProcedure) {
  WNDPROC wrapped = WrappedWindowProc<ThrowingProc>;
  EXPECT_EQ(42, wrapped(nullptr, WM_NULL, 0, 0));

  // Without a filter the exception continues to the next handler.
  EXPECT_THROW(wrapped(nullptr, WM_USER, 0, 0), std::runtime_error);

  EXPECT_EQ(nullptr, SetWinProcExceptionFilter(&HandleEverything));
  // The 0 comes from the guard, since the procedure itself gives 42 or throws.
  EXPECT_EQ(0, wrapped(nullptr, WM_USER, 0, 0));

  // Each exchange returns the filter set before it; the last one puts back null, so this test
  // leaves no filter behind.
  EXPECT_EQ(&HandleEverything, SetWinProcExceptionFilter(&HandleNothing));
  EXPECT_THROW(wrapped(nullptr, WM_USER, 0, 0), std::runtime_error);
  EXPECT_EQ(&HandleNothing, SetWinProcExceptionFilter(nullptr));
}

}  // namespace
}  // namespace win
}  // namespace cr_base
