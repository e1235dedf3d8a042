// CListTextElementUI: per-column texts and colours, from the list's text callback or the item,
// with clickable links in HTML-like cells.
#include "uiframework/control/list_text_element.h"

#include <new>

#include "uiframework/control/saturate.h"
#include "uiframework/core/resource_catalog.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

// Draws one text per list column and makes links in HTML-like cells clickable. DrawItemText takes
// each cell from the list's text callback, or from the item's own arrays if there is none, and
// records the link rectangles as it paints. DoEvent tests the mouse against those rectangles, so
// hits always refer to the latest paint. Whatever is not about links goes on to
// CListLabelElementUI.
CListTextElementUI::CListTextElementUI() = default;

CListTextElementUI::~CListTextElementUI() {
  // The array holds bare pointers, so the strings made by SetText must be deleted here; columns
  // never set hold null, which delete accepts.
  for (int i = 0; i < m_aTexts.GetSize(); ++i) delete static_cast<CUIString*>(m_aTexts[i]);
}

CControlUI* CListTextElementUI::CreateControl() { return new (std::nothrow) CListTextElementUI(); }

LPCTSTR CListTextElementUI::GetClass() const { return L"ListTextElementUI"; }

LPVOID CListTextElementUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"ListTextElement") == 0) {
    return static_cast<CListTextElementUI*>(this);
  }
  return CListLabelElementUI::GetInterface(name);
}

UINT CListTextElementUI::GetControlFlags() const {
  // The cursor flag is given only while the last paint left links, since this class changes the
  // cursor only over them.
  return (IsEnabled() && m_nLinks > 0) ? ControlFlagWantReturn | ControlFlagSetCursor
                                       : ControlFlagWantReturn;
}

void CListTextElementUI::SetOwner(CControlUI* pOwner) {
  CListElementUI::SetOwner(pOwner);
  // An owner that does not answer to "IList" leaves this null, and then DrawItemText draws
  // nothing.
  m_pListOwner =
      pOwner != nullptr ? static_cast<IListUI*>(pOwner->GetInterface(L"IList")) : nullptr;
}

LPCTSTR CListTextElementUI::GetText(int iIndex) const {
  auto* text = static_cast<CUIString*>(m_aTexts.GetAt(iIndex));
  return text != nullptr ? text->GetData() : nullptr;
}

void CListTextElementUI::SetText(int iIndex, LPCTSTR pstrText) {
  if (iIndex < 0 || iIndex >= kListMaxColumns) return;
  // Fills the gap with null slots: setting column 3 of an empty item adds four and then puts a
  // string in the last.
  while (m_aTexts.GetSize() <= iIndex) {
    if (!m_aTexts.Add(nullptr)) return;
  }
  auto* text = static_cast<CUIString*>(m_aTexts[iIndex]);
  if (text == nullptr) {
    text = new (std::nothrow) CUIString();
    if (text == nullptr) return;
    m_aTexts.SetAt(iIndex, text);
  }
  *text = pstrText != nullptr ? pstrText : L"";
  InvalidateItem(this);
}

DWORD CListTextElementUI::GetTextColor(int iIndex) const {
  // The colour is kept in the pointer value itself, so nothing is allocated or freed; a padded
  // null slot reads as 0.
  return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(m_aTextColors.GetAt(iIndex)));
}

void CListTextElementUI::SetTextColor(int iIndex, DWORD dwColor) {
  if (iIndex < 0 || iIndex >= kListMaxColumns) return;
  while (m_aTextColors.GetSize() <= iIndex) {
    if (!m_aTextColors.Add(nullptr)) return;
  }
  m_aTextColors.SetAt(iIndex, reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(dwColor)));
  InvalidateItem(this);
}

int CListTextElementUI::LinkAt(POINT pt) const {
  for (int i = 0; i < m_nLinks; ++i) {
    if (::PtInRect(&m_rcLinks[i], pt)) return i;
  }
  return -1;
}

