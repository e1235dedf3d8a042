// CDpiScaler: turns 96-DPI markup values into a window's device pixels and back.
#include "uiframework/core/dpi_scaler.h"

#include <shellscalingapi.h>

#include <cstdint>

namespace uifw {

namespace {

// Converts coordinates between 96-DPI units and device pixels by way of a whole percentage, and
// finds a monitor's DPI. SetDPI stores the percentage and GetScale picks the one that counts for
// the awareness mode. Scale and ScaleBack multiply or divide by it, and the rectangle and size
// methods are built on those two. The static methods stand apart: they use no scaler state, and
// the monitor lookup falls back to 96 when a step on its way fails.
constexpr int kBaseDpi = 96;

// Markup coordinates are untrusted: sums and differences saturate instead of overflowing.
LONG Saturate(int64_t value) {
  // LONG has 32 bits on Windows. A right edge of 2147483647 and a left edge of -1 differ by
  // 2147483648, which comes back as 2147483647.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<LONG>(value);
}

typedef LONG(WINAPI* RtlGetVersionFn)(OSVERSIONINFOW* version);
// Called through exactly the shell's own type: a call through any other type is undefined.
using GetDpiForMonitorFn = decltype(&GetDpiForMonitor);

}  // namespace

CDpiScaler::CDpiScaler() : m_nScale(0), m_nScaleFirst(0), m_Awareness(kPerMonitorAware) {
  SetDPI(kBaseDpi);
}

int CDpiScaler::SetDPI(int dpi) {
  // MulDiv rounds to the nearest whole percent: 144 DPI gives 150, and 100 DPI gives 104.
  m_nScale = MulDiv(dpi, 100, kBaseDpi);
  if (m_nScaleFirst == 0) m_nScaleFirst = m_nScale;
  return m_nScale;
}

int CDpiScaler::GetScale() const {
  switch (m_Awareness) {
    case kNotAware:
      return 100;
    case kSystemAware:
      return m_nScaleFirst;
    case kPerMonitorAware:
      break;
  }
  return m_nScale;
}

int CDpiScaler::GetDPI() const {
  if (m_Awareness == kNotAware) return kBaseDpi;
  // Rounding to a whole percent loses at most 0.48 DPI, so this restores the DPI behind the
  // percentage: 100 DPI became 104 percent, and 99.84 rounds back to 100.
  return MulDiv(GetScale(), kBaseDpi, 100);
}

int CDpiScaler::Scale(int value) const {
  if (m_Awareness == kNotAware) return value;
  return MulDiv(value, GetScale(), 100);
}

int CDpiScaler::ScaleBack(int value) const {
  if (m_Awareness == kNotAware) return value;
  return MulDiv(value, 100, GetScale());
}

template <typename ScaleFn>
void CDpiScaler::ScaleRectWith(RECT* rect, ScaleFn scale) const {
  // The size is scaled apart from the position, so equal widths stay equal wherever they lie. At
  // 150 percent, left 1 and right 4 give width 5, left 2 and right 7; scaling both edges would
  // give 2 and 6. The size must be read before the edges are overwritten.
  int width = scale(Saturate(int64_t{rect->right} - rect->left));
  int height = scale(Saturate(int64_t{rect->bottom} - rect->top));
  rect->left = scale(rect->left);
  rect->top = scale(rect->top);
  rect->right = Saturate(int64_t{rect->left} + width);
  rect->bottom = Saturate(int64_t{rect->top} + height);
}

void CDpiScaler::ScaleRect(RECT* rect) const {
  ScaleRectWith(rect, [this](int v) { return Scale(v); });
}

void CDpiScaler::ScaleBackRect(RECT* rect) const {
  ScaleRectWith(rect, [this](int v) { return ScaleBack(v); });
}

void CDpiScaler::ScaleSize(SIZE* size) const {
  size->cx = Scale(size->cx);
  size->cy = Scale(size->cy);
}

void CDpiScaler::ScaleSize(POINT* point) const {
  point->x = Scale(point->x);
  point->y = Scale(point->y);
}

bool CDpiScaler::GetRtlVersion(OSVERSIONINFOW* version) {
  // Looked up once per process; a failed lookup is remembered as null too.
  static const RtlGetVersionFn rtl_get_version = [] {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll == nullptr ? nullptr
                            : reinterpret_cast<RtlGetVersionFn>(
                                  reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
  }();
  if (rtl_get_version == nullptr) return false;
  return rtl_get_version(version) == 0;
}

bool CDpiScaler::IsWindowsVersionOrGreater(DWORD major, DWORD minor) {
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  if (!GetRtlVersion(&version) && !GetVersionExW(&version)) return false;
  // The minor number counts only when the majors are equal: 10.0 passes a test for 6.3 although 0
  // is below 3.
  if (version.dwMajorVersion != major) return version.dwMajorVersion > major;
  return version.dwMinorVersion >= minor;
}

int CDpiScaler::GetMonitorDPI(HMONITOR monitor) {
  if (IsWindowsVersionOrGreater(6, 3)) {
    // The library stays loaded for the process.
    HMODULE shcore = LoadLibraryW(L"Shcore.dll");
    if (shcore == nullptr) return kBaseDpi;
    // Looking the function up at run time keeps the module loadable on systems without this
    // library.
    auto get_dpi = reinterpret_cast<GetDpiForMonitorFn>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    if (get_dpi == nullptr) return kBaseDpi;
    UINT dpi_x = 0;
    UINT dpi_y = 0;
    if (FAILED(get_dpi(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y))) {
      MessageBoxW(nullptr, L"GetDpiForMonitor failed", L"Notification", MB_OK);
      return kBaseDpi;
    }
    return static_cast<int>(dpi_x);
  }
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return kBaseDpi;
  int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

RECT CDpiScaler::ScaledRect(int left, int top, int right, int bottom) const {
  RECT rect = {left, top, right, bottom};
  ScaleRect(&rect);
  return rect;
}

SIZE CDpiScaler::ScaledSize(int cx, int cy) const {
  SIZE size = {cx, cy};
  ScaleSize(&size);
  return size;
}

}  // namespace uifw
