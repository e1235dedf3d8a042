// CListLabelElementUI: selection by mouse, hot tracking and the item's single text.
#include "uiframework/control/list_label_element.h"

#include <new>

#include "uiframework/control/saturate.h"

namespace uifw {

// Gives a list item its mouse behaviour and draws it as a single text. DoEvent turns presses into
// selection, releases into "itemclick", and enter and leave into the hot bit, and it passes other
// events to CListElementUI. DrawItemText reads that hot bit on the next paint. Text style and
// height come from the owner's ListInfo, so an item without an owner measures zero and draws no
// text.
CListLabelElementUI::CListLabelElementUI() = default;

CListLabelElementUI::~CListLabelElementUI() = default;

CControlUI* CListLabelElementUI::CreateControl() {
  return new (std::nothrow) CListLabelElementUI();
}

LPCTSTR CListLabelElementUI::GetClass() const { return L"ListLabelElementUI"; }

LPVOID CListLabelElementUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"ListLabelElement") == 0) {
    return static_cast<CListLabelElementUI*>(this);
  }
  return CListElementUI::GetInterface(name);
}

void CListLabelElementUI::DoEvent(ControlEvent& event) {
  if (PassOnMouseEvent<CListElementUI>(*this, m_pOwner, event)) return;
  // A right press selects only if the owner's bRSelected is set; otherwise it goes on to the base
  // class.
  const bool rselect = event.Type == UIEVENT_RBUTTONDOWN && m_pOwner != nullptr &&
                       m_pOwner->GetListInfo()->bRSelected;
  if (event.Type == UIEVENT_BUTTONDOWN || rselect) {
    if (!IsEnabled()) return;
    if (event.Type == UIEVENT_BUTTONDOWN && IsRichEvent() && m_pManager != nullptr) {
      m_pManager->SendNotify(this, L"buttondown");
    }
    // Ctrl or Shift extends the selection through the owner; without an owner the item falls back
    // to selecting itself.
    if ((event.wKeyState & (MK_CONTROL | MK_SHIFT)) != 0 && m_pOwner != nullptr) {
      m_pOwner->SelectMultiItem(m_iIndex);
    } else {
      Select();
    }
    return;
  }
  if (event.Type == UIEVENT_BUTTONUP) {
    if (IsEnabled() && m_pManager != nullptr) m_pManager->SendNotify(this, L"itemclick");
    return;
  }
  if (event.Type == UIEVENT_MOUSEENTER) {
    if (IsEnabled()) {
      m_uButtonState |= kListItemStateHot;
      InvalidateItem(this);
      if (IsRichEvent() && m_pManager != nullptr) m_pManager->SendNotify(this, L"mouseenter");
    }
    return;
  }
  if (event.Type == UIEVENT_MOUSELEAVE) {
    // The hot bit is tested rather than IsEnabled, so an item disabled under the mouse can still
    // lose its highlight.
    if ((m_uButtonState & kListItemStateHot) != 0) {
      m_uButtonState &= ~kListItemStateHot;
      InvalidateItem(this);
      if (IsRichEvent() && m_pManager != nullptr) m_pManager->SendNotify(this, L"mouseleave");
    }
    return;
  }
  CListElementUI::DoEvent(event);
}

SIZE CListLabelElementUI::EstimateSize(SIZE szAvailable) {
  if (m_pOwner == nullptr) return SIZE{0, 0};
  SIZE size = GetFixedSize();
  // With font height 16 and scaled paddings of 2 above and below, the height is 16 + 8 + 2 + 2 =
  // 28.
  if (size.cy == 0 && m_pManager != nullptr) {
    const ListInfo* info = m_pOwner->GetListInfo();
    const RECT padding = ScaledRect(info->rcTextPadding);
    size.cy =
        SaturatedInt(static_cast<long long>(m_pManager->GetFontInfo(info->nFont)->tm.tmHeight) + 8 +
                     padding.top + padding.bottom);
  }
  if (size.cx == 0) size.cx = szAvailable.cx;
  return size;
}

bool CListLabelElementUI::DoPaint(HDC hDC, const RECT& /*rcPaint*/, CControlUI* /*pStopControl*/) {
  // The background goes first, as it would otherwise cover the text.
  DrawItemBk(hDC, m_rcItem);
  DrawItemText(hDC, m_rcItem);
  return true;
}

void CListLabelElementUI::DrawItemText(HDC hDC, const RECT& rcItem) {
  if (m_pOwner == nullptr) return;
  DrawListItemText(hDC, *this, *m_pOwner, (m_uButtonState & kListItemStateHot) != 0, IsSelected(),
                   rcItem, 0);
}

}  // namespace uifw
