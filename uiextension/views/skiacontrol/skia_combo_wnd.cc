// MyComboWnd: placement, list creation, keyboard, mouse and wheel handling, closing and
// clean-up of the Skia combo's drop-down window.
#include "uiextension/views/skiacontrol/skia_combo_wnd.h"

#include <stdint.h>
#include <wchar.h>

#include <algorithm>
#include <limits>

#include "uiextension/views/skiacontrol/skia_control_instances.h"
#include "uiextension/views/skiacontrol/skia_layer_util.h"
#include "uiframework/control/combo_wnd.h"
#include "uiframework/core/dpi_scaler.h"

namespace uiext {

namespace {

LONG ClampToLong(int64_t value) {
  return static_cast<LONG>(std::clamp<int64_t>(value, std::numeric_limits<LONG>::min(),
                                               std::numeric_limits<LONG>::max()));
}

HWND OwnerWindow(uifw::CComboUI* owner) {
  uifw::CPaintManagerUI* pm = owner->GetManager();
  return pm != nullptr ? pm->GetPaintWindow() : nullptr;
}

int ScaleBack(uifw::CPaintManagerUI* pm, int value) {
  return pm != nullptr ? DpiScale(pm, value) : value;
}

// The content height in markup units: the insets, the visible items' estimates and the padding
// between all items. Kept in 64 bits; markup sizes are untrusted.
int64_t ContentHeight(uifw::CComboUI* owner, SIZE available) {
  uifw::CPaintManagerUI* pm = owner->GetManager();
  const RECT inset = owner->GetDropBoxInset();
  int64_t height = inset.top;
  const int count = owner->GetCount();
  for (int i = 0; i < count; ++i) {
    uifw::CControlUI* item = owner->GetItemAt(i);
    if (item == nullptr || !item->IsVisible()) continue;
    const SIZE size = item->EstimateSize(available);
    POINT point = {size.cx, size.cy};
    if (pm != nullptr) DpiScalePoint(pm, &point);
    height += point.y;
  }
  const int padding = ScaleBack(pm, owner->GetChildPadding());
  if (padding != 0 && count > 1) height += int64_t{count - 1} * padding;
  return height + inset.bottom;
}

// "dropboxoffset": two decimal numbers separated by one character, scaled by the DPI.
SIZE DropBoxOffset(uifw::CComboUI* owner) {
  LPCTSTR text = owner->GetCustomAttribute(L"dropboxoffset");
  if (text == nullptr || *text == L'\0') return SIZE{0, 0};
  wchar_t* end = nullptr;
  const long x = wcstol(text, &end, 10);
  // A text with one number has no second one to read past its end.
  const long y = *end != L'\0' ? wcstol(end + 1, nullptr, 10) : 0;
  uifw::CPaintManagerUI* pm = owner->GetManager();
  const auto scale = [pm](long value) {
    const int v = ClampToLong(value);
    return pm != nullptr ? pm->GetDpiScaler()->Scale(v) : v;
  };
  return SIZE{scale(x), scale(y)};
}

}  // namespace

LPCTSTR MyComboWnd::GetWindowClassName() const { return L"ComboWnd"; }

UINT MyComboWnd::GetClassStyle() const { return uifw::CWindowWnd::GetClassStyle(); }

RECT MyComboWnd::DropDownRect(uifw::CComboUI* owner) {
  const SIZE drop = owner->GetDropBoxSize();
  const RECT& combo = owner->GetPos();
  RECT rc = combo;
  rc.top = combo.bottom;
  rc.bottom = ClampToLong(int64_t{combo.bottom} + drop.cy);
  if (drop.cx > 0) rc.right = ClampToLong(int64_t{rc.left} + drop.cx);
  const SIZE available = {rc.right - rc.left, rc.bottom - rc.top};

  // The height is reckoned in markup units, like the drop-box size, and placed in pixels.
  uifw::CPaintManagerUI* pm = owner->GetManager();
  const int64_t content = std::max<int64_t>(ContentHeight(owner, available), 0);
  const int height_units =
      static_cast<int>(std::min<int64_t>(content, std::max<int64_t>(drop.cy, 0)));
  const int height = pm != nullptr ? pm->GetDpiScaler()->Scale(height_units) : height_units;
  rc.bottom = ClampToLong(int64_t{rc.top} + height);

  HWND owner_window = OwnerWindow(owner);
  ::MapWindowPoints(owner_window, HWND_DESKTOP, reinterpret_cast<LPPOINT>(&rc), 2);
  // The work area of the monitor that shows the combo.
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(owner_window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  if (rc.bottom > monitor.rcWork.bottom) {
    rc = combo;
    if (drop.cx > 0) rc.right = ClampToLong(int64_t{rc.left} + drop.cx);
    rc.bottom = combo.top;
    rc.top = ClampToLong(int64_t{combo.top} - height);
    ::MapWindowPoints(owner_window, HWND_DESKTOP, reinterpret_cast<LPPOINT>(&rc), 2);
  }
  const SIZE offset = DropBoxOffset(owner);
  ::OffsetRect(&rc, offset.cx, offset.cy);
  return rc;
}

void MyComboWnd::Init(uifw::CComboUI* owner) {
  m_bHitItem = false;
  m_pOwner = owner;
  m_pLayout = nullptr;
  m_iOldSel = owner->GetCurSel();
  // Made at markup size: taking the combo window's DPI at creation scales it to the rectangle.
  const RECT rc = DropDownRect(owner);
  uifw::CPaintManagerUI* pm = owner->GetManager();
  const RECT created = {rc.left, rc.top, rc.left + ScaleBack(pm, rc.right - rc.left),
                        rc.top + ScaleBack(pm, rc.bottom - rc.top)};
  CreateWithRect(OwnerWindow(owner), nullptr, WS_POPUP, WS_EX_TOOLWINDOW, created);
  HWND top = m_hWnd;
  for (HWND parent = ::GetParent(top); parent != nullptr; parent = ::GetParent(top)) top = parent;
  ::ShowWindow(m_hWnd, SW_SHOW);
  if (top != nullptr) ::SendMessageW(top, WM_NCACTIVATE, TRUE, 0);
}

void MyComboWnd::OnCreate() {
  uifw::CPaintManagerUI* owner_pm = m_pOwner->GetManager();
  m_pm.SetForceSharedResources(true);
  m_pm.Init(m_hWnd);
  m_pm.SetLayered(true);
  m_pLayout = new CVerticalLayoutExUI();
  m_pLayout->SetManager(&m_pm, nullptr, true);
  if (owner_pm != nullptr) {
    if (LPCTSTR defaults = owner_pm->GetDefaultAttributeList(L"VerticalLayout")) {
      m_pLayout->ApplyAttributeList(defaults);
    }
  }
  m_pLayout->SetInset(m_pOwner->GetDropBoxInset());
  m_pLayout->SetChildPadding(ScaleBack(owner_pm, m_pOwner->GetChildPadding()));
  m_pLayout->SetBkColor(0xFFFFFFFF);
  m_pLayout->SetBorderColor(0xFFC6C7D2);
  m_pLayout->SetBorderSize(1);
  m_pLayout->SetAutoDestroy(false);
  m_pLayout->EnableScrollBar(true, false);
  m_pLayout->ApplyAttributeList(m_pOwner->GetDropBoxAttributeList().GetData());
  for (int i = 0; i < m_pOwner->GetCount(); ++i) m_pLayout->Add(m_pOwner->GetItemAt(i));
  if (owner_pm != nullptr) {
    owner_pm->GetShadow()->CopyShadow(m_pm.GetShadow());
    if (m_pOwner->IsShowShadow()) m_pm.GetShadow()->ShowShadow(true);
  }
  m_pm.AttachDialog(m_pLayout);
  m_pm.AddNotifier(this);
  if (owner_pm != nullptr) m_pm.SetDpi(owner_pm->GetDpiScaler()->GetDPI());
}

void MyComboWnd::GiveItemsBack() {
  m_pOwner->SetManager(m_pOwner->GetManager(), m_pOwner->GetParent(), false);
  for (int i = 0; i < m_pOwner->GetCount(); ++i) {
    m_pOwner->GetItemAt(i)->SetPos(RECT{0, 0, 0, 0});
  }
  // The list keeps no pointers to items that are no longer its own.
  if (m_pLayout != nullptr) m_pLayout->RemoveAll();
}

POINT MyComboWnd::CursorPoint() const {
  POINT pt = {0, 0};
  ::GetCursorPos(&pt);
  ::ScreenToClient(m_hWnd, &pt);
  return pt;
}

LRESULT MyComboWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_KILLFOCUS:
      if (reinterpret_cast<HWND>(wParam) != m_hWnd) PostMessage(WM_CLOSE);
      break;
    case WM_CLOSE:
      GiveItemsBack();
      m_pOwner->SetFocus();
      break;
    case WM_LBUTTONDOWN:
      m_bHitItem = IsHitItem(CursorPoint());
      break;
    case WM_LBUTTONUP:
      if (m_bHitItem && IsHitItem(CursorPoint())) PostMessage(WM_KILLFOCUS);
      m_bHitItem = false;
      break;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_ESCAPE:
          m_pOwner->SelectItem(m_iOldSel, true);
          EnsureVisible(m_iOldSel);
          PostMessage(WM_KILLFOCUS);
          break;
        case VK_RETURN:
          PostMessage(WM_KILLFOCUS);
          break;
        default: {
          uifw::ControlEvent event;
          event.Type = uifw::UIEVENT_KEYDOWN;
          event.chKey = static_cast<WORD>(wParam);
          event.dwTimestamp = ::GetTickCount();
          m_pOwner->DoEvent(event);
          EnsureVisible(m_pOwner->GetCurSel());
          return 0;
        }
      }
      break;
    case WM_MOUSEWHEEL:
      if (uifw::ForwardComboWheel(m_pOwner, m_pLayout, wParam, lParam)) {
        EnsureVisible(m_pOwner->GetCurSel());
      }
      return 0;
    default:
      break;
  }
  LRESULT result = 0;
  if (m_pm.MessageHandler(uMsg, wParam, lParam, result)) return result;
  return uifw::CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void MyComboWnd::OnFinalMessage(HWND /*hWnd*/) {
  // Destroyed without WM_CLOSE (with its owner window): the items must not keep this window's
  // paint manager, which goes with this object.
  if (m_pLayout != nullptr && m_pLayout->GetCount() > 0) GiveItemsBack();
  m_pOwner->SetDropDownWindow(nullptr);
  m_pOwner->SetButtonState(m_pOwner->GetButtonState() & ~uifw::CComboUI::kStatePushed);
  m_pOwner->Invalidate();
  delete this;
}

