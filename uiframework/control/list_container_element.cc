// CListContainerElementUI: selection, hot tracking and column or grid placement of a list item
// that holds controls.
#include "uiframework/control/list_container_element.h"

#include <new>

#include "uiframework/control/list.h"
#include "uiframework/control/list_element.h"
#include "uiframework/control/list_header.h"
#include "uiframework/control/saturate.h"

namespace uifw {

// Makes a row of child controls behave as a list item. DoEvent turns button presses into selection
// changes, tracks the hot state, sends notifications and hands what it doesn't use to the owning
// list. The index, selected flag and hot bit kept here are what DrawItemBk passes on for painting
// the row's background. SetOwner has to come before SetPos, which places nothing without an owner
// because the list's type and header decide where the row and its children go.
CListContainerElementUI::CListContainerElementUI() = default;

CListContainerElementUI::~CListContainerElementUI() = default;

CControlUI* CListContainerElementUI::CreateControl() {
  return new (std::nothrow) CListContainerElementUI();
}

LPCTSTR CListContainerElementUI::GetClass() const { return L"ListContainerElementUI"; }

LPVOID CListContainerElementUI::GetInterface(LPCTSTR name) {
  // The class has two bases, and the result travels as a void pointer. The cast picks the
  // IListItemUI part, whose address differs from that of the layout part, so a caller can cast the
  // pointer straight back to that interface.
  if (CompareNoCaseAscii(name, L"ListItem") == 0) return static_cast<IListItemUI*>(this);
  if (CompareNoCaseAscii(name, L"ListContainerElement") == 0) {
    return static_cast<CListContainerElementUI*>(this);
  }
  return CContainerUI::GetInterface(name);
}

UINT CListContainerElementUI::GetControlFlags() const { return ControlFlagWantReturn; }

bool CListContainerElementUI::Activate() {
  // The notification goes out only if the base class accepts the activation.
  if (!CControlUI::Activate()) return false;
  if (m_pManager != nullptr) m_pManager->SendNotify(this, L"itemactivate");
  return true;
}

int CListContainerElementUI::GetIndex() const { return m_iIndex; }

void CListContainerElementUI::SetIndex(int iIndex) { m_iIndex = iIndex; }

IListOwnerUI* CListContainerElementUI::GetOwner() { return m_pOwner; }

void CListContainerElementUI::SetOwner(CControlUI* pOwner) { m_pOwner = ListOwnerOf(pOwner); }

void CListContainerElementUI::SetVisible(bool visible) {
  CContainerUI::SetVisible(visible);
  // A hidden item can't stay selected. The flag is cleared before the owner is told to select -1,
  // so the item already reads as unselected if the owner asks during that call.
  if (!IsVisible() && m_bSelected) {
    m_bSelected = false;
    if (m_pOwner != nullptr) m_pOwner->SelectItem(-1);
  }
}

void CListContainerElementUI::SetEnabled(bool enable) {
  // The children keep their own state.
  CControlUI::SetEnabled(enable);
  // A disabled item ignores mouse enter, so a hot bit left set here would keep the row drawn as
  // hot until the mouse leaves.
  if (!IsEnabled()) m_uButtonState = 0;
}

bool CListContainerElementUI::IsSelected() const { return m_bSelected; }

bool CListContainerElementUI::Select(bool bSelect) {
  if (!IsEnabled()) return false;
  // The owner is asked to drop the other items even when this one is already selected, so a plain
  // click on one of several selected rows gets past the equality test below only after that
  // request.
  if (m_pOwner != nullptr) m_pOwner->UnSelectItem(m_iIndex, true);
  if (bSelect == m_bSelected) return true;
  // The flag changes before the owner is called. If the owner calls Select with the same value in
  // return, the test above ends the exchange instead of letting it recurse.
  m_bSelected = bSelect;
  if (m_pOwner != nullptr) {
    if (bSelect) {
      m_pOwner->SelectItem(m_iIndex);
    } else {
      m_pOwner->UnSelectItem(m_iIndex);
      m_pOwner->UnSelectAllItems();
    }
  }
  InvalidateItem(this);
  return true;
}

// Changes this item's flag alone and leaves the other items as they are; unlike Select, it makes
// no call to the owner. It returns true for an enabled item even when the state was already as
// asked.
bool CListContainerElementUI::SelectMulti(bool bSelect) {
  if (!IsEnabled()) return false;
  if (bSelect != m_bSelected) {
    m_bSelected = bSelect;
    InvalidateItem(this);
  }
  return true;
}

bool CListContainerElementUI::IsExpanded() const { return false; }

bool CListContainerElementUI::Expand(bool /*bExpand*/) { return false; }

// Empty because the row's content is shown by its child controls.
void CListContainerElementUI::DrawItemText(HDC /*hDC*/, const RECT& /*rcItem*/) {}

void CListContainerElementUI::DrawItemBk(HDC hDC, const RECT& rcItem) {
  if (m_pOwner == nullptr) return;
  DrawListItemBk(hDC, *this, *m_pOwner, m_iIndex, (m_uButtonState & kListItemStateHot) != 0,
                 m_bSelected, rcItem);
}

void CListContainerElementUI::DoEvent(ControlEvent& event) {
  if (PassOnMouseEvent<CContainerUI>(*this, m_pOwner, event)) return;
  // Events not used here go to the list, which handles scrolling and keys for its items, or to the
  // container when the item stands alone.
  auto forward = [this, &event] {
    if (m_pOwner != nullptr) {
      m_pOwner->DoEvent(event);
    } else {
      CContainerUI::DoEvent(event);
    }
  };
  if (ActivateItemOnEvent(*this, event)) return;
  // The right button selects only if the list's bRSelected is set; otherwise the press falls
  // through to forward.
  const bool rselect = event.Type == UIEVENT_RBUTTONDOWN && m_pOwner != nullptr &&
                       m_pOwner->GetListInfo()->bRSelected;
  if (event.Type == UIEVENT_BUTTONDOWN || rselect) {
    // With Control held, the press toggles this item; without it, Select makes it the single
    // selection. A press on a disabled item changes nothing but still ends here, so the list
    // doesn't see it.
    if (IsEnabled()) {
      if ((event.wKeyState & MK_CONTROL) != 0) {
        SelectMulti(!IsSelected());
      } else {
        Select();
      }
    }
    return;
  }
  switch (event.Type) {
    case UIEVENT_BUTTONUP:
      if (IsEnabled() && m_pManager != nullptr) m_pManager->SendNotify(this, L"itemclick");
      return;
    case UIEVENT_MOUSEENTER:
      if (IsEnabled()) {
        m_uButtonState |= kListItemStateHot;
        InvalidateItem(this);
        if (IsRichEvent() && m_pManager != nullptr) m_pManager->SendNotify(this, L"mouseenter");
      }
      return;
    case UIEVENT_MOUSELEAVE:
      // The test is on the hot bit rather than on IsEnabled, so a leave notification is sent only
      // after an enter that took effect and wasn't cancelled by disabling the item.
      if ((m_uButtonState & kListItemStateHot) != 0) {
        m_uButtonState &= ~kListItemStateHot;
        InvalidateItem(this);
        if (IsRichEvent() && m_pManager != nullptr) m_pManager->SendNotify(this, L"mouseleave");
      }
      return;
    case UIEVENT_TIMER:
      if (m_pManager != nullptr) m_pManager->SendNotify(this, L"timer", event.wParam, event.lParam);
      return;
    case UIEVENT_CONTEXTMENU:
      // Without a context menu of its own, the item lets the event go on to the list.
      if (IsContextMenuUsed()) {
        if (m_pManager != nullptr) {
          m_pManager->SendNotify(this, L"menu", event.wParam, event.lParam);
        }
        return;
      }
      break;
    default:
      break;
  }
  forward();
}

void CListContainerElementUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  // Any value selects: the key alone asks for the selection.
  if (CompareNoCaseAscii(pstrName, L"selected") == 0) {
    Select();
    return;
  }
  CContainerUI::SetAttribute(pstrName, pstrValue);
}

