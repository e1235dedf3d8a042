// A hidden framework window for tests of the canvases over a window's off-screen pixels.
#pragma once

#include <windows.h>

#include <functional>

#include "uiframework/control/control.h"
#include "uiframework/core/window_impl_base.h"

namespace uiext {

class SkiaTestWindow : public uifw::WindowImplBase {
 public:
  LPCTSTR GetWindowClassName() const override { return L"UiextSkiaTestWindow"; }
  uifw::CUIString GetSkinFile() override { return L""; }
  // Binds the paint manager only; the test attaches its own tree.
  LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&) override {
    m_pm.Init(m_hWnd);
    return 0;
  }

  // A hidden popup of that client size with root attached; false on failure.
  bool Open(int width, int height, uifw::CControlUI* root) {
    if (Create(nullptr, L"skia test", WS_POPUP, 0, 0, 0, width, height) == nullptr) return false;
    return m_pm.AttachDialog(root);
  }
  // Invalidates the whole window and paints it into its off-screen bitmap.
  void Paint() {
    InvalidateRect(m_hWnd, nullptr, FALSE);
    SendMessageW(m_hWnd, WM_PAINT, 0, 0);
  }
  void Close() { DestroyWindow(m_hWnd); }
  uifw::CPaintManagerUI& pm() { return m_pm; }

  // A pixel of the bottom-up off-screen bitmap, in client coordinates, as 0xAARRGGBB.
  DWORD OffscreenPixel(int x, int y) {
    BITMAP info = {};
    GetObjectW(m_pm.GetOffscreenBitmap(), sizeof(info), &info);
    const auto* bits = reinterpret_cast<const DWORD*>(m_pm.GetOffscreenBits());
    return bits[(info.bmHeight - 1 - y) * info.bmWidth + x];
  }
};

// Dispatches the thread's messages until done answers true; false after timeout_ms.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms = 2000) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeout_ms) return false;
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&msg);
    } else {
      MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, 0);
    }
  }
  return true;
}

}  // namespace uiext
