// CListTextExtElementUI: column texts, links bounded by the row's link table, the row's check
// box, and the click that opens a cell editor of an extended list.
#include "uiframework/control/list_text_ext_element.h"

#include <cwchar>
#include <new>

#include "uiframework/control/list.h"
#include "uiframework/control/list_ex.h"
#include "uiframework/control/saturate.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

// Draws a list row as one text per header column and turns mouse input on it into link
// notifications, check box toggles and requests for a cell editor. SetOwner looks up the list;
// columns, padding, font and colours are then read from it on demand, so a row without an owner
// has zero columns. Painting and input share the link table: DrawItemText rebuilds it, and DoEvent
// tests the mouse against the rectangles that the last drawing left there. Check boxes and editors
// also need an owner that answers "ListEx".
CListTextExtElementUI::CListTextExtElementUI() = default;

CListTextExtElementUI::~CListTextExtElementUI() {
  // The row owns these strings. Slots that were never filled, or were cleared, hold null, which
  // delete accepts.
  for (int i = 0; i < m_aColumnTexts.GetSize(); ++i) {
    delete static_cast<CUIString*>(m_aColumnTexts[i]);
  }
}

CControlUI* CListTextExtElementUI::CreateControl() {
  return new (std::nothrow) CListTextExtElementUI();
}

LPCTSTR CListTextExtElementUI::GetClass() const { return L"ListTextExElementUI"; }

LPVOID CListTextExtElementUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"ListTextExElement") == 0) {
    return static_cast<CListTextExtElementUI*>(this);
  }
  return CListLabelElementUI::GetInterface(name);
}

UINT CListTextExtElementUI::GetControlFlags() const {
  // The cursor flag depends on the link table, so it follows the last drawing: a row whose texts
  // produced no links does not ask for cursor events.
  return (IsEnabled() && m_nLinks > 0) ? ControlFlagWantReturn | ControlFlagSetCursor
                                       : ControlFlagWantReturn;
}

void CListTextExtElementUI::SetOwner(CControlUI* pOwner) {
  CListElementUI::SetOwner(pOwner);
  m_pOwnerList = pOwner != nullptr ? static_cast<CListUI*>(pOwner->GetInterface(L"List")) : nullptr;
}

CListExUI* CListTextExtElementUI::ExtendedOwner() const {
  // The query guards the downcast below: the stored pointer is a plain CListUI until the list
  // itself answers "ListEx".
  if (m_pOwnerList == nullptr || m_pOwnerList->GetInterface(L"ListEx") == nullptr) return nullptr;
  return static_cast<CListExUI*>(m_pOwnerList);
}

// Bounds the column loops in this class. Without an owner it gives 0, so those loops never reach
// PaddedCell, which uses the list pointer unchecked; the cap keeps rcColumn from being indexed at
// kListMaxColumns or beyond.
int CListTextExtElementUI::ColumnCount() const {
  if (m_pOwnerList == nullptr) return 0;
  const int columns = m_pOwnerList->GetListInfo()->nColumns;
  return columns < kListMaxColumns ? columns : kListMaxColumns;
}

int CListTextExtElementUI::FirstCheckableColumn() const {
  CListExUI* list = ExtendedOwner();
  if (list == nullptr) return -1;
  for (int i = 0; i < ColumnCount(); ++i) {
    if (list->IsColumnCheckable(i)) return i;
  }
  return -1;
}

void CListTextExtElementUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  if (pstrValue == nullptr) pstrValue = L"";
  // The check box has the first try at an attribute; only a name it turns down goes on to the list
  // element.
  if (!m_checkBox.SetAttribute(pstrName, pstrValue)) {
    CListElementUI::SetAttribute(pstrName, pstrValue);
  }
}

void CListTextExtElementUI::SetCheck(bool bCheck) {
  if (m_checkBox.SetCheck(bCheck)) InvalidateItem(this);
}

RECT CListTextExtElementUI::GetCheckBoxRect(int /*iColumn*/) const {
  return m_checkBox.GetRect(m_rcItem);
}

LPCTSTR CListTextExtElementUI::GetColumnText(int iColumn) const {
  const auto* text = static_cast<const CUIString*>(m_aColumnTexts.GetAt(iColumn));
  return text != nullptr ? text->GetData() : nullptr;
}

