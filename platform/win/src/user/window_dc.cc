// Device contexts of windows, painting, window regions, layered windows and images.
#include <map>
#include <mutex>
#include <set>

#include "user/window_table.h"
#include "win/kernel.h"

namespace win_stand_in {
namespace {

// The DCs that GetDC and BeginPaint handed out, so that only those are released.
std::mutex g_dcs_mutex;
// Allocated once and not freed, so the set is still there while exit handlers run. Callers hold
// g_dcs_mutex while they use it.
std::set<HDC>& WindowDcs() {
  static auto* dcs = new std::set<HDC>;
  return *dcs;
}

// Makes a memory DC that is not tied to a window, and records it so that ReleaseDC will accept it.
// A failed creation is not recorded.
HDC MakeWindowDc() {
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc != nullptr) {
    std::lock_guard<std::mutex> lock(g_dcs_mutex);
    WindowDcs().insert(dc);
  }
  return dc;
}

}  // namespace
}  // namespace win_stand_in

HDC GetDC(HWND handle) {
  // A null handle stands for the screen and gets a DC too; only a handle that names no window
  // fails.
  if (handle != nullptr && !win_stand_in::FindWindowOrFail(handle)) return nullptr;
  return win_stand_in::MakeWindowDc();
}

int ReleaseDC(HWND /*handle*/, HDC dc) {
  {
    std::lock_guard<std::mutex> lock(win_stand_in::g_dcs_mutex);
    // The erase decides who owns the DC: when two threads release the same one, a single call
    // finds it and goes on to delete it. A DC from elsewhere gives 0 and is left alone.
    if (win_stand_in::WindowDcs().erase(dc) == 0) return 0;
  }
  DeleteDC(dc);
  return 1;
}

HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
  auto window = win_stand_in::FindWindowOrFail(handle);
  if (!window || paint == nullptr) return nullptr;
  *paint = {};
  paint->hdc = win_stand_in::MakeWindowDc();
  paint->rcPaint = window->update;
  // The waiting area is handed over and cleared here, not in EndPaint, so whatever is invalidated
  // during painting is kept for the next round. A second BeginPaint straight after gets an empty
  // rcPaint.
  SetRectEmpty(&window->update);
  return paint->hdc;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint) {
  if (paint != nullptr) ReleaseDC(handle, paint->hdc);
  return TRUE;
}

int SetWindowRgn(HWND handle, HRGN region, BOOL /*redraw*/) {
  auto window = win_stand_in::FindWindowOrFail(handle);
  if (!window) return 0;
  // The window owns its region from this call on, so the caller must not delete it. The earlier
  // region is deleted unless the same handle is set again, which would otherwise destroy the one
  // being stored.
  if (window->region != nullptr && window->region != region) DeleteObject(window->region);
  window->region = region;
  return 1;
}

int GetWindowRgn(HWND handle, HRGN region) {
  auto window = win_stand_in::FindWindowOrFail(handle);
  if (!window || window->region == nullptr || region == nullptr) return ERROR;
  // The caller's region receives a copy, and the window keeps its own.
  return CombineRgn(region, window->region, nullptr, RGN_COPY);
}

BOOL UpdateLayeredWindow(HWND handle, HDC /*destination*/, POINT* destination_point, SIZE* size,
                         HDC /*source*/, POINT* /*source_point*/, COLORREF /*key*/,
                         BLENDFUNCTION* /*blend*/, DWORD /*flags*/) {
  auto window = win_stand_in::FindWindowOrFail(handle);
  if (!window) return FALSE;
  if (!(window->ex_style & WS_EX_LAYERED)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Only position and size take effect; the image arguments are ignored. A null pointer keeps that
  // part, so a point of (10, 20) with a null size moves the window without resizing it.
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (destination_point == nullptr) flags |= SWP_NOMOVE;
  if (size == nullptr) flags |= SWP_NOSIZE;
  return SetWindowPos(handle, nullptr, destination_point ? destination_point->x : 0,
                      destination_point ? destination_point->y : 0, size ? size->cx : 0,
                      size ? size->cy : 0, flags);
}

DWORD GetSysColor(int index) {
  // The colours of the default Windows 10 theme.
  switch (index) {
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
      return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT:
      return RGB(0, 120, 215);
    case COLOR_BTNFACE:
      return RGB(240, 240, 240);
    case COLOR_GRAYTEXT:
      return RGB(109, 109, 109);
    default:
      return RGB(0, 0, 0);
  }
}

HBRUSH GetSysColorBrush(int index) {
  static std::mutex mutex;
  static auto* brushes = new std::map<int, HBRUSH>;
  std::lock_guard<std::mutex> lock(mutex);
  // A new index inserts a null entry, which is filled just below. Later calls share that brush, so
  // callers must not delete it; if creation fails, the entry stays null and the next call tries
  // again.
  HBRUSH& brush = (*brushes)[index];
  if (brush == nullptr) brush = CreateSolidBrush(GetSysColor(index));
  return brush;
}

HANDLE LoadImageW(HINSTANCE /*instance*/, LPCWSTR /*name*/, UINT /*type*/, int /*cx*/, int /*cy*/,
                  UINT flags) {
  // No image is loaded in either case; the flag only chooses which error is reported.
  SetLastError((flags & LR_LOADFROMFILE) ? ERROR_NOT_SUPPORTED : ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}