void MyComboWnd::Notify(uifw::NotifyMessage& msg) {
  if (msg.sType == L"windowinit") EnsureVisible(m_iOldSel);
}

void MyComboWnd::EnsureVisible(int index) {
  Scroll(0, uifw::ComboItemScrollDelta(m_pOwner, m_pLayout, index));
}

void MyComboWnd::Scroll(int dx, int dy) {
  if ((dx == 0 && dy == 0) || m_pLayout == nullptr) return;
  const SIZE pos = m_pLayout->GetScrollPos();
  m_pLayout->SetScrollPos(SIZE{pos.cx + dx, pos.cy + dy}, true);
}

bool MyComboWnd::IsHitItem(POINT pt) {
  uifw::CControlUI* control = m_pm.FindControl(pt);
  if (control == nullptr || control->GetInterface(L"ScrollBar") != nullptr) return false;
  for (; control != nullptr; control = control->GetParent()) {
    if (control->GetInterface(L"ListItem") != nullptr) return true;
  }
  return false;
}

bool ActivateSkiaCombo(uifw::CComboUI* combo) {
  if (!combo->uifw::CControlUI::Activate()) return false;
  uifw::CPaintManagerUI* pm = combo->GetManager();
  if (pm != nullptr) pm->SendNotify(combo, L"predropdown", 0, 0, false);
  if (combo->GetDropDownWindow() != nullptr) return true;
  auto* window = new MyComboWnd();
  combo->SetDropDownWindow(window);
  window->Init(combo);
  if (pm != nullptr) pm->SendNotify(combo, L"dropdown", 0, 0, false);
  combo->Invalidate();
  return true;
}

}  // namespace uiext
