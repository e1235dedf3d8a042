// WrappedWindowProc: runs a window procedure under the process-wide window-procedure exception
// filter.
#pragma once

#include <windows.h>

#include <exception>

namespace cr_base {
namespace win {

// A filter's answers.
constexpr int kExceptionContinueSearch = 0;
constexpr int kExceptionExecuteHandler = 1;

// Told of an exception leaving a wrapped window procedure; kExceptionExecuteHandler ends it
// there (the message result is 0), kExceptionContinueSearch lets it go on to the next handler.
typedef int (*WinProcExceptionFilter)(const std::exception_ptr& exception);

// Installs the process-wide filter and returns the previous one.
WinProcExceptionFilter SetWinProcExceptionFilter(WinProcExceptionFilter filter);

// The installed filter's answer, or kExceptionContinueSearch when none is installed.
int CallExceptionFilter(const std::exception_ptr& exception);

template <WNDPROC proc>
LRESULT CALLBACK WrappedWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  try {
    return proc(hwnd, message, wparam, lparam);
  } catch (...) {
    if (CallExceptionFilter(std::current_exception()) == kExceptionExecuteHandler) return 0;
    throw;
  }
}

}  // namespace win
}  // namespace cr_base
