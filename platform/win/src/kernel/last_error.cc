// The calling thread's last error code.
#include "win/kernel.h"

namespace {
thread_local DWORD g_last_error = ERROR_SUCCESS;
}  // namespace

DWORD GetLastError() { return g_last_error; }

void SetLastError(DWORD error) { g_last_error = error; }