SIZE CListContainerElementUI::EstimateSize(SIZE szAvailable) {
  // Takes the size from the item's own settings and skips the layout's estimate, so the children
  // have no part in it.
  return CControlUI::EstimateSize(szAvailable);
}

bool CListContainerElementUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
  // The background comes first so that the container's painting, children included, lies over it.
  DrawItemBk(hDC, m_rcItem);
  return CContainerUI::DoPaint(hDC, rcPaint, pStopControl);
}

void CListContainerElementUI::SetPos(RECT rc, bool bNeedInvalidate) {
  if (m_pOwner == nullptr) return;
  const int type = m_pOwner->GetListType();
  const int width = GetFixedWidth();
  if (type == kListTypeList && width > 0) {
    const long long columns = (static_cast<long long>(rc.right) - rc.left) / width;
    if (columns >= 1) {
      const long long height = static_cast<long long>(rc.bottom) - rc.top;
      const long long index = m_iIndex < 0 ? 0 : m_iIndex;
      const long long left = rc.left + width * (index % columns);
      // The body hands over a rectangle stacked one item per row, so the surplus rows are taken
      // back. With 3 columns and height 20, item 5 arrives 100 below the first; subtracting (5 -
      // 1) * 20 leaves 20, the second row, and 5 % 3 puts it in the third column. This relies on
      // items of equal height with no gaps.
      const long long top = rc.top - (index - index / columns) * height;
      rc = SaturatedRect(left, top, left + width, top + height);
    }
  }
  CHorizontalLayoutUI::SetPos(rc, bNeedInvalidate);

  // Tree views line their rows up with no header; lists line the children up with theirs.
  if (type != kListTypeList) return;
  // The cast relies on the type test above: only an owner of this list type is taken to be an
  // IListUI.
  auto* list = static_cast<IListUI*>(m_pOwner);
  CListHeaderUI* header = list->GetHeader();
  if (header == nullptr || !header->IsVisible()) return;
  // Children beyond the last column, and columns beyond the last child, are left alone.
  const int count = header->GetCount() < GetCount() ? header->GetCount() : GetCount();
  for (int i = 0; i < count; ++i) {
    const RECT& column = header->GetItemAt(i)->GetPos();
    // A column with both edges at 0 has no position to line up with, so the child keeps the place
    // the layout gave it.
    if (column.left == 0 && column.right == 0) continue;
    CControlUI* child = GetItemAt(i);
    const RECT& pos = child->GetPos();
    // Only the horizontal edges come from the column; top and bottom stay as the row's layout set
    // them.
    child->SetPos(RECT{column.left, pos.top, column.right, pos.bottom}, false);
  }
}

}  // namespace uifw
