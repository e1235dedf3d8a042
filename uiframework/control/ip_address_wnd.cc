// CIPAddressWnd: the native IP-address control laid over an IP-address box while it is edited.
#include "uiframework/control/ip_address_wnd.h"

#include <commctrl.h>

#include "uiframework/control/ip_address.h"
#include "uiframework/control/local_ipv4_address.h"
#include "uiframework/core/paint_manager.h"

namespace uifw {

namespace {

// WM_COMMAND as the paint manager reflects it back to the native child that sent it.
constexpr UINT kReflectedCommand = 0x2000 + WM_COMMAND;

}  // namespace

LPCTSTR CIPAddressWnd::GetWindowClassName() const { return L"IPAddressWnd"; }

LPCTSTR CIPAddressWnd::GetSuperClassName() const { return WC_IPADDRESS; }

// Can be called again on the same object: CommitAddress only hides the window, and a later call
// reloads the address and shows it again.
void CIPAddressWnd::Open(CIPAddressUI* owner) {
  m_pOwner = owner;
  // CommitAddress takes the address only while this is kNothing, so each edit has to start by
  // resetting it.
  owner->m_nIPUpdateFlag = CIPAddressUI::kNothing;
  CPaintManagerUI* manager = owner->GetManager();
  if (m_hWnd == nullptr && manager != nullptr) {
    // Registers the IP-address window class, without which the window below can't be created.
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_INTERNET_CLASSES};
    if (::InitCommonControlsEx(&init)) {
      CreateWithRect(manager->GetPaintWindow(), nullptr, WS_CHILD | WS_GROUP | WS_TABSTOP, 0,
                     owner->GetPos());
      SendMessage(WM_SETFONT,
                  reinterpret_cast<WPARAM>(manager->GetFontInfo(owner->GetFont())->hFont), TRUE);
    }
  }
  // A box whose text was cleared starts its next edit from the machine's own address instead of
  // the old one.
  if (owner->GetText().IsEmpty()) owner->m_dwIP = GetLocalIPv4Address();
  if (m_hWnd == nullptr) return;
  SendMessage(IPM_SETADDRESS, 0, static_cast<LPARAM>(owner->m_dwIP));
  ::ShowWindow(m_hWnd, SW_SHOW);
  ::SetFocus(m_hWnd);
}

LRESULT CIPAddressWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    // Does nothing on purpose; the edit ends through the reflected EN_KILLFOCUS, where
    // CommitAddress can see where the focus went.
    case WM_KILLFOCUS:
      return 0;
    case WM_KEYUP:
      if (wParam == VK_DELETE || wParam == VK_BACK) {
        return FinishByKey(uMsg, wParam, lParam, CIPAddressUI::kClearText);
      }
      if (wParam == VK_ESCAPE)
        return FinishByKey(uMsg, wParam, lParam, CIPAddressUI::kEditCancelled);
      break;
    case kReflectedCommand:
      return HIWORD(wParam) == EN_KILLFOCUS ? CommitAddress(uMsg, wParam, lParam) : 0;
    default:
      break;
  }
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT CIPAddressWnd::FinishByKey(UINT uMsg, WPARAM wParam, LPARAM lParam, int action) {
  const LRESULT result = ::DefWindowProcW(m_hWnd, uMsg, wParam, lParam);
  if (m_pOwner != nullptr) {
    // Set before the window closes: a focus loss during closing then finds something other than
    // kNothing and doesn't commit. For kEditCancelled, RefreshText changes nothing, so the earlier
    // text stays.
    m_pOwner->m_nIPUpdateFlag = action;
    m_pOwner->RefreshText();
  }
  // Posted, not sent, so this message is finished before the window starts to go away.
  PostMessage(WM_CLOSE);
  return result;
}

LRESULT CIPAddressWnd::CommitAddress(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // The focus moving between the control's own fields is not the end of the edit.
  for (HWND focus = ::GetFocus(); focus != nullptr; focus = ::GetParent(focus)) {
    if (focus == m_hWnd) return 0;
  }
  const LRESULT result = ::DefWindowProcW(m_hWnd, uMsg, wParam, lParam);
  // The typed address is read only if no key has ended the edit already. After Escape the flag is
  // kEditCancelled, and the owner's address stays as it was.
  if (m_pOwner != nullptr && m_pOwner->m_nIPUpdateFlag == CIPAddressUI::kNothing) {
    SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&m_pOwner->m_dwIP));
    // RefreshText acts on this flag, so it has to be set first for the new address to become the
    // text.
    m_pOwner->m_nIPUpdateFlag = CIPAddressUI::kShowAddress;
    m_pOwner->RefreshText();
  }
  ::ShowWindow(m_hWnd, SW_HIDE);
  return result;
}

void CIPAddressWnd::OnFinalMessage(HWND /*hWnd*/) {
  // Cleared before the object deletes itself, so the owner makes a new window object for its next
  // edit instead of using this one.
  if (m_pOwner != nullptr) m_pOwner->m_pWindow = nullptr;
  delete this;
}

}  // namespace uifw
