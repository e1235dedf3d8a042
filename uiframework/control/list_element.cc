// CListElementUI, the list items' background painter and their clipped invalidation.
#include "uiframework/control/list_element.h"

#include "uiframework/control/container.h"
#include "uiframework/control/saturate.h"
#include "uiframework/control/scroll_bar.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

// Paints list items from the ListInfo record of their owner and invalidates only the part of an
// item that can be seen. CListElementUI keeps its index, selected flag and state bits beside a
// plain owner pointer, which SetOwner stores and the destructor does not release. Select tells the
// owner first and then repaints through InvalidateItem, which clips the item to its container and
// ancestors. Events that do not activate the item go on to the owner, or to the base control when
// there is none. Without an owner DrawItemBk paints nothing.
void InvalidateItem(CControlUI* pControl) {
  if (pControl == nullptr || !pControl->IsVisible()) return;
  CControlUI* parent = pControl->GetParent();
  auto* container =
      parent != nullptr ? static_cast<CContainerUI*>(parent->GetInterface(L"Container")) : nullptr;
  if (container == nullptr) {
    pControl->Invalidate();
    return;
  }
  // The clip starts as the container's painted area less its inset and visible scroll bars. With a
  // container 0 to 200 wide, no inset and a bar of 16, an item as wide as the container repaints
  // only 0 to 184.
  RECT rc = container->GetPaintPos();
  rc = DeflatedRect(rc, container->GetInset());
  if (CScrollBarUI* bar = container->GetVerticalScrollBar(); bar != nullptr && bar->IsVisible()) {
    rc.right = SaturatedInt(static_cast<long long>(rc.right) - bar->GetFixedWidth());
  }
  if (CScrollBarUI* bar = container->GetHorizontalScrollBar(); bar != nullptr && bar->IsVisible()) {
    rc.bottom = SaturatedInt(static_cast<long long>(rc.bottom) - bar->GetFixedHeight());
  }
  const RECT& pos = pControl->GetPos();
  // IntersectRect returns zero when nothing overlaps, so an item scrolled wholly out of view asks
  // for no repaint.
  if (!::IntersectRect(&rc, &rc, &pos)) return;
  for (CControlUI* ancestor = parent; ancestor != nullptr; ancestor = ancestor->GetParent()) {
    const RECT paint = ancestor->GetPaintPos();
    if (!::IntersectRect(&rc, &rc, &paint)) return;
  }
  if (CPaintManagerUI* manager = pControl->GetManager()) manager->Invalidate(rc);
}

