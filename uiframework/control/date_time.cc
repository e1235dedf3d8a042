// CDateTimeUI: a label that shows a date, or a date and time, and edits it in a native date and
// time picker laid over it while it has the focus.
#include "uiframework/control/date_time.h"

#include <cwchar>
#include <new>

#include "uiframework/control/date_time_wnd.h"
#include "uiframework/core/paint_manager.h"

namespace uifw {

CDateTimeUI::CDateTimeUI() {
  ::GetLocalTime(&m_sysTime);
  m_nDTUpdateFlag = 1;
  UpdateText();
  m_nDTUpdateFlag = 0;
}

CDateTimeUI::~CDateTimeUI() = default;

CControlUI* CDateTimeUI::CreateControl() { return new (std::nothrow) CDateTimeUI(); }

LPCTSTR CDateTimeUI::GetClass() const { return L"DateTimeUI"; }

LPVOID CDateTimeUI::GetInterface(LPCTSTR name) {
  if (name != nullptr && std::wcscmp(name, L"DateTime") == 0) return this;
  return CLabelUI::GetInterface(name);
}

void CDateTimeUI::SetShowTime(bool show) {
  if (m_bShowTime == show) return;
  m_bShowTime = show;
  Invalidate();
}

void CDateTimeUI::SetReadOnly(bool read_only) {
  m_bReadOnly = read_only;
  Invalidate();
}

void CDateTimeUI::UpdateText() {
  if (m_nDTUpdateFlag != 1) return;
  const SYSTEMTIME& t = m_sysTime;
  CUIString text;
  if (m_bShowTime) {
    text.FormatShort(L"%4d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                     t.wSecond);
  } else {
    text.FormatShort(L"%4d-%02d-%02d", t.wYear, t.wMonth, t.wDay);
  }
  SetText(text.GetData());
}

void CDateTimeUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  if (m_pWindow == nullptr) return;
  const RECT pos = m_pWindow->CalcPos();
  ::SetWindowPos(m_pWindow->GetHWND(), nullptr, pos.left, pos.top, pos.right - pos.left,
                 pos.bottom - pos.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDateTimeUI::StartPicker() {
  if (m_pWindow == nullptr) m_pWindow = new CDateTimeWnd();
  if (m_pWindow->Init(this)) {
    m_pWindow->ShowWindow(true, true);
  } else if (m_pWindow != nullptr) {
    // Only a picker without a window fails to start.
    delete m_pWindow;
    m_pWindow = nullptr;
  }
}

void CDateTimeUI::OpenOnFocus() { StartPicker(); }

bool CDateTimeUI::DoBoxEvent(ControlEvent& event) {
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
    case UIEVENT_RBUTTONDOWN:
      // A click on a box without the focus leaves the picker to the focus event.
      if (BeginPress() && (IsFocused() || m_pWindow != nullptr)) StartPicker();
      return true;
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
      return true;
    default:
      return false;
  }
}

void CDateTimeUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  if (pstrValue == nullptr) pstrValue = L"";
  if (::lstrcmpiW(pstrName, L"showtime") == 0) {
    SetShowTime(::lstrcmpiW(pstrValue, L"true") == 0);
  } else if (::lstrcmpiW(pstrName, L"readonly") == 0) {
    SetReadOnly(::lstrcmpiW(pstrValue, L"true") == 0);
  } else {
    CLabelUI::SetAttribute(pstrName, pstrValue);
  }
}

}  // namespace uifw
