// CMenuElementUI: one menu item — text, icon, check state, separator line and expand arrow —
// whose own menu items form its sub-menu.
#pragma once

#include <windows.h>

#include <optional>

#include "uiframework/control/list_container_element.h"

namespace uifw {

class CMenuWnd;

class CMenuElementUI : public CListContainerElementUI {
 public:
  // A 150 x 30 item.
  CMenuElementUI();
  // An open sub-menu shows this item's children: it closes before they go.
  ~CMenuElementUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  SIZE EstimateSize(SIZE szAvailable) override;
  // Sub-items are painted only in their own sub-menu window.
  bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;
  void DrawItemText(HDC hDC, const RECT& rcItem) override;

  // The checked state lives in the menu's check-state map, under the item's name.
  bool IsItemChecked() const;
  void SetItemChecked(bool bChecked);
  // Opens the sub-menu window of this item, unless it is open.
  void OpenSubMenu();
  CMenuWnd* GetSubMenuWindow() const { return m_pSubMenuWnd; }
  // Called by the sub-menu window as it ends: the sub-items come back hidden, owned by this
  // item's list, and the item is no longer pushed.
  void OnSubMenuClosed();

  // Sizes scaled by the window's DPI.
  SIZE GetIconSize() const;
  RECT GetLinePadding() const;
  LPCTSTR GetIcon() const { return m_strIcon.GetData(); }
  bool IsLineType() const { return m_bLineType; }
  DWORD GetLineColor() const { return m_dwLineColor; }
  bool IsCheckItem() const { return m_bCheckItem; }
  bool IsShowExpandArrow() const { return m_bShowExpandArrow; }

  // The setters store the value and invalidate nothing.
  void SetIcon(LPCTSTR pstrIcon);
  void SetIconSize(LONG cx, LONG cy);
  void SetCheckItem(bool bCheckItem);
  void SetShowExpandArrow(bool bShow);
  void SetLineColor(DWORD dwColor);
  void SetLinePadding(RECT rcPadding);
  // Makes the item a disabled separator, 6 high unless a height other than the default was set.
  void SetLineType();

  static CControlUI* CreateControl();

 protected:
  void PaintIcon(HDC hDC, const RECT& rcItem);
  void PaintExpandArrow(HDC hDC, const RECT& rcItem);

 private:
  // Shows the sub-items; false when the item has none.
  bool ShowSubItems();
  bool HasSubItems() const;
  // The mouse entering or Right: opens the sub-menu, or closes the sub-menus of siblings.
  void OnEnter();
  // A click on an item without sub-items: toggles the check, tells the main window, closes
  // the whole chain.
  void OnClick();
  void PostMenuCommand();
  // Whether the menu window of this item's window has begun to close.
  bool IsMenuClosing() const;
  void SelectInOwner(int iIndex);
  // The initial check state from markup, unless the map already has one for the name.
  void ApplyInitialCheck(LPCTSTR pstrValue);
  // The size of the text measured in `within`, shaped once for as long as the text, the list's
  // text settings and, where it matters, the room stay the same: a layout estimates every item
  // several times.
  SIZE MeasureText(const ListInfo& info, const RECT& within);

  // What MeasureText measured last, and in what.
  struct TextMeasure {
    CUIString text;
    HFONT font = nullptr;
    UINT style = 0;
    bool html = false;
    long long room = 0;
    SIZE size = {0, 0};
  };

  CMenuWnd* m_pSubMenuWnd = nullptr;
  bool m_bLineType = false;
  DWORD m_dwLineColor = 0xFFBCBFC4;
  RECT m_rcLinePadding = {29, 0, 7, 0};
  SIZE m_szIconSize = {16, 16};
  CUIString m_strIcon;
  bool m_bCheckItem = false;
  bool m_bShowExpandArrow = false;
  std::optional<TextMeasure> m_textMeasure;
};

}  // namespace uifw