void DrawListItemBk(HDC hDC, CControlUI& item, IListOwnerUI& owner, int iIndex, bool bHot,
                    bool bSelected, const RECT& rcItem) {
  const ListInfo* info = owner.GetListInfo();
  const bool even = iIndex % 2 == 0;
  const bool enabled = item.IsEnabled();
  // Zero means no fill, which is what odd rows get under bAlternateBk. The tests below run from
  // weakest to strongest state, so disabled beats selected and selected beats hot. A state colour
  // of zero leaves the earlier choice: a hot, selected row without a selected colour keeps the hot
  // one.
  DWORD color = (!info->bAlternateBk || even) ? info->dwBkColor : 0;
  if (bHot && info->dwHotBkColor != 0) color = info->dwHotBkColor;
  if (bSelected && info->dwSelectedBkColor != 0) color = info->dwSelectedBkColor;
  if (!enabled && info->dwDisabledBkColor != 0) color = info->dwDisabledBkColor;
  if (color != 0) CDrawEngine::DrawColor(hDC, rcItem, item.GetAdjustColor(color));

  // A state image that draws ends the painting, so the row gets no grid lines either. An empty or
  // failed image falls through to the next candidate.
  if (!enabled && !info->sDisabledImage.IsEmpty() &&
      item.DrawImage(hDC, info->sDisabledImage.GetData())) {
    return;
  }
  if (bSelected && !info->sSelectedImage.IsEmpty() &&
      item.DrawImage(hDC, info->sSelectedImage.GetData())) {
    return;
  }
  if (bHot && !info->sHotImage.IsEmpty() && item.DrawImage(hDC, info->sHotImage.GetData())) {
    return;
  }

  LPCTSTR own_image = item.GetBkImage();
  // The item's own image replaces the list's sBkImage even on odd alternate rows, where neither is
  // drawn. This branch goes on to the grid lines, while a drawn sBkImage returns before them.
  if (own_image != nullptr && own_image[0] != L'\0') {
    if (!info->bAlternateBk || even) item.DrawImage(hDC, own_image);
  } else if (!info->sBkImage.IsEmpty() && item.DrawImage(hDC, info->sBkImage.GetData())) {
    return;
  }

  if (info->dwLineColor == 0) return;
  const DWORD line = item.GetAdjustColor(info->dwLineColor);
  if (info->bShowRowLine) {
    // The line lies on the last pixel row inside the item: a bottom of 40 gives y = 39.
    CDrawEngine::DrawLine(
        hDC, RECT{rcItem.left, rcItem.bottom - 1, rcItem.right, rcItem.bottom - 1}, 1, line);
  }
  if (info->bShowColumnLine) {
    // The cap keeps the index into rcColumn below kListMaxColumns, whatever nColumns says.
    const int columns = info->nColumns < kListMaxColumns ? info->nColumns : kListMaxColumns;
    for (int i = 0; i < columns; ++i) {
      const int x = info->rcColumn[i].right - 1;
      CDrawEngine::DrawLine(hDC, RECT{x, rcItem.top, x, rcItem.bottom}, 1, line);
    }
  }
}

bool ActivateItemOnEvent(CControlUI& item, const ControlEvent& event) {
  const bool activating =
      event.Type == UIEVENT_DBLCLICK || (event.Type == UIEVENT_KEYDOWN && event.chKey == VK_RETURN);
  if (!activating) return false;
  // A disabled item still reports the event as handled, so DoEvent does not pass it to the owner.
  if (item.IsEnabled()) {
    item.Activate();
    InvalidateItem(&item);
  }
  return true;
}

CListElementUI::CListElementUI() = default;

CListElementUI::~CListElementUI() = default;

LPCTSTR CListElementUI::GetClass() const { return L"ListElementUI"; }

LPVOID CListElementUI::GetInterface(LPCTSTR name) {
  // Each cast must name the type that callers cast the void pointer back to: with two base
  // classes, the IListItemUI part has its own address within the object.
  if (CompareNoCaseAscii(name, L"ListItem") == 0) return static_cast<IListItemUI*>(this);
  if (CompareNoCaseAscii(name, L"ListElement") == 0) return static_cast<CListElementUI*>(this);
  return CControlUI::GetInterface(name);
}

UINT CListElementUI::GetControlFlags() const { return ControlFlagWantReturn; }

bool CListElementUI::Activate() {
  if (!CControlUI::Activate()) return false;
  if (m_pManager != nullptr) m_pManager->SendNotify(this, L"itemactivate");
  return true;
}

void CListElementUI::SetVisible(bool visible) {
  CControlUI::SetVisible(visible);
  // The flag is cleared before the owner is called, so a call back into this item already finds it
  // unselected.
  if (!IsVisible() && m_bSelected) {
    m_bSelected = false;
    if (m_pOwner != nullptr) m_pOwner->SelectItem(-1);
  }
}

void CListElementUI::SetEnabled(bool enable) {
  CControlUI::SetEnabled(enable);
  if (!IsEnabled()) m_uButtonState = 0;
}

int CListElementUI::GetIndex() const { return m_iIndex; }

void CListElementUI::SetIndex(int iIndex) { m_iIndex = iIndex; }

IListOwnerUI* CListElementUI::GetOwner() { return m_pOwner; }

