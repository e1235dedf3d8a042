// CListExUI: opening, placing and parking the cell editor and combo, writing edits back into the
// rows, and keeping the header check boxes in step with the rows.
#include "uiframework/control/list_ex.h"

#include <cwchar>
#include <new>

#include "uiframework/control/list_body.h"
#include "uiframework/control/list_container_header_item.h"
#include "uiframework/control/list_header.h"
#include "uiframework/control/list_text_ext_element.h"
#include "uiframework/control/saturate.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// Edits list cells in place by laying one shared rich edit or combo over a cell. OpenCellEditor
// places the control and records the row and column; Notify later writes the text back to that row
// when the editor loses focus or a combo choice arrives. Both controls are created on first use
// and parked by giving them an empty rectangle. Cell rectangles are kept relative to the list, so
// that SetPos can move an open control along with it. Notify also carries a header's check to the
// rows and a row's check back to its column's header.
constexpr RECT kEmptyRect = {0, 0, 0, 0};

bool IsType(const NotifyMessage& msg, LPCTSTR type) {
  return CompareNoCaseAscii(msg.sType.GetData(), type) == 0;
}

}  // namespace

CListExUI::CListExUI() = default;

CListExUI::~CListExUI() {
  // A notifier must not outlive the list: the window would call into a freed object.
  if (m_pManager != nullptr) m_pManager->RemoveNotifier(this);
}

CControlUI* CListExUI::CreateControl() { return new (std::nothrow) CListExUI(); }

LPCTSTR CListExUI::GetClass() const { return L"XListUI"; }

LPVOID CListExUI::GetInterface(LPCTSTR name) {
  // The pointer handed out is an IListUI, so callers must cast it back to that type and not to
  // CListExUI.
  if (CompareNoCaseAscii(name, L"ListEx") == 0) return static_cast<IListUI*>(this);
  return CListUI::GetInterface(name);
}

void CListExUI::DoEvent(ControlEvent& event) {
  if (event.Type == UIEVENT_BUTTONDOWN || event.Type == UIEVENT_SCROLLWHEEL) HideCellEditors();
  CListUI::DoEvent(event);
}

void CListExUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // The base call must come first: CellToWindow offsets by m_rcItem, which has to hold the new
  // position by then.
  CListUI::SetPos(rc, bNeedInvalidate);
  if (m_pEditor != nullptr && m_pEditor->IsVisible()) {
    m_pEditor->SetPos(CellToWindow(m_rcEditorCell), false);
  }
  if (m_pCombo != nullptr) m_pCombo->SetPos(CellToWindow(m_rcComboCell), false);
}

RECT CListExUI::CellToWindow(const RECT& rcCell) const {
  // An empty cell stays empty instead of being shifted, which keeps a parked control parked.
  // Otherwise a list at (100, 50) turns the cell (10, 20, 60, 40) into (110, 70, 160, 90).
  if (::IsRectEmpty(&rcCell)) return kEmptyRect;
  return OffsetRect64(rcCell, m_rcItem.left, m_rcItem.top);
}

CListContainerHeaderItemUI* CListExUI::HeaderItemAt(int iColumn) const {
  if (m_pHeader == nullptr || iColumn < 0) return nullptr;
  CControlUI* item = m_pHeader->GetItemAt(iColumn);
  if (item == nullptr) return nullptr;
  // A header child of another class yields null here, so the three column queries below answer
  // false for it.
  return static_cast<CListContainerHeaderItemUI*>(item->GetInterface(L"ListContainerHeaderItem"));
}

CListTextExtElementUI* CListExUI::RowAt(int iRow) const {
  CControlUI* row = GetItemAt(iRow);
  if (row == nullptr) return nullptr;
  // Rows that do not offer this interface come back as null, and callers must test for it.
  return static_cast<CListTextExtElementUI*>(row->GetInterface(L"ListTextExElement"));
}

bool CListExUI::IsColumnEditable(int iColumn) {
  const CListContainerHeaderItemUI* item = HeaderItemAt(iColumn);
  return item != nullptr && item->IsColumnEditable();
}

bool CListExUI::IsColumnComboable(int iColumn) {
  const CListContainerHeaderItemUI* item = HeaderItemAt(iColumn);
  return item != nullptr && item->IsColumnComboable();
}