void CListTextExtElementUI::SetColumnText(int iColumn, LPCTSTR pstrText) {
  const int columns = ColumnCount();
  if (m_pOwnerList == nullptr || iColumn < 0 || iColumn >= columns) return;
  // Slots are added up to the current column count, so a text can be set for column 3 before
  // columns 0 to 2 have one. The new slots hold null until then.
  while (m_aColumnTexts.GetSize() < columns) {
    if (!m_aColumnTexts.Add(nullptr)) return;
  }
  auto* text = static_cast<CUIString*>(m_aColumnTexts[iColumn]);
  if (text == nullptr) {
    if (pstrText == nullptr) return;
    text = new (std::nothrow) CUIString(pstrText);
    if (text == nullptr) return;
    m_aColumnTexts.SetAt(iColumn, text);
  } else if (pstrText == nullptr) {
    delete text;
    m_aColumnTexts.SetAt(iColumn, nullptr);
  } else if (std::wcscmp(text->GetData(), pstrText) == 0) {
    return;
  } else {
    *text = pstrText;
  }
  InvalidateItem(this);
}

// The owner must be set and iColumn must lie below ColumnCount(). With a column from 100 to 200, a
// row from 80 to 110 and a padding of 4 at the sides and 2 above and below, the cell is (104, 82,
// 196, 108).
RECT CListTextExtElementUI::PaddedCell(int iColumn) const {
  const ListInfo* info = m_pOwnerList->GetListInfo();
  const RECT& column = info->rcColumn[iColumn];
  return DeflatedRect(RECT{column.left, m_rcItem.top, column.right, m_rcItem.bottom},
                      info->rcTextPadding);
}

int CListTextExtElementUI::HitTestColumn(int x, int y) const {
  const POINT pt = {x, y};
  for (int i = 0; i < ColumnCount(); ++i) {
    const RECT cell = PaddedCell(i);
    if (::PtInRect(&cell, pt)) return i;
  }
  return -1;
}

RECT CListTextExtElementUI::GetCellRect(int iColumn) const {
  if (iColumn < 0 || iColumn >= ColumnCount()) return RECT{0, 0, 0, 0};
  const RECT& column = m_pOwnerList->GetListInfo()->rcColumn[iColumn];
  const RECT& list = m_pOwnerList->GetPos();
  const long long height = static_cast<long long>(m_rcItem.bottom) - m_rcItem.top;
  // With a column from 100 to 200, a row from 80 to 110 and a list whose corner is at (20, 50),
  // the inset cell (101, 1, 199, 29) moves by (-20, 30) to (81, 31, 179, 59). The sums are 64-bit,
  // so extreme coordinates do not wrap on the way.
  return OffsetRect64(SaturatedRect(static_cast<long long>(column.left) + 1, 1,
                                    static_cast<long long>(column.right) - 1, height - 1),
                      -static_cast<long long>(list.left),
                      static_cast<long long>(m_rcItem.top) - list.top);
}

int CListTextExtElementUI::LinkAt(POINT pt) const {
  for (int i = 0; i < m_nLinks; ++i) {
    if (::PtInRect(&m_rcLinks[i], pt)) return i;
  }
  return -1;
}

void CListTextExtElementUI::HandleCheckBoxEvent(const ControlEvent& event) {
  // Every checkable column shows the same box, so the first of them takes the event.
  const int column = FirstCheckableColumn();
  if (column < 0) return;
  const ListExCheckBox::EventResult result =
      m_checkBox.HandleEvent(event, GetCheckBoxRect(column), /*hot_on_move=*/false);
  if (result == ListExCheckBox::EventResult::kIgnored) return;
  // Only a toggle is announced; other handled events just change how the box looks and need the
  // repaint below.
  if (result == ListExCheckBox::EventResult::kToggled && m_pManager != nullptr) {
    // The column rides in the high word, so the list updates that column's header box.
    m_pManager->SendNotify(this, L"listitemchecked",
                           MAKEWPARAM(static_cast<WORD>(m_iIndex), static_cast<WORD>(column)),
                           IsChecked() ? 1 : 0);
  }
  InvalidateItem(this);
}

void CListTextExtElementUI::DoEvent(ControlEvent& event) {
  if (PassOnMouseEvent<CListLabelElementUI>(*this, m_pOwnerList, event)) return;
  if (event.Type == UIEVENT_SETCURSOR && LinkAt(event.ptMouse) >= 0) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return;
  }
  // A click on a link ends here even when there is no manager to notify, so it neither opens a
  // cell editor nor reaches the check box.
  if (event.Type == UIEVENT_BUTTONUP && IsEnabled()) {
    const int link = LinkAt(event.ptMouse);
    if (link >= 0) {
      if (m_pManager != nullptr) m_pManager->SendNotify(this, L"link", link);
      return;
    }
  }
  if (m_nLinks > 0) {
    if (event.Type == UIEVENT_MOUSEMOVE) {
      const int link = LinkAt(event.ptMouse);
      // Repaints only when the mouse crosses a link's edge, not on each move.
      if (link != m_nHoverLink) {
        m_nHoverLink = link;
        InvalidateItem(this);
      }
    } else if (event.Type == UIEVENT_MOUSELEAVE && m_nHoverLink >= 0) {
      InvalidateItem(this);
      m_nHoverLink = -1;
    }
  }
  CListExUI* list = ExtendedOwner();
  // A click opens an editor only when the list already has the focus. Outside the padded cells the
  // column is -1, and GetCellRect then gives an empty rectangle.
  if (event.Type == UIEVENT_BUTTONUP && list != nullptr && list->IsFocused()) {
    const int column = HitTestColumn(event.ptMouse.x, event.ptMouse.y);
    const RECT cell = GetCellRect(column);
    list->OpenCellEditor(m_iIndex, column, cell, GetColumnText(column));
  }
  HandleCheckBoxEvent(event);
  CListLabelElementUI::DoEvent(event);
}

