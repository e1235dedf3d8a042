// CListElementUI: the base of the items drawn from their owner's appearance record, and what
// every list item shares: the background painter and the clipped invalidation.
#pragma once

#include <windows.h>

#include "uiframework/control/control.h"
#include "uiframework/control/list_interfaces.h"

namespace uifw {

// The hot bit of an item's state.
constexpr UINT kListItemStateHot = 0x08;

// Repaints the part of an item that its ancestors let be seen.
void InvalidateItem(CControlUI* pControl);

// Paints an item's background, state image and grid lines from its owner's ListInfo.
void DrawListItemBk(HDC hDC, CControlUI& item, IListOwnerUI& owner, int iIndex, bool bHot,
                    bool bSelected, const RECT& rcItem);

// Draws an item's text in its owner's font, text style (with `extra_style` added) and the colour
// of the item's state, inside the owner's text padding; nothing for an empty text.
void DrawListItemText(HDC hDC, CControlUI& item, IListOwnerUI& owner, bool bHot, bool bSelected,
                      const RECT& rcItem, UINT extra_style);

// Activates and repaints an enabled item on a double click or Return; false when the event is
// neither.
bool ActivateItemOnEvent(CControlUI& item, const ControlEvent& event);

class CListElementUI : public CControlUI, public IListItemUI {
 public:
  CListElementUI();
  ~CListElementUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  bool Activate() override;
  void SetVisible(bool visible = true) override;
  void SetEnabled(bool enable = true) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

  // IListItemUI.
  int GetIndex() const override;
  void SetIndex(int iIndex) override;
  IListOwnerUI* GetOwner() override;
  void SetOwner(CControlUI* pOwner) override;
  bool IsSelected() const override;
  bool Select(bool bSelect = true) override;
  bool SelectMulti(bool bSelect = true) override;
  bool IsExpanded() const override;
  bool Expand(bool bExpand = true) override;

  virtual void DrawItemBk(HDC hDC, const RECT& rcItem);

  UINT GetButtonState() const { return m_uButtonState; }

 protected:
  int m_iIndex = -1;
  bool m_bSelected = false;
  UINT m_uButtonState = 0;
  IListOwnerUI* m_pOwner = nullptr;
};

}  // namespace uifw
