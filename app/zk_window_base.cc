// ZkWindowBase: per-monitor DPI, the shadow image for the DPI, and the maximised window limits.
#include "app/zk_window_base.h"

#include <algorithm>

#include "base/strings/stringprintf.h"
#include "uiextension/views/skiacontrol/skia_layer_util.h"
#include "uiframework/control/control.h"
#include "uiframework/core/dpi_scaler.h"

namespace app {
namespace {

// The position Windows gives a minimised window.
constexpr LONG kMinimizedPosition = -32000;

// Limits from above only: 288 becomes 192, while 144 stays 144.
int CapDpi(int dpi) { return std::min(dpi, ZkWindowBase::kMaxDpi); }

}  // namespace

ZkWindowBase::~ZkWindowBase() = default;

// An empty default, so that subclasses override it only when they need to. It runs last in the DPI
// message, once the window is resized and the shadow updated; InitWindow does not call it.
void ZkWindowBase::OnDpiChanged(int /*dpi*/) {}

RECT ZkWindowBase::GetWindowRect() const {
  RECT rect = {0, 0, 0, 0};
  ::GetWindowRect(m_hWnd, &rect);
  return rect;
}

bool ZkWindowBase::IsVisible() const { return IsWindowVisible(m_hWnd) == 1; }

std::wstring ZkWindowBase::ScaledShadowImageName(const std::wstring& image, int scale) {
  if (scale == 100) return image;
  const std::wstring insert = cr_base::StringPrintf(L"@%d.", scale);
  std::wstring scaled;
  for (wchar_t c : image) {
    if (c == L'.') {
      scaled += insert;
    } else {
      scaled += c;
    }
  }
  return scaled;
}

// Keeps the shadow's unscaled values. This must run before UpdateShadowImage overwrites them on
// the live shadow, or scaling would compound: a size of 10 at 150 percent would go to 15 and then
// grow again from 15. Without a visible shadow shadow_info_ stays null, which turns
// UpdateShadowImage into a no-op.
void ZkWindowBase::CaptureShadowInfo() {
  uifw::CShadowUI* shadow = m_pm.GetShadow();
  if (shadow == nullptr || !shadow->IsShowShadow()) return;
  auto info = std::make_unique<ShadowImageInfo>();
  info->size = shadow->GetSize();
  info->corner = shadow->GetShadowCorner();
  info->rect = shadow->GetShadowRect();
  info->image = shadow->GetImage().GetData();
  shadow_info_ = std::move(info);
}

void ZkWindowBase::InitWindow() {
  CaptureShadowInfo();
  HWND parent = GetParent(m_hWnd);
  HMONITOR monitor = nullptr;
  // A window with a parent takes the DPI of the parent's monitor, wherever its own rectangle lies
  // at this point.
  if (parent != nullptr) {
    monitor = MonitorFromWindow(parent, MONITOR_DEFAULTTONEAREST);
  } else {
    const RECT window = GetWindowRect();
    monitor = MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST);
  }
  // The DPI is set before the shadow update, which reads its scale from the same paint manager.
  m_pm.SetDpi(CapDpi(uifw::CDpiScaler::GetMonitorDPI(monitor)));
  UpdateShadowImage();
}

void ZkWindowBase::UpdateShadowImage() {
  uifw::CShadowUI* shadow = m_pm.GetShadow();
  if (!shadow_info_ || shadow == nullptr) return;
  const uifw::CDpiScaler* scaler = m_pm.GetDpiScaler();
  const int size = scaler->Scale(shadow_info_->size);
  const RECT& c = shadow_info_->corner;
  const RECT corner = scaler->ScaledRect(c.left, c.top, c.right, c.bottom);
  const RECT& r = shadow_info_->rect;
  const RECT shadow_rect = scaler->ScaledRect(r.left, r.top, r.right, r.bottom);
  const std::wstring image = ScaledShadowImageName(shadow_info_->image, scaler->GetScale());
  // Checked before the shadow is touched: when there is no image for this scale, the shadow keeps
  // its previous image and measures together.
  if (m_pm.GetOrAddImage(image.c_str()) == nullptr) return;
  // The shadow is disabled while its values change one by one, so that it is not shown with a mix
  // of old and new ones.
  shadow->DisableShadow(true);
  shadow->SetSize(size);
  shadow->SetImage(image.c_str());
  shadow->SetShadowCorner(corner);
  shadow->SetShadowRect(shadow_rect);
  shadow->DisableShadow(false);
  // Posted, not sent, so it is handled after the current message instead of re-entering the window
  // procedure here.
  PostMessageW(m_hWnd, WM_SIZE, 0, 0);
}

