// CListContainerHeaderItemUI: a column header of an extended list that holds controls, with a
// caption, a draggable separator, the column's editing flags and a check box of its own.
#pragma once

#include <windows.h>

#include "uiframework/control/list_ex_check_box.h"
#include "uiframework/layout/horizontal_layout.h"

namespace uifw {

// Holds the state of one column header: caption style, images, separator, editing flags and check
// box. The attributes and setters fill these fields, DoEvent updates the state bits, and the paint
// methods draw from both. Several setters only store their value while others also request a
// repaint, so a caller that changes the former on a visible header has to invalidate it.
class CListContainerHeaderItemUI : public CHorizontalLayoutUI {
 public:
  // Bits of the item's state.
  static constexpr UINT kStateFocused = 0x01;
  // The state values are separate bits and can be combined: a hot item with a drag under way holds
  // 0x08 | 0x40 = 0x48.
  static constexpr UINT kStateHot = 0x08;
  static constexpr UINT kStatePushed = 0x10;
  // Cleared by SetDraggable(false) and by disabling the item.
  static constexpr UINT kStateCaptured = 0x40;

  CListContainerHeaderItemUI();
  ~CListContainerHeaderItemUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  void SetEnabled(bool enable = true) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  SIZE EstimateSize(SIZE szAvailable) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintText(HDC hDC) override;

  static CControlUI* CreateControl();

  // The separator strip of the item's position.
  RECT GetThumbRect() const;

  bool IsDraggable() const { return m_bDraggable; }
  void SetDraggable(bool bDraggable);
  int GetSeparatorWidth() const { return m_iSepWidth; }
  // A width of 0 also takes away the item's request for a cursor of its own.
  void SetSeparatorWidth(int iWidth) { m_iSepWidth = iWidth; }
  UINT GetTextStyle() const { return m_uTextStyle; }
  DWORD GetTextColor() const { return m_dwTextColor; }
  // Stores without a repaint. 0 can't be used as a color of its own, because PaintText reads it as
  // not set.
  void SetTextColor(DWORD dwTextColor) { m_dwTextColor = dwTextColor; }
  int GetFont() const { return m_iFont; }
  // Stores without a repaint, and doesn't change the estimated height, which follows the default
  // font.
  void SetFont(int index) { m_iFont = index; }
  RECT GetTextPadding() const { return m_rcTextPadding; }
  void SetTextPadding(RECT rc);
  bool IsShowHtml() const { return m_bShowHtml; }
  void SetShowHtml(bool bShowHtml);
  void SetNormalImage(LPCTSTR image) { SetImage(m_sNormalImage, image); }
  void SetHotImage(LPCTSTR image) { SetImage(m_sHotImage, image); }
  void SetPushedImage(LPCTSTR image) { SetImage(m_sPushedImage, image); }
  void SetFocusedImage(LPCTSTR image) { SetImage(m_sFocusedImage, image); }
  void SetSepImage(LPCTSTR image) { SetImage(m_sSepImage, image); }
  UINT GetButtonState() const { return m_uButtonState; }

  bool IsColumnEditable() const { return m_bEditable; }
  // This flag and the comboable one are only stored here for others to query; they don't alter how
  // the header item paints or handles events.
  void SetColumnEditable(bool bEditable) { m_bEditable = bEditable; }
  bool IsColumnComboable() const { return m_bComboable; }
  void SetColumnComboable(bool bComboable) { m_bComboable = bComboable; }
  bool IsColumnCheckable() const { return m_bCheckable; }
  // Switches the check box's event handling, its painting and the caption's shift to the right
  // together. The checked state itself is kept when this is turned off.
  void SetColumnCheckable(bool bCheckable) { m_bCheckable = bCheckable; }

  void SetCheck(bool bCheck);
  bool IsChecked() const { return m_checkBox.IsChecked(); }
  UINT GetCheckBoxState() const { return m_checkBox.GetState(); }
  // Worked out from the item's current position at each call, so the box follows the column when
  // it is moved or resized.
  RECT GetCheckBoxRect() const { return m_checkBox.GetRect(m_rcItem); }
  int GetCheckBoxWidth() const { return m_checkBox.GetWidth(); }
  void SetCheckBoxWidth(int cx) { m_checkBox.SetWidth(cx); }
  int GetCheckBoxHeight() const { return m_checkBox.GetHeight(); }
  void SetCheckBoxHeight(int cy) { m_checkBox.SetHeight(cy); }

 protected:
  // Shared by the five image setters: stores the string in the given member and requests a
  // repaint.
  void SetImage(CUIString& image, LPCTSTR pStrImage);
  void HandleCheckBoxEvent(const ControlEvent& event);

  POINT m_ptLastMouse = {0, 0};
  bool m_bDraggable = true;
  // Reset to 0 when the item is disabled, which drops the hot and pushed looks along with any
  // drag.
  UINT m_uButtonState = 0;
  int m_iSepWidth = 4;
  // 0 stands for the manager's default color, which replaces it at the first paint.
  DWORD m_dwTextColor = 0;
  int m_iFont = -1;
  UINT m_uTextStyle = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  bool m_bShowHtml = false;
  // Space kept free around the caption; the check box width is added on the left for a checkable
  // column.
  RECT m_rcTextPadding = {2, 0, 2, 0};
  CUIString m_sNormalImage;
  CUIString m_sHotImage;
  CUIString m_sPushedImage;
  CUIString m_sFocusedImage;
  CUIString m_sSepImage;
  bool m_bEditable = false;
  bool m_bComboable = false;
  bool m_bCheckable = false;
  // Exists for every column, checkable or not, so its attributes can be set before checkable is
  // turned on.
  ListExCheckBox m_checkBox;
};

}  // namespace uifw