bool CListExUI::IsColumnCheckable(int iColumn) {
  const CListContainerHeaderItemUI* item = HeaderItemAt(iColumn);
  return item != nullptr && item->IsColumnCheckable();
}

CRichEditUI* CListExUI::GetColumnEditor() {
  if (m_pEditor == nullptr) {
    auto* editor = new (std::nothrow) CRichEditUI();
    if (editor == nullptr) return nullptr;
    editor->SetName(L"ListEx_Edit");
    if (m_pManager != nullptr) {
      if (LPCTSTR defaults = m_pManager->GetDefaultAttributeList(L"RichEdit")) {
        editor->ApplyAttributeList(defaults);
      }
    }
    // These settings follow the default attributes so that they win over them.
    editor->SetBkColor(0xFFFFFFFF);
    editor->SetRich(false);
    editor->SetMultiLine(false);
    editor->SetWantReturn(true);
    editor->SetFloat(true);
    editor->SetAttribute(L"autohscroll", L"true");
    // Until Add succeeds the editor belongs to this method and is deleted on failure. m_pEditor is
    // set only afterwards, so a failed attempt leaves it null and the next call tries again.
    if (!Add(editor)) {
      delete editor;
      return nullptr;
    }
    m_pEditor = editor;
  }
  // Editor and combo share one edit row and column, so handing out the editor puts the combo away.
  if (m_pCombo != nullptr) ParkCombo();
  return m_pEditor;
}

CComboBoxUI* CListExUI::GetColumnCombo() {
  if (m_pCombo == nullptr) {
    auto* combo = new (std::nothrow) CComboBoxUI();
    if (combo == nullptr) return nullptr;
    combo->SetName(L"ListEx_Combo");
    if (m_pManager != nullptr) {
      if (LPCTSTR defaults = m_pManager->GetDefaultAttributeList(L"Combo")) {
        combo->ApplyAttributeList(defaults);
      }
    }
    // Kept out of the list's stacking of header and body: it lies over a cell.
    combo->SetFloat(true);
    if (!Add(combo)) {
      delete combo;
      return nullptr;
    }
    m_pCombo = combo;
  }
  if (m_pEditor != nullptr) {
    m_rcEditorCell = kEmptyRect;
    m_pEditor->SetPos(kEmptyRect, true);
  }
  return m_pCombo;
}

void CListExUI::ParkEditor() {
  m_rcEditorCell = kEmptyRect;
  // The flag has to span both calls, since a killfocus raised by either the move or the hiding
  // would reach Notify as a finished edit. The caller must have checked that m_pEditor exists.
  m_bParkingEditor = true;
  m_pEditor->SetPos(kEmptyRect, true);
  m_pEditor->SetVisible(false);
  m_bParkingEditor = false;
}

void CListExUI::ParkCombo() {
  m_rcComboCell = kEmptyRect;
  m_pCombo->SetPos(kEmptyRect, true);
}

void CListExUI::HideCellEditors() {
  if (m_pEditor != nullptr) ParkEditor();
  if (m_pCombo != nullptr) ParkCombo();
}