LRESULT ZkWindowBase::OnDpiChangedMessage(WPARAM wParam, LPARAM lParam) {
  const int dpi = CapDpi(HIWORD(wParam));
  // The new DPI comes first because the asset reset, the shadow update and the OnDpiChanged hook
  // below all depend on it.
  m_pm.GetDpiScaler()->SetDPI(dpi);
  uifw::CControlUI* root = m_pm.GetRoot();
  if (root != nullptr) m_pm.ResetDpiAssets();
  if (const auto* suggested = reinterpret_cast<const RECT*>(lParam)) {
    SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  UpdateShadowImage();
  if (root != nullptr) root->NeedUpdate();
  OnDpiChanged(dpi);
  return 0;
}

void ZkWindowBase::FillMinMaxInfo(MINMAXINFO* info) {
  if (info == nullptr) return;
  // Uses up the flag set by a display change: this one query leaves the caller's structure as it
  // came, and the next is answered again.
  if (skip_minmax_once_) {
    skip_minmax_once_ = false;
    return;
  }
  // A window on no monitor yields null here instead of a nearest match, and the check below then
  // returns with the structure unchanged.
  HMONITOR monitor = MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONULL);
  MONITORINFO monitor_info = {};
  monitor_info.cbSize = sizeof(monitor_info);
  GetMonitorInfoW(monitor, &monitor_info);
  const RECT window = GetWindowRect();
  RECT overlap;
  if (monitor == nullptr || !IntersectRect(&overlap, &window, &monitor_info.rcMonitor)) return;

  RECT work = monitor_info.rcWork;
  if ((monitor_info.dwFlags & MONITORINFOF_PRIMARY) == 0) {
    OffsetRect(&work, -work.left, -work.top);
  }
  const int dpi =
      CapDpi(window.left == kMinimizedPosition ? m_pm.GetDpiScaler()->GetDPI()
                                               : uifw::CDpiScaler::GetMonitorDPI(monitor));
  const LONG work_width = work.right - work.left;
  const LONG work_height = work.bottom - work.top;
  info->ptMaxPosition = {work.left, work.top};
  info->ptMaxSize = {work_width, work_height};

  // A local scaler, so that computing limits for the monitor's DPI does not alter the DPI the
  // window itself uses.
  uifw::CDpiScaler target;
  target.SetDPI(dpi);
  const SIZE max_size = m_pm.GetMaxInfo();
  const SIZE min_size = m_pm.GetMinInfo();
  POINT max_point = {max_size.cx, max_size.cy};
  POINT min_point = {min_size.cx, min_size.cy};
  uiext::DpiScalePoint(&m_pm, &max_point);
  uiext::DpiScalePoint(&m_pm, &min_point);
  target.ScaleSize(&max_point);
  target.ScaleSize(&min_point);
  // A maximum of 0 means that the markup sets none, and each axis falls back on its own: a maximum
  // of 800 by 0 limits the width and lets the height reach the work area's. A minimum of 0 is
  // passed on unchanged.
  info->ptMaxTrackSize = {max_point.x != 0 ? max_point.x : work_width,
                          max_point.y != 0 ? max_point.y : work_height};
  info->ptMinTrackSize = min_point;
}

LRESULT ZkWindowBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_DPICHANGED:
      return OnDpiChangedMessage(wParam, lParam);
    case WM_DISPLAYCHANGE:
      // A hidden window does not arm the flag, so its next size query is answered normally.
      if (IsVisible()) skip_minmax_once_ = true;
      return 0;
    case WM_GETMINMAXINFO:
      FillMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    default:
      return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
  }
}

}  // namespace app