void CListElementUI::SetOwner(CControlUI* pOwner) { m_pOwner = ListOwnerOf(pOwner); }

bool CListElementUI::IsSelected() const { return m_bSelected; }

bool CListElementUI::Select(bool bSelect) {
  if (!IsEnabled()) return false;
  // This call comes before the comparison, so it is made even when the flag already matches, and a
  // change the owner makes to m_bSelected counts below.
  if (m_pOwner != nullptr) m_pOwner->UnSelectItem(m_iIndex, true);
  if (bSelect == m_bSelected) return true;
  m_bSelected = bSelect;
  if (m_pOwner != nullptr) {
    if (bSelect) {
      m_pOwner->SelectItem(m_iIndex);
    } else {
      m_pOwner->UnSelectItem(m_iIndex);
    }
  }
  InvalidateItem(this);
  return true;
}

bool CListElementUI::SelectMulti(bool bSelect) {
  if (!IsEnabled()) return false;
  // Unlike Select, this changes only the item's own flag and tells the owner nothing.
  if (bSelect != m_bSelected) {
    m_bSelected = bSelect;
    InvalidateItem(this);
  }
  return true;
}

bool CListElementUI::IsExpanded() const { return false; }

bool CListElementUI::Expand(bool /*bExpand*/) { return false; }

void CListElementUI::DrawItemBk(HDC hDC, const RECT& rcItem) {
  if (m_pOwner == nullptr) return;
  DrawListItemBk(hDC, *this, *m_pOwner, m_iIndex, (m_uButtonState & kListItemStateHot) != 0,
                 m_bSelected, rcItem);
}

void CListElementUI::DoEvent(ControlEvent& event) {
  const bool mouse = IsMouseEventType(event.Type);
  // Disabling the mouse blocks only mouse events here: Return still activates the item, while a
  // double click goes on to the owner.
  if ((IsMouseEnabled() || !mouse) && ActivateItemOnEvent(*this, event)) return;
  if (m_pOwner != nullptr) {
    m_pOwner->DoEvent(event);
  } else {
    CControlUI::DoEvent(event);
  }
}

void CListElementUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  // Any value selects: the key alone asks for the selection.
  if (CompareNoCaseAscii(pstrName, L"selected") == 0) {
    // Select refuses a disabled item, so the key has no effect if the item is already disabled
    // when it is read.
    Select();
    return;
  }
  CControlUI::SetAttribute(pstrName, pstrValue);
}

void DrawListItemText(HDC hDC, CControlUI& item, IListOwnerUI& owner, bool bHot, bool bSelected,
                      const RECT& rcItem, UINT extra_style) {
  CPaintManagerUI* manager = item.GetManager();
  const CUIString text = item.GetText();
  if (text.IsEmpty() || manager == nullptr) return;
  const ListInfo* info = owner.GetListInfo();
  DWORD color = info->dwTextColor;
  // Unlike the background colours, a state's text colour applies even when it is zero. The last
  // matching test wins, with disabled strongest.
  if (bHot) color = info->dwHotTextColor;
  if (bSelected) color = info->dwSelectedTextColor;
  if (!item.IsEnabled()) color = info->dwDisabledTextColor;
  // Scaling works on a copy; scaling the owner's record in place would enlarge the padding again
  // with each item drawn.
  RECT padding = info->rcTextPadding;
  manager->GetDpiScaler()->ScaleRect(&padding);
  RECT rc = DeflatedRect(rcItem, padding);
  const UINT style = info->uTextStyle | extra_style;
  if (info->bShowHtml) {
    int links = 0;
    CDrawEngine::DrawHtmlText(hDC, manager, rc, text.GetData(), color, nullptr, nullptr, links,
                              info->nFont, style);
  } else {
    CDrawEngine::DrawText(hDC, manager, rc, text.GetData(), color, info->nFont, style);
  }
}

}  // namespace uifw
