// CListTextExtElementUI: a row of an extended list: one text per column, links, and a check box
// drawn in every checkable column.
#pragma once

#include <windows.h>

#include "uiframework/control/list_ex_check_box.h"
#include "uiframework/control/list_label_element.h"
#include "uiframework/utils/ptr_array.h"

namespace uifw {

class CListExUI;
class CListUI;

class CListTextExtElementUI : public CListLabelElementUI {
 public:
  static constexpr int kMaxLinks = 8;

  CListTextExtElementUI();
  ~CListTextExtElementUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  SIZE EstimateSize(SIZE szAvailable) override;
  bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;
  void PaintStatusImage(HDC hDC) override;

  void SetOwner(CControlUI* pOwner) override;
  void DrawItemText(HDC hDC, const RECT& rcItem) override;

  static CControlUI* CreateControl();

  void SetCheck(bool bCheck);
  bool IsChecked() const { return m_checkBox.IsChecked(); }
  UINT GetCheckBoxState() const { return m_checkBox.GetState(); }
  // One box for the row: the column does not move it.
  RECT GetCheckBoxRect(int iColumn) const;
  int GetCheckBoxWidth() const { return m_checkBox.GetWidth(); }
  void SetCheckBoxWidth(int cx) { m_checkBox.SetWidth(cx); }
  int GetCheckBoxHeight() const { return m_checkBox.GetHeight(); }
  void SetCheckBoxHeight(int cy) { m_checkBox.SetHeight(cy); }

  // The column's text; null for an empty slot or a column the row has no slot for.
  LPCTSTR GetColumnText(int iColumn) const;
  // Ignored without an owner list and for a column outside its header.
  void SetColumnText(int iColumn, LPCTSTR pstrText);
  // The column whose padded cell holds the point, or -1.
  int HitTestColumn(int x, int y) const;
  // The column's cell inset by one pixel, relative to the list's top-left corner; empty for a
  // column outside the header.
  RECT GetCellRect(int iColumn) const;

  int GetLinkCount() const { return m_nLinks; }
  const RECT& GetLinkRect(int iIndex) const { return m_rcLinks[iIndex]; }
  const CUIString& GetLinkText(int iIndex) const { return m_sLinks[iIndex]; }

 private:
  // The owner when it is an extended list: only then has the row check boxes and editors.
  CListExUI* ExtendedOwner() const;
  int ColumnCount() const;
  // The first checkable column, or -1.
  int FirstCheckableColumn() const;
  // The column's cell from the list's column rectangle and the row's height, less the padding.
  RECT PaddedCell(int iColumn) const;
  int LinkAt(POINT pt) const;
  void HandleCheckBoxEvent(const ControlEvent& event);

  int m_nLinks = 0;
  RECT m_rcLinks[kMaxLinks] = {};
  CUIString m_sLinks[kMaxLinks];
  int m_nHoverLink = -1;
  CListUI* m_pOwnerList = nullptr;
  CUIPtrArray m_aColumnTexts;  // owned CUIString pointers, one slot per column
  ListExCheckBox m_checkBox;
};

}  // namespace uifw
