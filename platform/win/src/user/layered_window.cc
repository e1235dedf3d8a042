// Layered-window attributes: accepted for layered windows; nothing is composited on screen.
#include "user/window_table.h"
#include "win/kernel.h"

BOOL SetLayeredWindowAttributes(HWND handle, COLORREF /*key*/, BYTE /*alpha*/, DWORD flags) {
  auto window = win_stand_in::FindWindowOrFail(handle);
  if (!window) return FALSE;
  if (!(window->ex_style & WS_EX_LAYERED) || (flags & ~(LWA_COLORKEY | LWA_ALPHA)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
