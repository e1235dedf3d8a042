// Drives control timers as the window would see them: WM_TIMER messages from the thread's queue.
#pragma once

#include <windows.h>

namespace uifw {

// Waits for the next WM_TIMER of `window` to fall due and dispatches it; false when none comes
// within `timeout_ms`.
inline bool DispatchNextTimer(HWND window, DWORD timeout_ms = 2000) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    MSG msg;
    if (PeekMessageW(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
      DispatchMessageW(&msg);
      return true;
    }
    if (GetTickCount64() - start > timeout_ms) return false;
    MsgWaitForMultipleObjectsEx(0, nullptr, 5, QS_TIMER, 0);
  }
}

}  // namespace uifw
