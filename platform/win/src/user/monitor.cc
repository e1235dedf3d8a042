// The primary monitor: lookup by window, rectangle and point, its record and its DPI.
#include <shellscalingapi.h>

#include <cwchar>

#include "user/screen.h"
#include "user/window_table.h"
#include "win/com.h"

namespace win_stand_in {
namespace {

// The monitor's top-left corner is the origin, and right and bottom lie just outside it, as
// PtInRect and IntersectRect expect.
RECT ScreenRect() {
  Screen screen = PrimaryScreen();
  return {0, 0, screen.width, screen.height};
}

HMONITOR Choose(bool on_screen, DWORD flags) {
  // With a single monitor, "nearest" and "primary" are the same answer. Null comes back only for
  // something off screen when neither default was requested.
  if (on_screen || flags == MONITOR_DEFAULTTOPRIMARY || flags == MONITOR_DEFAULTTONEAREST) {
    return PrimaryMonitor();
  }
  return nullptr;
}

// An empty rectangle counts as its top-left point.
bool Touches(const RECT& rect) {
  RECT screen = ScreenRect();
  RECT overlap;
  // IntersectRect would reject an empty rectangle, so a zero-sized window at (100, 100) is tested
  // as a point and counts as on screen. On a 1920 wide screen, one at (1920, 0) does not.
  if (IsRectEmpty(&rect)) return PtInRect(&screen, {rect.left, rect.top});
  return IntersectRect(&overlap, &rect, &screen);
}

}  // namespace
}  // namespace win_stand_in

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
  // A null rectangle is treated as off screen, so the flags alone decide.
  return win_stand_in::Choose(rect != nullptr && win_stand_in::Touches(*rect), flags);
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  RECT screen = win_stand_in::ScreenRect();
  return win_stand_in::Choose(PtInRect(&screen, point), flags);
}

HMONITOR MonitorFromWindow(HWND handle, DWORD flags) {
  auto window = win_stand_in::WindowTable::Get().Find(handle);
  // An unknown handle is treated like an off-screen window and still gets the primary monitor
  // under either default flag.
  return win_stand_in::Choose(
      window && win_stand_in::Touches(win_stand_in::WindowRectOnScreen(*window)), flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info) {
  // The caller must set cbSize beforehand; it tells which of the two structures the pointer refers
  // to.
  if (monitor != win_stand_in::PrimaryMonitor() || info == nullptr ||
      (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW))) {
    return FALSE;
  }
  // The work area is the whole monitor: there is no task bar.
  info->rcMonitor = win_stand_in::ScreenRect();
  info->rcWork = info->rcMonitor;
  info->dwFlags = MONITORINFOF_PRIMARY;
  // The plain MONITORINFO ends before szDevice, so the name may be written only for the larger
  // structure.
  if (info->cbSize == sizeof(MONITORINFOEXW)) {
    std::wcscpy(reinterpret_cast<LPMONITORINFOEXW>(info)->szDevice, L"\\\\.\\DISPLAY1");
  }
  return TRUE;
}

HRESULT GetDpiForMonitor(HMONITOR monitor, MONITOR_DPI_TYPE type, UINT* dpi_x, UINT* dpi_y) {
  // The type is only checked for range; each accepted type gets the same DPI on both axes.
  if (monitor != win_stand_in::PrimaryMonitor() || dpi_x == nullptr || dpi_y == nullptr ||
      type < MDT_EFFECTIVE_DPI || type > MDT_RAW_DPI) {
    return E_INVALIDARG;
  }
  *dpi_x = *dpi_y = win_stand_in::PrimaryScreen().dpi;
  return S_OK;
}
