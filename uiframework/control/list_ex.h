// CListExUI: a list whose cells are edited in place, with a text editor or a drop-down combo over
// the clicked cell, and whose header check boxes follow the rows' check boxes.
#pragma once

#include <windows.h>

#include "uiframework/control/combo_box.h"
#include "uiframework/control/list.h"
#include "uiframework/control/rich_edit.h"
#include "uiframework/core/ui_interfaces.h"

namespace uifw {

class CListContainerHeaderItemUI;
class CListTextExtElementUI;

// Supplied by the program: fills the cell combo's items for the cell it opens over.
class ListComboFiller {
 public:
  virtual void FillCombo(CComboBoxUI* pCombo, int iRow, int iColumn) = 0;

 protected:
  ~ListComboFiller() = default;
};

class CListExUI : public CListUI, public INotifyUI {
 public:
  CListExUI();
  ~CListExUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void DoEvent(ControlEvent& event) override;
  // The list's own layout leaves floating children alone: the cell editors are placed here.
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  bool IsColumnEditable(int iColumn) override;
  CRichEditUI* GetColumnEditor() override;
  bool IsColumnComboable(int iColumn) override;
  CComboBoxUI* GetColumnCombo() override;
  virtual bool IsColumnCheckable(int iColumn);
  virtual ListComboFiller* GetComboFiller() const { return m_pComboFiller; }
  virtual void SetComboFiller(ListComboFiller* pFiller) { m_pComboFiller = pFiller; }

  // INotifyUI: active once the program adds the list to its window's notifiers.
  void Notify(NotifyMessage& msg) override;

  static CControlUI* CreateControl();

  // Opens the editor or the combo of the column over `rcCell` (relative to the list's top-left
  // corner) with `text`; parks both when the column is neither editable nor comboable.
  void OpenCellEditor(int iRow, int iColumn, const RECT& rcCell, LPCTSTR text);
  void HideCellEditors();
  // Checks the column's header box when `bChecked` and every row is checked, else unchecks it.
  void UpdateHeaderCheck(int iColumn, bool bChecked);

  int GetEditRow() const { return m_iEditRow; }
  int GetEditColumn() const { return m_iEditColumn; }

 private:
  CListContainerHeaderItemUI* HeaderItemAt(int iColumn) const;
  CListTextExtElementUI* RowAt(int iRow) const;
  // The cell rectangle in window coordinates; empty for an empty cell.
  RECT CellToWindow(const RECT& rcCell) const;
  void ParkEditor();
  void ParkCombo();
  bool IsEditing() const { return m_iEditRow >= 0 && m_iEditColumn >= 0; }
  void CommitEdit(LPCTSTR text);

  CRichEditUI* m_pEditor = nullptr;
  CComboBoxUI* m_pCombo = nullptr;
  int m_iEditRow = -1;
  int m_iEditColumn = -1;
  ListComboFiller* m_pComboFiller = nullptr;
  // Where the editor and the combo lie, relative to the list; empty while parked.
  RECT m_rcEditorCell = {0, 0, 0, 0};
  RECT m_rcComboCell = {0, 0, 0, 0};
  // Set while the editor is hidden on purpose: its loss of focus then writes nothing.
  bool m_bParkingEditor = false;
};

}  // namespace uifw
