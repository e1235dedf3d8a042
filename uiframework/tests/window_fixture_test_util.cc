// The hidden test window, probe controls and message pumping shared by the window tests.
#include <gtest/gtest.h>

#include <algorithm>

#include "uiframework/tests/window_fixture.h"

namespace uifw {

// Drives a real window from tests and logs what reaches it. Creating the window binds the paint
// manager, after which a test attaches its control tree; events and notifications then collect in
// vectors that the test reads afterwards. Painting is sent straight to the window, so its result
// can be read back at once, while posted messages move only when one of the pumps runs.
ProbeControl::~ProbeControl() {
  if (destroyed != nullptr) *destroyed = true;
}

void ProbeControl::DoEvent(ControlEvent& event) {
  events.push_back(event);
  CControlUI::DoEvent(event);
}

std::vector<int> EventTypes(const ProbeControl& probe) {
  std::vector<int> types;
  for (const ControlEvent& event : probe.events) types.push_back(event.Type);
  return types;
}

LRESULT TestWindow::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  if (!skin.IsEmpty()) return WindowImplBase::OnCreate(uMsg, wParam, lParam, bHandled);
  m_pm.Init(m_hWnd);
  m_pm.AddPreMessageFilter(this);
  return 0;
}

LRESULT TestWindow::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  LRESULT result = 0;
  // With no handler set, the test short-circuits to FALSE and the zero result carries no meaning.
  bHandled = custom_handler && custom_handler(uMsg, wParam, lParam, &result);
  return result;
}

void TestWindow::Notify(NotifyMessage& msg) {
  std::wstring sender = msg.pSender != nullptr ? msg.pSender->GetName().GetData() : L"(null)";
  // Logged before the base class acts on it, so the entry is there whatever the handling does. A
  // click on closebtn becomes "click:closebtn".
  notifications.push_back(std::wstring(msg.sType.GetData()) + L":" + sender);
  WindowImplBase::Notify(msg);
}

HWND TestWindow::CreateAt(int x, int y, int width, int height, DWORD style) {
  return Create(nullptr, L"test", style, 0, x, y, width, height);
}

void TestWindow::Attach(CControlUI* root) {
  m_pm.AttachDialog(root);
  m_pm.AddNotifier(this);
}

void TestWindow::Paint() {
  InvalidateRect(m_hWnd, nullptr, FALSE);
  // The system generates no WM_PAINT for a hidden window, so the message is sent directly and the
  // drawing is done on return.
  SendMessageW(m_hWnd, WM_PAINT, 0, 0);
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  while (!done()) {
    // The unsigned difference survives the wrap of the tick count: start 0xFFFFFFF0 and now 0x10
    // give 32 ms.
    if (GetTickCount() - start > timeout_ms) return false;
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&msg);
    } else {
      // Wakes after 10 ms at the latest, so a condition that changes without any message is still
      // noticed, and so is the timeout.
      MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, 0);
    }
  }
  return true;
}

PixelTarget::PixelTarget(int width, int height, DWORD fill) : width_(width) {
  BITMAPINFO bmi = {};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = width;
  // A negative height puts row 0 at the top, which At() relies on when it computes y * width + x.
  bmi.bmiHeader.biHeight = -height;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = static_cast<DWORD*>(bits);
  if (bits_ != nullptr) std::fill(bits_, bits_ + width * height, fill);
  dc_ = CreateCompatibleDC(nullptr);
  old_ = SelectObject(dc_, bitmap_);
}

PixelTarget::~PixelTarget() {
  // A bitmap still selected into a DC cannot be deleted, so both DCs get their old bitmap back
  // first. The borrowed DC must therefore outlive this object.
  if (selected_into_ != nullptr) SelectObject(selected_into_, selected_old_);
  SelectObject(dc_, old_);
  DeleteDC(dc_);
  DeleteObject(bitmap_);
}

void PixelTarget::SelectInto(HDC dc) {
  // A bitmap can be in only one DC at a time, so it leaves this target's own DC first.
  SelectObject(dc_, old_);
  selected_into_ = dc;
  selected_old_ = SelectObject(dc, bitmap_);
}

DWORD OffscreenPixel(CPaintManagerUI& pm, int x, int y) {
  BITMAP info = {};
  if (GetObjectW(pm.GetOffscreenBitmap(), sizeof(info), &info) != sizeof(info) ||
      pm.GetOffscreenBits() == nullptr || x < 0 || y < 0 || x >= info.bmWidth ||
      y >= info.bmHeight) {
    ADD_FAILURE() << "no off-screen pixel at " << x << "," << y;
    return 0xDEADBEEF;
  }
  auto* bits = reinterpret_cast<const DWORD*>(pm.GetOffscreenBits());
  // Rows are stored from the bottom up: in a bitmap 80 high, y 0 is row 79.
  return bits[(info.bmHeight - 1 - y) * info.bmWidth + x];
}

}  // namespace uifw
