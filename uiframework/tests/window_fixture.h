// Window test fixtures: a hidden window whose tree the test builds, probes, pixels, a pump.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "uiframework/control/control.h"
#include "uiframework/core/window_impl_base.h"

namespace uifw {

// A control that records every event it receives and answers the control flags it is given.
class ProbeControl : public CControlUI {
 public:
  explicit ProbeControl(LPCTSTR name = L"", UINT flags = 0) : flags_(flags) { SetName(name); }
  ~ProbeControl() override;

  UINT GetControlFlags() const override { return flags_; }
  void DoEvent(ControlEvent& event) override;

  std::vector<ControlEvent> events;
  // Set by the destructor, when given.
  bool* destroyed = nullptr;

 private:
  UINT flags_;
};

// The event types a probe received, in order.
std::vector<int> EventTypes(const ProbeControl& probe);

class TestWindow : public WindowImplBase {
 public:
  LPCTSTR GetWindowClassName() const override { return L"UifwTestWindow"; }
  CUIString GetSkinFile() override { return skin; }
  // Without a skin, binds the paint manager only; the test attaches its own tree.
  LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void Notify(NotifyMessage& msg) override;

  // A hidden popup at (x, y) with that size; null on failure.
  HWND CreateAt(int x, int y, int width, int height, DWORD style = WS_POPUP);
  void Attach(CControlUI* root);
  CPaintManagerUI& pm() { return m_pm; }
  // Invalidates the whole window and sends it WM_PAINT.
  void Paint();

  CUIString skin;
  // "type:sender name" of every notification, in order of delivery.
  std::vector<std::wstring> notifications;
  // Answers the given messages itself before the framework sees them.
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> custom_handler;
};

// Dispatches every message waiting in the thread's queue.
void PumpMessages();
// Dispatches messages, waiting for new ones, until `done` answers true or `timeout_ms` passes.
bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms = 2000);

// A 32-bit top-down DIB selected into a memory DC, to read what was drawn into a DC.
class PixelTarget {
 public:
  PixelTarget(int width, int height, DWORD fill);
  PixelTarget(const PixelTarget&) = delete;
  PixelTarget& operator=(const PixelTarget&) = delete;
  ~PixelTarget();

  // Selects the bitmap into `dc` instead of this target's own DC.
  void SelectInto(HDC dc);
  HDC dc() const { return dc_; }
  DWORD At(int x, int y) const { return bits_[y * width_ + x]; }

 private:
  int width_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  HDC selected_into_ = nullptr;
  HGDIOBJ selected_old_ = nullptr;
  DWORD* bits_ = nullptr;
};

// A pixel of the paint manager's bottom-up off-screen bitmap, in client coordinates.
DWORD OffscreenPixel(CPaintManagerUI& pm, int x, int y);

}  // namespace uifw
