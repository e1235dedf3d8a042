// The process-wide window-procedure exception filter.
#include "base/win/wrapped_window_proc.h"

#include <atomic>

namespace cr_base {
namespace win {

namespace {
// Holds one exception filter for the whole process in an atomic pointer, so one thread can swap it
// while another reads it.
std::atomic<WinProcExceptionFilter> g_exception_filter{nullptr};
}  // namespace

// Returns the previous filter, so a caller can put it back; nullptr clears the filter.
WinProcExceptionFilter SetWinProcExceptionFilter(WinProcExceptionFilter filter) {
  return g_exception_filter.exchange(filter);
}

int CallExceptionFilter(const std::exception_ptr& exception) {
  WinProcExceptionFilter filter = g_exception_filter.load();
  return filter ? filter(exception) : kExceptionContinueSearch;
}

}  // namespace win
}  // namespace cr_base
