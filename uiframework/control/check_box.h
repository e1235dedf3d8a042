// CCheckBoxUI: an option that can toggle itself on a button press and reports "checkclick".
#pragma once

#include <windows.h>

#include "uiframework/control/option.h"

namespace uifw {

class CCheckBoxUI : public COptionUI {
 public:
  CCheckBoxUI();
  ~CCheckBoxUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  // As the option's, with the new check state (1 or 0) as the notification's first parameter.
  void Selected(bool bSelected, bool bTriggerEvent = true) override;

  static CControlUI* CreateControl();

  bool IsChecked() const { return IsSelected(); }
  void SetCheck(bool bCheck) { Selected(bCheck, true); }
  bool IsAutoCheck() const { return m_bAutoCheck; }
  void SetAutoCheck(bool bEnable) { m_bAutoCheck = bEnable; }

 protected:
  bool m_bAutoCheck = false;
};

}  // namespace uifw
