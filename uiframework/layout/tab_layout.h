// CTabLayoutUI: a container that shows one of its children at a time, like the pages of a tab.
#pragma once

#include <windows.h>

#include "uiframework/control/container.h"

namespace uifw {

class CTabLayoutUI : public CContainerUI {
 public:
  CTabLayoutUI();
  ~CTabLayoutUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

  bool Add(CControlUI* pControl) override;
  bool AddAt(CControlUI* pControl, int iIndex) override;
  bool Remove(CControlUI* pControl) override;
  bool RemoveAt(int iIndex) override;
  void RemoveAll() override;

  virtual bool SelectItemByControl(CControlUI* pControl);
  // Shows the page at the index and hides the others; false for an index out of range.
  virtual bool SelectItem(int iIndex);

  static CControlUI* CreateControl();

  // -1 when no page is selected.
  int GetCurSel() const { return m_iCurSel; }

 protected:
  int m_iCurSel = -1;
};

}  // namespace uifw
