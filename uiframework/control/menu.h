// CMenuUI: the list of a menu, which takes menu items only and is as wide as its widest item.
#pragma once

#include <windows.h>

#include "uiframework/control/list.h"

namespace uifw {

class CMenuWnd;

class CMenuUI : public CListUI {
 public:
  // The list's header stays hidden.
  CMenuUI();
  ~CMenuUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  // The visible items' heights summed and the widest item's width; every visible item then
  // takes that width as its own, so that a repeated estimate gives the same size.
  SIZE EstimateSize(SIZE szAvailable) override;

  // Only controls that answer "MenuElement" are items; an item's own sub-items stay hidden
  // inside it.
  int GetItemIndex(CControlUI* pControl) const override;
  bool SetItemIndex(CControlUI* pControl, int iIndex) override;
  bool Add(CControlUI* pControl) override;
  bool AddAt(CControlUI* pControl, int iIndex) override;
  bool Remove(CControlUI* pControl) override;

  // The menu window that shows this list; null in any other window.
  CMenuWnd* GetMenuWnd() const { return m_pWindow; }
  void SetMenuWnd(CMenuWnd* pWindow) { m_pWindow = pWindow; }

  static CControlUI* CreateControl();

 private:
  CMenuWnd* m_pWindow = nullptr;
};

// Whether a control answers "MenuElement".
bool IsMenuElement(CControlUI* pControl);

}  // namespace uifw
