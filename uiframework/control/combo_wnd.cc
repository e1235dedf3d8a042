// CComboWnd: places the drop-down in the work area of the combo's monitor, hosts the combo's
// items while it is open and gives them back when it closes.
#include "uiframework/control/combo_wnd.h"

#include <stdint.h>

#include <algorithm>

#include "uiframework/control/combo.h"
#include "uiframework/control/saturate.h"
#include "uiframework/control/scroll_bar.h"
#include "uiframework/layout/vertical_layout.h"

namespace uifw {

namespace {

// The popup's border and inset add this much to the items' heights.
constexpr int kPopupFrameHeight = 4;

// How far the item list must scroll down (negative: up) for the item at the index to be seen;
// 0 without a selection or such an item.
int ItemScrollDelta(CComboUI* pOwner, CContainerUI* pList, int iIndex) {
  // Without a selection there is nothing to bring into view, even if the index is valid.
  if (pOwner->GetCurSel() < 0 || pList == nullptr) return 0;
  CControlUI* control = pList->GetItemAt(iIndex);
  if (control == nullptr) return 0;
  const RECT item = control->GetPos();
  RECT area = pList->GetPos();
  CScrollBarUI* hbar = pList->GetHorizontalScrollBar();
  // A visible horizontal bar covers the bottom of the list, so its height does not count as
  // visible area.
  if (hbar != nullptr && hbar->IsVisible()) area.bottom -= hbar->GetFixedHeight();
  // The first test uses the area without the inset, so an item that merely reaches into the inset
  // does not cause scrolling.
  if (item.top >= area.top && item.bottom < area.bottom) return 0;
  const RECT inset = pList->GetInset();
  area.top += inset.top;
  area.bottom -= inset.bottom;
  // The top is tested first, so an item taller than the area is aligned by its top when that is
  // hidden. With an area of 1 to 99 after the inset, an item at 110 to 130 gives 31 and one
  // starting at -20 gives -21.
  if (item.top < area.top) return item.top - area.top;
  if (item.bottom > area.bottom) return item.bottom - area.bottom;
  return 0;
}

// A wheel turn over the popup: moves the combo's selection when it scrolls by selection (true),
// else scrolls the item list.
bool ForwardWheel(CComboUI* pOwner, CControlUI* pList, WPARAM wParam, LPARAM lParam) {
  ControlEvent event;
  event.Type = UIEVENT_SCROLLWHEEL;
  // The high word holds a signed delta, so the cast matters: -120 arrives as 0xFF88 and would look
  // positive unsigned. It is turned into the scroll code that the combo's DoEvent reads.
  event.wParam = static_cast<short>(HIWORD(wParam)) < 0 ? SB_LINEDOWN : SB_LINEUP;
  event.lParam = lParam;
  event.dwTimestamp = ::GetTickCount();
  if (pOwner->IsScrollSelect()) {
    pOwner->DoEvent(event);
    return true;
  }
  if (pList != nullptr) pList->DoEvent(event);
  return false;
}

}  // namespace

LPCTSTR CComboWnd::GetWindowClassName() const { return L"ComboWnd"; }

LPCTSTR CComboWnd::GetSuperClassName() const { return nullptr; }

UINT CComboWnd::GetClassStyle() const { return 0; }

// Returns screen coordinates and also hands back the monitor's work area, which PopupRect needs
// for the horizontal fit.
RECT CComboWnd::PlaceUnderCombo(CComboUI* pOwner, int height, RECT* work) {
  const SIZE drop = pOwner->GetDropBoxSize();
  const RECT& combo = pOwner->GetPos();
  RECT rc = combo;
  if (drop.cx > 0) rc.right = SaturatedInt(int64_t{rc.left} + drop.cx);
  rc.top = combo.bottom;
  rc.bottom = SaturatedInt(int64_t{combo.bottom} + height);
  // Without a manager the window is null: the mapping then changes nothing and the primary monitor
  // is used.
  HWND owner_window =
      pOwner->GetManager() != nullptr ? pOwner->GetManager()->GetPaintWindow() : nullptr;
  ::MapWindowPoints(owner_window, HWND_DESKTOP, reinterpret_cast<LPPOINT>(&rc), 2);
  MONITORINFO monitor = {};
  // GetMonitorInfoW requires the structure's size to be set before the call.
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(owner_window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  *work = monitor.rcWork;
  // Too little room below puts the list above the combo. With the combo's bottom at 1000, a height
  // of 150 and a work area ending at 1040, the list would reach 1150. The rectangle is rebuilt
  // from the combo because rc is already in screen coordinates and must not be mapped twice.
  if (rc.bottom > work->bottom) {
    rc = combo;
    if (drop.cx > 0) rc.right = SaturatedInt(int64_t{rc.left} + drop.cx);
    rc.bottom = combo.top;
    rc.top = SaturatedInt(int64_t{combo.top} - height);
    ::MapWindowPoints(owner_window, HWND_DESKTOP, reinterpret_cast<LPPOINT>(&rc), 2);
  }
  return rc;
}

RECT CComboWnd::PopupRect(CComboUI* pOwner) {
  const SIZE drop = pOwner->GetDropBoxSize();
  const RECT inset = pOwner->GetDropBoxInset();
  const RECT& combo = pOwner->GetPos();
  const SIZE available = {drop.cx > 0 ? drop.cx : SaturatedInt(int64_t{combo.right} - combo.left),
                          drop.cy};
  // Summed in 64 bits so that many or very tall items cannot overflow before the limit is applied.
  int64_t height = inset.top;
  for (int i = 0; i < pOwner->GetCount(); ++i) {
    CControlUI* item = pOwner->GetItemAt(i);
    if (!item->IsVisible()) continue;
    height += item->EstimateSize(available).cy;
  }
  height += kPopupFrameHeight + int64_t{inset.bottom};
  // Ten items of 24 with no inset make 244, which the default limit cuts to 150. The inner maximum
  // keeps the upper bound from falling below zero, where std::clamp would be undefined.
  height = std::clamp<int64_t>(height, 0, std::max<LONG>(drop.cy, 0));

  // The list stays inside the work area of the monitor that shows the combo.
  RECT work;
  RECT rc = PlaceUnderCombo(pOwner, static_cast<int>(height), &work);
  // The right edge is corrected before the left, so a list wider than the work area ends up
  // aligned to its left edge.
  if (rc.right > work.right) ::OffsetRect(&rc, work.right - rc.right, 0);
  if (rc.left < work.left) ::OffsetRect(&rc, work.left - rc.left, 0);
  return rc;
}

void CComboWnd::Init(CComboUI* pOwner) { Open(pOwner, PopupRect(pOwner)); }

void CComboWnd::Open(CComboUI* pOwner, const RECT& rc) {
  // These members are set before the window is created, because WM_CREATE is handled inside that
  // call and OnCreate already uses the owner.
  m_pOwner = pOwner;
  m_pLayout = nullptr;
  m_iOldSel = pOwner->GetCurSel();
  m_bHitItem = false;
  HWND owner_window =
      pOwner->GetManager() != nullptr ? pOwner->GetManager()->GetPaintWindow() : nullptr;
  CreateWithRect(owner_window, nullptr, WS_POPUP, WS_EX_TOOLWINDOW, rc);
  HWND top = m_hWnd;
  // Climbs to the outermost window. The popup takes activation from it, and the WM_NCACTIVATE sent
  // below keeps its title bar drawn as active.
  for (HWND parent = ::GetParent(top); parent != nullptr; parent = ::GetParent(top)) top = parent;
  ::ShowWindow(m_hWnd, SW_SHOW);
  if (top != nullptr) ::SendMessageW(top, WM_NCACTIVATE, TRUE, 0);
}

CVerticalLayoutUI* CComboWnd::CreateList() { return new CVerticalLayoutUI(); }

void CComboWnd::SetListSpacing(CVerticalLayoutUI* list) { list->SetInset(RECT{1, 1, 1, 1}); }

POINT CComboWnd::MousePoint(LPARAM lParam) const {
  // The macros keep the sign, which matters for points left of or above the window while the mouse
  // is captured.
  return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

void CComboWnd::OnCreate() {
  CPaintManagerUI* owner_manager = m_pOwner->GetManager();
  m_pm.SetForceSharedResources(true);
  m_pm.Init(m_hWnd);
  m_pm.SetLayered(true);
  m_pLayout = CreateList();
  m_pLayout->SetManager(&m_pm, nullptr, true);
  if (owner_manager != nullptr) {
    if (LPCTSTR defaults = owner_manager->GetDefaultAttributeList(L"VerticalLayout")) {
      m_pLayout->ApplyAttributeList(defaults);
    }
  }
  // Comes after the default attributes and before the combo's own list, so it overrides the former
  // and yields to the latter.
  SetListSpacing(m_pLayout);
  m_pLayout->SetBkColor(0xFFFFFFFF);
  m_pLayout->SetBorderColor(0xFFC6C7D2);
  m_pLayout->SetBorderSize(1);
  // The items belong to the combo, so the list must not delete them when GiveItemsBack empties it.
  m_pLayout->SetAutoDestroy(false);
  m_pLayout->EnableScrollBar(true, false);
  m_pLayout->ApplyAttributeList(m_pOwner->GetDropBoxAttributeList().GetData());
  for (int i = 0; i < m_pOwner->GetCount(); ++i) m_pLayout->Add(m_pOwner->GetItemAt(i));
  if (owner_manager != nullptr) {
    owner_manager->GetShadow()->CopyShadow(m_pm.GetShadow());
    if (m_pOwner->IsShowShadow()) m_pm.GetShadow()->ShowShadow(true);
  }
  m_pm.AttachDialog(m_pLayout);
  // Needed for the "windowinit" notification, on which Notify scrolls to the selected item.
  m_pm.AddNotifier(this);
  if (owner_manager != nullptr) m_pm.SetDpi(owner_manager->GetDpiScaler()->GetDPI());
}

void CComboWnd::GiveItemsBack(bool take_focus) {
  // Setting the combo's unchanged manager and parent again takes its children back from the
  // popup's manager.
  m_pOwner->SetManager(m_pOwner->GetManager(), m_pOwner->GetParent(), false);
  for (int i = 0; i < m_pOwner->GetCount(); ++i) {
    m_pOwner->GetItemAt(i)->SetPos(RECT{0, 0, 0, 0});
  }
  // The popup's list no longer shows the items.
  if (m_pLayout != nullptr) m_pLayout->RemoveAll();
  if (take_focus) m_pOwner->SetFocus();
}

LRESULT CComboWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_CLOSE:
      // The break lets the message go on to the default handling that ends the window. The list is
      // empty by then, so WM_DESTROY does not give the items back a second time.
      GiveItemsBack(true);
      break;
    case WM_DESTROY:
      // Destroyed with its owner window, without closing first: the items still go back.
      if (m_pLayout != nullptr && m_pLayout->GetCount() > 0) GiveItemsBack(false);
      break;
    case WM_KILLFOCUS:
      // The close is posted, so the message being handled can finish before the window goes. Focus
      // that stays with this window does not close it.
      if (reinterpret_cast<HWND>(wParam) != m_hWnd) PostMessage(WM_CLOSE);
      break;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        // A posted WM_KILLFOCUS names no other window, so it takes the closing path above.
        PostMessage(WM_KILLFOCUS);
      } else if (wParam == VK_ESCAPE) {
        // Restores the selection from when the list opened; if there was none, -1 clears it.
        m_pOwner->SelectItem(m_iOldSel, true);
        EnsureVisible(m_iOldSel);
        PostMessage(WM_KILLFOCUS);
      } else {
        ControlEvent event;
        event.Type = UIEVENT_KEYDOWN;
        event.chKey = static_cast<WORD>(wParam);
        event.dwTimestamp = ::GetTickCount();
        // Other keys go to the combo, which moves the selection, and are not passed to the list as
        // well.
        m_pOwner->DoEvent(event);
        EnsureVisible(m_pOwner->GetCurSel());
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      m_bHitItem = IsHitItem(MousePoint(lParam));
      break;
    case WM_LBUTTONUP:
      // Press and release must both be on an item, so dragging the scroll bar or sliding off does
      // not close the list. The posted message waits until the item itself has had the release.
      if (m_bHitItem && IsHitItem(MousePoint(lParam))) PostMessage(WM_KILLFOCUS);
      m_bHitItem = false;
      break;
    case WM_MOUSEWHEEL:
      if (ForwardWheel(m_pOwner, m_pLayout, wParam, lParam)) {
        EnsureVisible(m_pOwner->GetCurSel());
      }
      // Not passed on, so one wheel turn is not handled a second time by the paint manager.
      return 0;
    default:
      break;
  }
  LRESULT result = 0;
  if (m_pm.MessageHandler(uMsg, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

// The window's last message: the combo is released from it before the object deletes itself, so no
// member may be touched afterwards.
void CComboWnd::OnFinalMessage(HWND /*hWnd*/) {
  m_pOwner->SetDropDownWindow(nullptr);
  m_pOwner->SetButtonState(m_pOwner->GetButtonState() & ~CComboUI::kStatePushed);
  m_pOwner->Invalidate();
  delete this;
}

void CComboWnd::Notify(NotifyMessage& msg) {
  if (msg.sType == L"windowinit") EnsureVisible(m_iOldSel);
}

bool CComboWnd::IsHitItem(POINT pt) {
  CControlUI* control = m_pm.FindControl(pt);
  // A scroll bar is ruled out first, because the walk up its parents could otherwise reach an
  // item. Other controls count if they are an item or lie inside one.
  if (control == nullptr || control->GetInterface(L"ScrollBar") != nullptr) return false;
  for (; control != nullptr; control = control->GetParent()) {
    if (control->GetInterface(L"ListItem") != nullptr) return true;
  }
  return false;
}

void CComboWnd::EnsureVisible(int iIndex) {
  Scroll(0, ItemScrollDelta(m_pOwner, m_pLayout, iIndex));
}

void CComboWnd::Scroll(int dx, int dy) {
  // A zero delta, which means the item is already in view, leaves the scroll position alone.
  if ((dx == 0 && dy == 0) || m_pLayout == nullptr) return;
  const SIZE pos = m_pLayout->GetScrollPos();
  m_pLayout->SetScrollPos(SIZE{pos.cx + dx, pos.cy + dy}, true);
}

}  // namespace uifw