SIZE CListTextExtElementUI::EstimateSize(SIZE /*szAvailable*/) {
  SIZE size = GetFixedSize();
  if (size.cy == 0 && m_pManager != nullptr && m_pOwnerList != nullptr) {
    const ListInfo* info = m_pOwnerList->GetListInfo();
    // A fixed height wins; otherwise a font 16 high with a padding of 2 above and 2 below gives 16
    // + 8 + 4 = 28.
    size.cy =
        SaturatedInt(static_cast<long long>(m_pManager->GetFontInfo(info->nFont)->tm.tmHeight) + 8 +
                     info->rcTextPadding.top + info->rcTextPadding.bottom);
  }
  return size;
}

bool CListTextExtElementUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* /*pStopControl*/) {
  // The overlap is kept in m_rcPaint because PaintStatusImage hands it to the check box.
  if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem)) return true;
  DrawItemBk(hDC, m_rcItem);
  PaintStatusImage(hDC);
  DrawItemText(hDC, m_rcItem);
  return true;
}

void CListTextExtElementUI::PaintStatusImage(HDC hDC) {
  CListExUI* list = ExtendedOwner();
  if (list == nullptr) return;
  for (int i = 0; i < ColumnCount(); ++i) {
    if (!list->IsColumnCheckable(i)) continue;
    // The rectangle is the same for each column, so the first successful paint is enough.
    if (m_checkBox.Paint(hDC, m_pManager, m_rcPaint, GetCheckBoxRect(i), IsFocused(),
                         IsEnabled())) {
      return;
    }
  }
}

void CListTextExtElementUI::DrawItemText(HDC hDC, const RECT& /*rcItem*/) {
  if (m_pOwnerList == nullptr || m_pManager == nullptr) return;
  const ListInfo* info = m_pOwnerList->GetListInfo();
  // Later tests override earlier ones: disabled beats selected, selected beats hot, and hot beats
  // the normal colour.
  DWORD color = info->dwTextColor;
  if ((m_uButtonState & kListItemStateHot) != 0) color = info->dwHotTextColor;
  if (IsSelected()) color = info->dwSelectedTextColor;
  if (!IsEnabled()) color = info->dwDisabledTextColor;
  IListTextCallbackUI* callback = m_pOwnerList->GetTextCallback();
  CListExUI* list = ExtendedOwner();
  const UINT style = info->uTextStyle | DT_SINGLELINE;
  m_nLinks = 0;
  for (int i = 0; i < ColumnCount(); ++i) {
    RECT cell = PaddedCell(i);
    if (list != nullptr && list->IsColumnCheckable(i)) {
      cell.left = SaturatedInt(static_cast<long long>(cell.left) + GetCheckBoxWidth());
    }
    LPCTSTR text =
        callback != nullptr ? callback->GetItemText(this, m_iIndex, i) : GetColumnText(i);
    if (text == nullptr) text = L"";
    if (info->bShowHtml) {
      // Links past the table's end are drawn but not kept.
      const int free_slots = kMaxLinks - m_nLinks;
      // The count goes in as the room left and comes back as the links found. After 6 links, 2
      // slots are free, and the next cell writes from index 6.
      int found = free_slots;
      RECT* rects = free_slots > 0 ? &m_rcLinks[m_nLinks] : nullptr;
      CUIString* texts = free_slots > 0 ? &m_sLinks[m_nLinks] : nullptr;
      CDrawEngine::DrawHtmlText(hDC, m_pManager, cell, text, color, rects, texts, found,
                                info->nFont, style);
      if (found > 0 && found <= free_slots) m_nLinks += found;
    } else {
      CDrawEngine::DrawText(hDC, m_pManager, cell, text, color, info->nFont, style);
    }
  }
  // Slots that this drawing did not fill lose the rectangles and texts of an earlier one.
  for (int i = m_nLinks; i < kMaxLinks; ++i) {
    m_rcLinks[i] = RECT{0, 0, 0, 0};
    m_sLinks[i].Empty();
  }
}

}  // namespace uifw
