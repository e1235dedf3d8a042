// CIPAddressUI: a label that shows an IPv4 address and edits it through the native IP-address
// control laid over it while it has the focus.
#include "uiframework/control/ip_address.h"

#include <commctrl.h>

#include <cwchar>
#include <new>

#include "uiframework/control/ip_address_wnd.h"
#include "uiframework/control/local_ipv4_address.h"

namespace uifw {

CIPAddressUI::CIPAddressUI() : m_dwIP(GetLocalIPv4Address()) {
  m_nIPUpdateFlag = kShowAddress;
  RefreshText();
  m_nIPUpdateFlag = kNothing;
}

CIPAddressUI::~CIPAddressUI() = default;

CControlUI* CIPAddressUI::CreateControl() { return new (std::nothrow) CIPAddressUI(); }

// The date-time box's class name: the framework answers it for this box too.
LPCTSTR CIPAddressUI::GetClass() const { return L"DateTimeUI"; }

LPVOID CIPAddressUI::GetInterface(LPCTSTR name) {
  if (name != nullptr && std::wcscmp(name, L"IPAddress") == 0) return this;
  return CLabelUI::GetInterface(name);
}

void CIPAddressUI::RefreshText() {
  if (m_nIPUpdateFlag == kShowAddress) {
    CUIString text;
    text.Format(L"%d.%d.%d.%d", static_cast<int>(FIRST_IPADDRESS(m_dwIP)),
                static_cast<int>(SECOND_IPADDRESS(m_dwIP)),
                static_cast<int>(THIRD_IPADDRESS(m_dwIP)),
                static_cast<int>(FOURTH_IPADDRESS(m_dwIP)));
    CLabelUI::SetText(text.GetData());
  } else if (m_nIPUpdateFlag == kClearText) {
    CLabelUI::SetText(L"");
  }
}

void CIPAddressUI::ShowNativeWindow(bool create) {
  if (create && m_pWindow == nullptr) m_pWindow = new CIPAddressWnd();
  if (m_pWindow == nullptr) return;
  m_pWindow->Open(this);
  m_pWindow->ShowWindow(true, true);
}

void CIPAddressUI::OpenOnFocus() { ShowNativeWindow(true); }

bool CIPAddressUI::DoBoxEvent(ControlEvent& event) {
  switch (event.Type) {
    case UIEVENT_SETCURSOR:
      return ShowTextCursor();
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
    case UIEVENT_RBUTTONDOWN:
      if (BeginPress()) ShowNativeWindow(IsFocused());
      return true;
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
      return true;
    default:
      return false;
  }
}

}  // namespace uifw