void CListTextElementUI::DoEvent(ControlEvent& event) {
  if (PassOnMouseEvent<CListLabelElementUI>(*this, m_pListOwner, event)) return;
  if (event.Type == UIEVENT_SETCURSOR && LinkAt(event.ptMouse) >= 0) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return;
  }
  if (event.Type == UIEVENT_BUTTONUP && IsEnabled()) {
    const int link = LinkAt(event.ptMouse);
    if (link >= 0) {
      if (m_pManager != nullptr) m_pManager->SendNotify(this, L"link", link);
      // Returning here keeps a click on a link from also being sent as "itemclick" by the base
      // class.
      return;
    }
  }
  if (event.Type == UIEVENT_MOUSEMOVE && m_nLinks > 0) {
    const int link = LinkAt(event.ptMouse);
    // Repaints only when the mouse crosses from one link to another or to none, not on every move.
    if (link != m_nHoverLink) {
      m_nHoverLink = link;
      Invalidate();
    }
  }
  if (event.Type == UIEVENT_MOUSELEAVE && m_nHoverLink >= 0) {
    Invalidate();
    m_nHoverLink = -1;
  }
  CListLabelElementUI::DoEvent(event);
}

SIZE CListTextElementUI::EstimateSize(SIZE /*szAvailable*/) {
  SIZE size = GetFixedSize();
  // Only the height is worked out; the width stays at the fixed width, even when that is 0.
  if (size.cy == 0 && m_pListOwner != nullptr && m_pManager != nullptr) {
    const ListInfo* info = m_pListOwner->GetListInfo();
    size.cy =
        SaturatedInt(static_cast<long long>(m_pManager->GetFontInfo(info->nFont)->tm.tmHeight) + 8 +
                     info->rcTextPadding.top + info->rcTextPadding.bottom);
  }
  return size;
}

void CListTextElementUI::DrawItemText(HDC hDC, const RECT& rcItem) {
  if (m_pListOwner == nullptr || m_pManager == nullptr) return;
  const ListInfo* info = m_pListOwner->GetListInfo();
  IListTextCallbackUI* callback = m_pListOwner->GetTextCallback();
  const bool hot = (m_uButtonState & kListItemStateHot) != 0;
  // Disabled outranks selected, and selected outranks hot. The colour choice further down keeps
  // this ranking by letting later lines overwrite earlier ones.
  const int state = !IsEnabled() ? 3 : IsSelected() ? 2 : hot ? 1 : 0;
  const int columns = info->nColumns < kListMaxColumns ? info->nColumns : kListMaxColumns;
  // The count restarts with each paint and grows cell by cell.
  m_nLinks = 0;
  for (int i = 0; i < columns; ++i) {
    const RECT& column = info->rcColumn[i];
    // The sides come from the list's shared column rectangle, the top and bottom from this item.
    RECT rc = DeflatedRect(RECT{column.left, rcItem.top, column.right, rcItem.bottom},
                           info->rcTextPadding);
    CUIString text;
    DWORD color = 0;
    // A callback replaces the item's own texts and colours entirely; they are not used even where
    // it returns null, which gives an empty cell.
    if (callback != nullptr) {
      LPCTSTR cell = callback->GetItemText(this, m_iIndex, i);
      text = cell != nullptr ? cell : L"";
      color = callback->GetItemTextColor(this, m_iIndex, i, state);
    } else {
      LPCTSTR cell = GetText(i);
      text = cell != nullptr ? cell : L"";
      if (IsResourceText()) text = CResourceCatalog::GetInstance()->GetText(text.GetData());
      // The list's colour applies only while the item has no colours at all; after one
      // SetTextColor each column reads its own slot.
      color = m_aTextColors.IsEmpty() ? info->dwTextColor : GetTextColor(i);
      if (hot) color = info->dwHotTextColor;
      if (IsSelected()) color = info->dwSelectedTextColor;
      if (!IsEnabled()) color = info->dwDisabledTextColor;
    }
    if (info->bShowHtml) {
      // Passes in the room left and gets back the number of links found. If the first cell has 2,
      // the next one writes from slot 2 and may use kMaxLinks - 2.
      int links = kMaxLinks - m_nLinks;
      CDrawEngine::DrawHtmlText(hDC, m_pManager, rc, text.GetData(), color, &m_rcLinks[m_nLinks],
                                &m_sLinks[m_nLinks], links, info->nFont, info->uTextStyle);
      m_nLinks += links;
    } else {
      CDrawEngine::DrawText(hDC, m_pManager, rc, text.GetData(), color, info->nFont,
                            info->uTextStyle);
    }
  }
  // Clears what a previous paint with more links left in the unused slots.
  for (int i = m_nLinks; i < kMaxLinks; ++i) {
    m_rcLinks[i] = RECT{0, 0, 0, 0};
    m_sLinks[i].Empty();
  }
}

}  // namespace uifw