void CListExUI::OpenCellEditor(int iRow, int iColumn, const RECT& rcCell, LPCTSTR text) {
  // Widened before subtracting, because the difference of two int coordinates can overflow an int.
  const long long width = static_cast<long long>(rcCell.right) - rcCell.left;
  const long long height = static_cast<long long>(rcCell.bottom) - rcCell.top;
  // A column that is both editable and comboable gets the editor; the combo is then reached only
  // if the editor cannot be created.
  if (iColumn >= 0 && IsColumnEditable(iColumn) && GetColumnEditor() != nullptr) {
    m_iEditRow = iRow;
    m_iEditColumn = iColumn;
    m_pEditor->SetVisible(true);
    CDpiScaler* scaler = m_pManager != nullptr ? m_pManager->GetDpiScaler() : nullptr;
    // The cell is measured in device pixels, while the fixed size, position and padding are handed
    // over scaled back by the DPI scaler.
    auto markup = [scaler](long long pixels) {
      const int value = SaturatedInt(pixels);
      return scaler != nullptr ? scaler->ScaleBack(value) : value;
    };
    m_pEditor->SetFixedWidth(markup(width));
    m_pEditor->SetFixedHeight(markup(height));
    m_pEditor->SetFixedXY(SIZE{markup(rcCell.left), markup(rcCell.top)});
    long long line = 0;
    if (m_pManager != nullptr) {
      line = CDrawEngine::GetTextSize(m_pManager->GetPaintDC(), m_pManager, L"TTT",
                                      m_ListInfo.nFont, DT_CALCRECT | DT_SINGLELINE)
                 .cy;
    }
    // Centres one text line: a cell 30 high and a line of 16 give a top padding of 7 before
    // scaling back. Without a manager the line counts as 0, and the padding becomes half the
    // height.
    m_pEditor->SetTextPadding(RECT{2, markup((height - line) / 2), 2, 0});
    m_rcEditorCell = rcCell;
    m_pEditor->SetPos(CellToWindow(rcCell), true);
    m_pEditor->SetText(text != nullptr ? text : L"");
    m_pEditor->SetFocus();
    return;
  }
  if (iColumn >= 0 && IsColumnComboable(iColumn) && GetColumnCombo() != nullptr) {
    m_pCombo->RemoveAll();
    m_iEditRow = iRow;
    m_iEditColumn = iColumn;
    m_pCombo->SetText(text != nullptr ? text : L"");
    // RemoveAll has emptied the combo, so without a filler it opens with the cell's text and no
    // items.
    if (m_pComboFiller != nullptr) m_pComboFiller->FillCombo(m_pCombo, iRow, iColumn);
    m_rcComboCell = rcCell;
    m_pCombo->SetPos(CellToWindow(rcCell), true);
    m_pCombo->SetVisible(true);
    return;
  }
  HideCellEditors();
}

void CListExUI::UpdateHeaderCheck(int iColumn, bool bChecked) {
  CListContainerHeaderItemUI* item = HeaderItemAt(iColumn);
  if (item == nullptr) return;
  // An unchecked row settles the answer without a scan; otherwise the loop stops at the first
  // unchecked row. Rows checked yes, yes, no leave the header unchecked, and rows of another class
  // do not count.
  bool all = bChecked;
  for (int i = 0; all && i < GetCount(); ++i) {
    if (const CListTextExtElementUI* row = RowAt(i)) all = row->IsChecked();
  }
  item->SetCheck(all);
}

void CListExUI::CommitEdit(LPCTSTR text) {
  // If RowAt finds no matching row, the edited text is dropped.
  if (CListTextExtElementUI* row = RowAt(m_iEditRow)) row->SetColumnText(m_iEditColumn, text);
}

void CListExUI::Notify(NotifyMessage& msg) {
  CControlUI* sender = msg.pSender;
  if (sender == nullptr) return;
  if (IsType(msg, L"listheaditemchecked") && m_pHeader != nullptr &&
      m_pHeader->GetItemIndex(sender) >= 0) {
    // The column of the clicked header is not consulted: each row of the right class takes the
    // header's new state.
    for (int i = 0; i < GetCount(); ++i) {
      if (CListTextExtElementUI* row = RowAt(i)) row->SetCheck(msg.lParam != 0);
    }
  } else if (IsType(msg, L"listitemchecked") && m_pList->GetItemIndex(sender) >= 0 &&
             sender->GetInterface(L"ListTextExElement") != nullptr) {
    // The high word of wParam carries the column whose header is brought up to date.
    UpdateHeaderCheck(HIWORD(msg.wParam), msg.lParam != 0);
  }

  // The editor and combo of another list may carry the same names: only this list's count.
  if (sender == m_pEditor && m_pEditor != nullptr) {
    if (IsEditing() && IsType(msg, L"killfocus") && !m_bParkingEditor) {
      // The text is copied and committed while the row and column are still known. They are
      // cleared before parking, so a further killfocus finds no edit in progress.
      const CUIString text = m_pEditor->GetText();
      CommitEdit(text.GetData());
      m_iEditRow = -1;
      m_iEditColumn = -1;
      ParkEditor();
    }
  } else if (sender == m_pCombo && m_pCombo != nullptr) {
    // A negative lParam is not taken as a choice and writes nothing to the cell.
    if (IsEditing() && IsType(msg, L"listitemselect") && msg.lParam >= 0) {
      const CUIString text = m_pCombo->GetText();
      CommitEdit(text.GetData());
      ParkCombo();
    }
  } else if (IsType(msg, L"scroll") && (m_pEditor != nullptr || m_pCombo != nullptr) &&
             IsEditing()) {
    HideCellEditors();
  }
}

}  // namespace uifw
