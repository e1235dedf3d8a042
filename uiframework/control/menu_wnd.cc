// CMenuWnd: creating, placing and closing the windows of a menu chain.
#include "uiframework/control/menu_wnd.h"

#include <algorithm>

#include "uiframework/control/menu.h"
#include "uiframework/control/menu_element.h"
#include "uiframework/control/saturate.h"
#include "uiframework/core/layout_builder.h"
#include "uiframework/core/window_impl_base.h"

namespace uifw {

namespace {

RECT WorkAreaOf(HWND hWnd) {
  MONITORINFO monitor = {};
  // GetMonitorInfoW fails unless cbSize is set first; the structure is zeroed, so a failed call
  // yields an empty rectangle.
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromWindow(hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

// The top and bottom inset of a container root; 0 for any other control.
long long VerticalInset(CControlUI* pRoot) {
  auto* container =
      pRoot != nullptr ? static_cast<CContainerUI*>(pRoot->GetInterface(L"Container")) : nullptr;
  if (container == nullptr) return 0;
  const RECT inset = container->GetInset();
  // The sum is widened before adding, so two large insets cannot overflow a LONG.
  return static_cast<long long>(inset.top) + inset.bottom;
}

// Null when the control belongs to no manager, which Open takes as a reason to refuse a sub-menu;
// pControl itself must not be null.
HWND PaintWindowOf(CControlUI* pControl) {
  CPaintManagerUI* manager = pControl->GetManager();
  return manager != nullptr ? manager->GetPaintWindow() : nullptr;
}

}  // namespace

CMenuWnd::~CMenuWnd() {
  // DestroyWindow delivers the window's last messages before it returns, so the flag has to be up
  // by then or OnFinalMessage would delete a sub-menu object a second time.
  m_bInDestructor = true;
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  // OnFinalMessage may have detached already; RemoveReceiver ignores a receiver it no longer
  // holds, so the repeat changes nothing.
  DetachFromObservers();
}

MenuObserverImpl& CMenuWnd::GetMenuObserver() {
  // Built on the first call and kept until the process ends. It holds its receivers as raw
  // pointers, so a window must detach before its memory goes.
  static MenuObserverImpl observer;
  return observer;
}

MenuCheckEntry* CMenuWnd::SetCheckEntry(LPCTSTR pstrName, bool bChecked) {
  return GetMenuObserver().SetCheckEntry(pstrName, bChecked);
}

LPCTSTR CMenuWnd::GetWindowClassName() const { return L"UIFWMenuWnd"; }

bool CMenuWnd::Open(CMenuElementUI* pOwner, LPCTSTR pstrXml, int x, int y,
                    CPaintManagerUI* pMainManager, CUIStringPtrMap* pCheckStateMap,
                    DWORD dwAlignment) {
  // Creating the native window runs WM_CREATE, and with it OnCreate, before CreateWithRect
  // returns. The owner, markup, point and alignment must therefore be stored before that call.
  m_pLayout = nullptr;
  m_BasedPoint = POINT{x, y};
  m_sXml = pstrXml != nullptr ? pstrXml : L"";
  m_pOwner = pOwner;
  m_dwAlignment = dwAlignment;
  MenuObserverImpl& observer = GetMenuObserver();
  HWND parent = nullptr;
  if (pOwner == nullptr) {
    // A top-level menu needs the window that hears its commands.
    if (pMainManager == nullptr || pMainManager->GetPaintWindow() == nullptr) return false;
    observer.SetMainManager(pMainManager);
    // Without a map of its own the menu leaves the observer's present map in place.
    if (pCheckStateMap != nullptr) observer.SetCheckStateMap(pCheckStateMap);
    parent = pMainManager->GetPaintWindow();
  } else {
    parent = PaintWindowOf(pOwner);
    if (parent == nullptr) return false;
  }
  // The window joins the chain before it exists, so that its creation already belongs to it.
  observer.AddReceiver(this);
  if (CreateWithRect(parent, nullptr, WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                     RECT{0, 0, 0, 0}) == nullptr) {
    // If this was the only receiver, leaving also makes the observer drop the main manager and the
    // check-state map set above.
    DetachFromObservers();
    return false;
  }
  // For a popup GetParent answers its owner window, so the climb goes from a sub-menu through its
  // parent menus up to the main window.
  HWND top = m_hWnd;
  for (HWND up = ::GetParent(top); up != nullptr; up = ::GetParent(top)) top = up;
  ::ShowWindow(m_hWnd, SW_SHOW);
  // The main window's caption stays drawn active while the menu holds the focus.
  ::SendMessageW(top, WM_NCACTIVATE, TRUE, 0);
  return true;
}

void CMenuWnd::CloseMenu(UINT nResult) {
  if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) return;
  // Posting lets the running handler or broadcast finish while the window and the receiver list
  // are still intact; IsClosing covers the time until WM_CLOSE is handled.
  PostMessage(WM_CLOSE, static_cast<WPARAM>(nResult), 0);
  m_bClosing = true;
}

BOOL CMenuWnd::Receive(MenuBroadcastParam param) {
  switch (param.close_code) {
    case kMenuCloseAll:
      CloseMenu(1);
      break;
    case kMenuCloseBelow:
      if (m_hWnd == nullptr) break;
      // The climb starts at the parent, so the sender never matches itself. In a chain A, B, C a
      // broadcast from A closes B and C, and one from B closes only C.
      for (HWND up = ::GetParent(m_hWnd); up != nullptr; up = ::GetParent(up)) {
        if (up == param.hwnd) {
          CloseMenu(1);
          break;
        }
      }
      break;
    default:
      break;
  }
  return 1;
}

void CMenuWnd::Notify(NotifyMessage& msg) {
  CPaintManagerUI* main = GetMenuObserver().GetMainManager();
  // The observer forgets the main manager once the last window has left the chain, so a late
  // notification is dropped here.
  if (main == nullptr) return;
  if (msg.sType == L"click" || msg.sType == L"valuechanged") main->SendNotify(msg, false);
}

// CreateTopLevelTree hands this window to the layout builder as its callback, which is how menu
// tags in markup become controls. Names match regardless of ASCII case; any other class answers
// null.
CControlUI* CMenuWnd::CreateControl(LPCTSTR pstrClass) {
  if (CompareNoCaseAscii(pstrClass, L"Menu") == 0) return CMenuUI::CreateControl();
  if (CompareNoCaseAscii(pstrClass, L"MenuElement") == 0) return CMenuElementUI::CreateControl();
  return nullptr;
}

LRESULT CMenuWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  switch (uMsg) {
    case WM_CREATE:
      result = OnCreate();
      break;
    case WM_SIZE:
      SetRoundCornerRegion(m_hWnd, m_pm);
      break;
    case WM_KILLFOCUS:
      result = OnKillFocus(wParam);
      break;
    case WM_CLOSE:
      if (m_pOwner != nullptr) {
        // The items go back while this window still exists, then the owner is laid out again at
        // its unchanged position and takes the focus. The message still continues to the paint
        // manager and the base class below.
        ReturnItemsToOwner();
        m_pOwner->SetPos(m_pOwner->GetPos(), true);
        m_pOwner->SetFocus();
      }
      break;
    case WM_CONTEXTMENU:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      // Right-button messages end here, so neither the paint manager nor the base class sees them.
      return 0;
    case WM_KEYDOWN:
      // Only this window closes: its parent menu stays open.
      if (wParam == VK_ESCAPE || wParam == VK_LEFT) CloseMenu(1);
      break;
    default:
      break;
  }
  if (m_pm.MessageHandler(uMsg, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

LRESULT CMenuWnd::OnCreate() {
  // The shadow stays off while the tree is attached and placed.
  const bool show_shadow = m_pOwner != nullptr ? CreateSubMenuTree() : CreateTopLevelTree();
  CControlUI* root = m_pm.GetRoot();
  // The root may be null when no tree was built, and a markup root need not be a menu; only a real
  // menu root learns its window.
  if (auto* menu = root != nullptr ? static_cast<CMenuUI*>(root->GetInterface(L"Menu")) : nullptr) {
    menu->SetMenuWnd(this);
  }
  m_pm.GetShadow()->ShowShadow(show_shadow);
  m_pm.GetShadow()->Create(&m_pm);
  return 0;
}

bool CMenuWnd::CreateSubMenuTree() {
  CPaintManagerUI* owner_manager = m_pOwner->GetManager();
  const LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
  ::SetWindowLongW(m_hWnd, GWL_STYLE,
                   (style & static_cast<LONG>(0xFF3FFFFF)) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  // A style changed through SetWindowLongW reaches the frame only after a SetWindowPos with
  // SWP_FRAMECHANGED; the size passed is the current client size.
  RECT client = {};
  ::GetClientRect(m_hWnd, &client);
  ::SetWindowPos(m_hWnd, nullptr, client.left, client.top, client.right - client.left,
                 client.bottom - client.top, SWP_FRAMECHANGED);
  m_pm.Init(m_hWnd);
  // The DPI is taken over before any item is measured, so the sub-menu is scaled like the menu it
  // opens from.
  m_pm.GetDpiScaler()->SetDPI(owner_manager->GetDpiScaler()->GetDPI());
  m_pLayout = new CMenuUI();
  m_pm.SetForceSharedResources(true);
  m_pLayout->SetManager(&m_pm, nullptr, true);
  if (LPCTSTR defaults = owner_manager->GetDefaultAttributeList(L"Menu")) {
    m_pLayout->ApplyAttributeList(defaults);
  }
  // The sub-menu borrows its items: they belong to the owner item.
  m_pLayout->GetList()->SetAutoDestroy(false);
  // Children that are not menu elements are skipped. The owner item keeps its own list of the
  // children, which PlaceSubMenu walks again for their sizes.
  for (int i = 0; i < m_pOwner->GetCount(); ++i) {
    CControlUI* child = m_pOwner->GetItemAt(i);
    if (!IsMenuElement(child)) continue;
    ListItemOf(child)->SetOwner(m_pLayout);
    m_pLayout->Add(child);
  }
  CShadowUI* shadow = m_pm.GetShadow();
  owner_manager->GetShadow()->CopyShadow(shadow);
  // Read after CopyShadow, so the value is the owner window's setting; OnCreate puts it back once
  // the menu is placed.
  const bool show_shadow = shadow->IsShowShadow();
  shadow->ShowShadow(false);
  m_pm.SetLayered(owner_manager->IsLayered());
  m_pm.AttachDialog(m_pLayout);
  m_pm.AddNotifier(this);
  PlaceSubMenu();
  return show_shadow;
}

bool CMenuWnd::CreateTopLevelTree() {
  m_pm.Init(m_hWnd);
  if (CPaintManagerUI* main = GetMenuObserver().GetMainManager()) {
    m_pm.GetDpiScaler()->SetDPI(main->GetDpiScaler()->GetDPI());
  }
  CLayoutBuilder builder;
  CControlUI* root = builder.Create(m_sXml.GetData(), nullptr, this, &m_pm, nullptr);
  CShadowUI* shadow = m_pm.GetShadow();
  const bool show_shadow = shadow->IsShowShadow();
  shadow->ShowShadow(false);
  if (root != nullptr) m_pm.AttachDialog(root);
  m_pm.AddNotifier(this);
  PlaceMenu();
  return show_shadow;
}

LRESULT CMenuWnd::OnKillFocus(WPARAM wParam) {
  const HWND focus = reinterpret_cast<HWND>(wParam);
  // The window gaining the focus may be null, for example when another program takes it; that
  // counts as leaving the chain. Moving from a menu to its own sub-menu finds a receiver and
  // closes nothing.
  if (focus != nullptr) {
    MenuReceiverIterator it(GetMenuObserver());
    while (MenuMenuReceiverImplBase* receiver = it.Next()) {
      auto* window = dynamic_cast<CMenuWnd*>(receiver);
      if (window != nullptr && window->GetHWND() == focus) return 0;
    }
  }
  GetMenuObserver().BroadcastReverse(MenuBroadcastParam{kMenuCloseAll, m_hWnd});
  return 0;
}

void CMenuWnd::PlaceMenu() {
  const RECT work = WorkAreaOf(m_hWnd);
  CControlUI* root = m_pm.GetRoot();
  if (root != nullptr) {
    // The root's estimate within the work area replaces the initial size; without a root the
    // manager's existing size is used.
    const SIZE estimate = root->EstimateSize(SIZE{work.right - work.left, work.bottom - work.top});
    m_pm.SetInitSize(estimate.cx, estimate.cy);
  }
  const SIZE size = m_pm.GetInitSize();
  const long long x = m_BasedPoint.x;
  const long long y = m_BasedPoint.y;
  long long left = x;
  long long top = y;
  // With the point at (500, 300) and a size of 200 x 120, right and bottom alignment give left 300
  // and top 180.
  if ((m_dwAlignment & MenuAlignRight) != 0) left = x - size.cx;
  if ((m_dwAlignment & MenuAlignBottom) != 0) top = y - size.cy;
  const RECT rc = SaturatedRect(left, top, left + size.cx, top + size.cy);
  ::SetForegroundWindow(m_hWnd);
  ::MoveWindow(m_hWnd, rc.left, rc.top, size.cx, size.cy, FALSE);
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, rc.left, rc.top, size.cx,
                 SaturatedInt(size.cy + VerticalInset(root)), SWP_SHOWWINDOW);
}

void CMenuWnd::PlaceSubMenu() {
  const HWND owner_window = PaintWindowOf(m_pOwner);
  const RECT owner_item = m_pOwner->GetPos();
  const RECT work = WorkAreaOf(m_hWnd);
  const SIZE available = {work.right - work.left, work.bottom - work.top};
  long long height = 0;
  long long width = 0;
  // Heights add up and the widest item sets the width, under the same filter CreateSubMenuTree
  // uses. Items of 150 x 30, 180 x 30 and 150 x 6 give 180 x 66.
  for (int i = 0; i < m_pOwner->GetCount(); ++i) {
    CControlUI* child = m_pOwner->GetItemAt(i);
    if (!IsMenuElement(child)) continue;
    const SIZE size = child->EstimateSize(available);
    height += size.cy;
    width = std::max<long long>(width, size.cx);
  }
  RECT owner_rect = {};
  ::GetWindowRect(owner_window, &owner_rect);
  // The owner item's top on the screen.
  POINT item_top = {owner_item.left, owner_item.top};
  ::MapWindowPoints(owner_window, HWND_DESKTOP, &item_top, 1);

  // The default place is level with the owner item, at the right edge of its window. With that
  // edge at 400, the item at 200 and a size of 180 x 66, the rectangle runs from (400, 200) to
  // (582, 266).
  long long top = item_top.y;
  long long bottom = top + height;
  long long left = owner_rect.right;
  long long right = left + width + 2;

  // Once a menu of the chain had to open to the left or above, the later ones keep that way.
  bool reach_right = false;
  bool reach_bottom = false;
  MenuReceiverIterator it(GetMenuObserver());
  while (MenuMenuReceiverImplBase* receiver = it.Next()) {
    auto* window = dynamic_cast<CMenuWnd*>(receiver);
    if (window == nullptr || window->GetHWND() == nullptr) continue;
    RECT rc = {};
    ::GetWindowRect(window->GetHWND(), &rc);
    // Both flags are overwritten on each turn, so the window that ends the walk decides. If an
    // earlier menu starts at 400 and the owner window spans 220 to 400, reach_right is set and a
    // 180 wide sub-menu goes to 40 through 220.
    reach_right = rc.left >= owner_rect.right;
    reach_bottom = rc.top >= owner_rect.bottom;
    if (window->GetHWND() == owner_window || reach_right || reach_bottom) break;
  }
  if (it.Current() == nullptr) reach_right = reach_bottom = false;
  if (reach_bottom) {
    bottom = owner_rect.top;
    top = bottom - height;
  }
  if (reach_right) {
    right = owner_rect.left;
    left = right - width;
  }

  // The work area pushes the menu back up, to the left, down or to the right.
  if (bottom > work.bottom) {
    // The menu flips to end where it began: with a work area bottom of 1040, a top of 1000 and a
    // height of 66, it moves to 934 through 1000.
    bottom = top;
    top = bottom - height;
  }
  if (right > work.right) {
    right = owner_rect.left;
    left = right - width;
  }
  // The top and left checks come last and undo a flip that left the work area, so a menu that fits
  // on neither side returns to the item's top or the owner's right edge.
  if (top < work.top) {
    top = item_top.y;
    bottom = top + height;
  }
  if (left < work.left) {
    left = owner_rect.right;
    right = left + width;
  }
  const RECT rc = SaturatedRect(left, top, right, bottom);
  ::MoveWindow(m_hWnd, rc.left, rc.top, SaturatedInt(right - left),
               SaturatedInt(bottom - top + VerticalInset(m_pLayout)), FALSE);
}

void CMenuWnd::ReturnItemsToOwner() {
  // Runs from WM_CLOSE and again from OnFinalMessage, so it has to bear repetition; both callers
  // make sure there is an owner.
  m_pOwner->SetManager(m_pOwner->GetManager(), m_pOwner->GetParent(), false);
}

void CMenuWnd::OnFinalMessage(HWND /*hWnd*/) {
  // Leaving comes first, so no broadcast can reach an object about to be deleted. The owner item
  // is told next, while the object still exists, and the deletion stays last because no member may
  // be touched after it.
  DetachFromObservers();
  if (m_pOwner == nullptr) return;
  // A window destroyed without closing first, with its owner window, hands the items back here.
  ReturnItemsToOwner();
  m_pOwner->OnSubMenuClosed();
  // A top-level window belongs to the code that created it; a sub-menu window to itself.
  if (!m_bInDestructor) delete this;
}

}  // namespace uifw
