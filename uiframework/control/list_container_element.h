// CListContainerElementUI: a list item that lays out child controls in a row, lined up with its
// list's columns.
#pragma once

#include <windows.h>

#include "uiframework/control/list_interfaces.h"
#include "uiframework/layout/horizontal_layout.h"

namespace uifw {

// Joins a horizontal layout with the list item interface, so that a row of controls can be
// indexed, selected and drawn by a list. SetOwner and SetIndex tie it to its list, and selection,
// background and placement then work through those two values.
class CListContainerElementUI : public CHorizontalLayoutUI, public IListItemUI {
 public:
  CListContainerElementUI();
  ~CListContainerElementUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  bool Activate() override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void SetVisible(bool visible = true) override;
  void SetEnabled(bool enable = true) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  SIZE EstimateSize(SIZE szAvailable) override;
  bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;

  virtual void DrawItemBk(HDC hDC, const RECT& rcItem);

  // IListItemUI.
  int GetIndex() const override;
  // Has to be kept current when items move, since selection calls and grid placement use the
  // stored number.
  void SetIndex(int iIndex) override;
  IListOwnerUI* GetOwner() override;
  void SetOwner(CControlUI* pOwner) override;
  bool IsSelected() const override;
  bool Select(bool bSelect = true) override;
  bool SelectMulti(bool bSelect = true) override;
  bool IsExpanded() const override;
  bool Expand(bool bExpand = true) override;
  void DrawItemText(HDC hDC, const RECT& rcItem) override;

  static CControlUI* CreateControl();

  UINT GetButtonState() const { return m_uButtonState; }

 protected:
  // -1 until the item is given a place; grid placement counts a negative index as 0.
  int m_iIndex = -1;
  bool m_bSelected = false;
  // Holds the hot bit; selection is kept apart in m_bSelected.
  UINT m_uButtonState = 0;
  // Null until SetOwner is called; the item then neither draws its background nor takes a
  // position.
  IListOwnerUI* m_pOwner = nullptr;
};

}  // namespace uifw
