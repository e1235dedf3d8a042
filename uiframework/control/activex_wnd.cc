// CActiveXWnd: the native child window that hosts an OLE control that is not windowless.
#include "uiframework/control/activex_wnd.h"

#include "uiframework/control/activex.h"
#include "uiframework/control/activex_ctrl.h"
#include "uiframework/core/paint_manager.h"

namespace uifw {

namespace {

// The number of caret timer ticks between two flips of the drawn caret.
constexpr int kCaretTicks = 10;

}  // namespace

// The site is stored before Create because WM_CREATE arrives inside that call, and its handler
// already follows m_pOwner to learn whether the manager is layered.
HWND CActiveXWnd::Open(CActiveXCtrl* pOwner, HWND hWndParent) {
  m_pOwner = pOwner;
  return Create(hWndParent, L"UIActiveX", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                0, 0, 0, 0, 0, nullptr);
}

LPCTSTR CActiveXWnd::GetWindowClassName() const { return L"ActiveXWnd"; }

// Any missing link from site to owner to manager counts as not layered.
bool CActiveXWnd::IsLayered() const {
  CActiveXUI* owner = m_pOwner != nullptr ? m_pOwner->owner() : nullptr;
  CPaintManagerUI* manager = owner != nullptr ? owner->GetManager() : nullptr;
  return manager != nullptr && manager->IsLayered();
}

void CActiveXWnd::OnFinalMessage(HWND hWnd) {
  // A true result from IsLayered proves that every pointer in this chain is set, so it can be
  // followed without more checks.
  if (IsLayered()) m_pOwner->owner()->GetManager()->RemoveNativeWindow(hWnd);
}

void CActiveXWnd::DoVerb(LONG iVerb) {
  CActiveXUI* owner = m_pOwner != nullptr ? m_pOwner->owner() : nullptr;
  if (owner == nullptr) return;
  IOleObject* object = nullptr;
  if (FAILED(owner->QueryControl(IID_IOleObject, reinterpret_cast<LPVOID*>(&object))) ||
      object == nullptr) {
    return;
  }
  // QueryInterface adds a reference to the site, which is released after the verb has run. The
  // control's IOleObject is likewise held for the whole call.
  IOleClientSite* site = nullptr;
  m_pOwner->QueryInterface(IID_IOleClientSite, reinterpret_cast<LPVOID*>(&site));
  object->DoVerb(iVerb, nullptr, site, 0, m_hWnd, &owner->GetPos());
  if (site != nullptr) site->Release();
  object->Release();
}

LRESULT CActiveXWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_CREATE:
      // The timer runs only in layered mode and ticks at the system's caret blink interval.
      if (IsLayered()) ::SetTimer(m_hWnd, kCaretTimerId, ::GetCaretBlinkTime(), nullptr);
      return 0;
    case WM_SETFOCUS:
      if (m_pOwner != nullptr) {
        // The flag is set before the verb runs, since activation can call back into the site. A
        // control that is already UI active is not activated again.
        m_pOwner->set_focused(true);
        if (!m_pOwner->is_ui_active()) DoVerb(OLEIVERB_UIACTIVATE);
      }
      break;
    case WM_KILLFOCUS:
      if (m_pOwner != nullptr) m_pOwner->set_focused(false);
      break;
    case WM_PAINT: {
      // Nothing is drawn here. The BeginPaint and EndPaint pair marks the area as valid; without
      // it Windows would keep sending WM_PAINT.
      PAINTSTRUCT ps = {};
      ::BeginPaint(m_hWnd, &ps);
      ::EndPaint(m_hWnd, &ps);
      return 1;
    }
    case WM_ERASEBKGND:
      // A nonzero result claims the background is done, which avoids an erase before the view
      // draws. Without a view the default handling erases it.
      if (m_pOwner != nullptr && m_pOwner->view_object() != nullptr) return 1;
      break;
    case WM_MOUSEACTIVATE:
      return OnMouseActivate(uMsg, wParam, lParam);
    case WM_TIMER:
      return OnTimer(uMsg, wParam, lParam);
    case WM_MOUSEWHEEL:
      // Ends the wheel message here; the default handling would pass it on to the parent window.
      return 0;
    case WM_PRINT:
      return OnPrint(reinterpret_cast<HDC>(wParam));
    default:
      break;
  }
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT CActiveXWnd::OnMouseActivate(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  CActiveXUI* owner = m_pOwner != nullptr ? m_pOwner->owner() : nullptr;
  IOleObject* object = nullptr;
  if (owner == nullptr ||
      FAILED(owner->QueryControl(IID_IOleObject, reinterpret_cast<LPVOID*>(&object))) ||
      object == nullptr) {
    return 0;
  }
  // Starts at zero, so a control that reports no status is treated as having no flags set.
  DWORD status = 0;
  object->GetMiscStatus(DVASPECT_CONTENT, &status);
  object->Release();
  if ((status & OLEMISC_NOUIACTIVATE) != 0) return 0;
  // In-place activation comes before the default handling, and is skipped when the site is already
  // active.
  if (!m_pOwner->is_in_place_active()) DoVerb(OLEIVERB_INPLACEACTIVATE);
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT CActiveXWnd::OnTimer(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (wParam != kCaretTimerId) return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
  // The tick counter advances only in layered mode. Ticks 1 to 9 change nothing; the tenth resets
  // the counter to 0 and flips the caret, so a 500 ms blink time gives a flip every 5 seconds.
  if (IsLayered() && ++m_iLayeredTick >= kCaretTicks) {
    m_iLayeredTick = 0;
    m_bDrawCaret = !m_bDrawCaret;
  }
  return 0;
}

LRESULT CActiveXWnd::OnPrint(HDC hDC) {
  IViewObject* view = m_pOwner != nullptr ? m_pOwner->view_object() : nullptr;
  if (view != nullptr) {
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    // Client coordinates start at 0,0, so the control is drawn over the whole window area in the
    // caller's context.
    const RECTL bounds = {client.left, client.top, client.right, client.bottom};
    view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, hDC, &bounds, nullptr, nullptr, 0);
  }
  return 1;
}

}  // namespace uifw
