// CListHeaderItemUI: one column caption of a list header, clickable and resizable by dragging
// its separator.
#pragma once

#include <windows.h>

#include "uiframework/control/container.h"

namespace uifw {

class CListHeaderItemUI : public CContainerUI {
 public:
  // Bits of the item's state.
  static constexpr UINT kStateFocused = 0x01;
  static constexpr UINT kStateHot = 0x08;
  static constexpr UINT kStatePushed = 0x10;
  static constexpr UINT kStateCaptured = 0x40;

  CListHeaderItemUI();
  ~CListHeaderItemUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  void SetEnabled(bool enable = true) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  SIZE EstimateSize(SIZE szAvailable) override;
  void PaintText(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;

  static CControlUI* CreateControl();

  // The separator strip of the item's position.
  RECT GetThumbRect() const;

  bool IsDragable() const { return m_bDragable; }
  void SetDragable(bool bDragable);
  int GetSepWidth() const { return m_iSepWidth; }
  void SetSepWidth(int iWidth) { m_iSepWidth = iWidth; }
  UINT GetTextStyle() const { return m_uTextStyle; }
  DWORD GetTextColor() const { return m_dwTextColor; }
  void SetTextColor(DWORD dwTextColor) { m_dwTextColor = dwTextColor; }
  int GetFont() const { return m_iFont; }
  void SetFont(int index) { m_iFont = index; }
  RECT GetTextPadding() const { return m_rcTextPadding; }
  void SetTextPadding(RECT rc);
  bool IsShowHtml() const { return m_bShowHtml; }
  void SetShowHtml(bool bShowHtml);
  int GetScale() const { return m_iScale; }
  void SetScale(int nScale) { m_iScale = nScale; }
  UINT GetButtonState() const { return m_uButtonState; }

 protected:
  // The separator strip widened by 4 pixels toward the caption: where a press starts a drag.
  RECT GetDragRect() const;
  void SetImage(CUIString& image, LPCTSTR pStrImage);

  POINT m_ptLastMouse = {0, 0};
  bool m_bDragable = true;
  UINT m_uButtonState = 0;
  int m_iSepWidth = 4;
  DWORD m_dwTextColor = 0;
  int m_iFont = -1;
  UINT m_uTextStyle = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  bool m_bShowHtml = false;
  RECT m_rcTextPadding = {2, 0, 2, 0};
  CUIString m_sNormalImage;
  CUIString m_sHotImage;
  CUIString m_sPushedImage;
  CUIString m_sFocusedImage;
  CUIString m_sSepImage;
  CUIString m_sSepImageModify;
  int m_iScale = 0;
};

}  // namespace uifw
