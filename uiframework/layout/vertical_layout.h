// CVerticalLayoutUI: places its children one below the other from top to bottom.
#pragma once

#include <windows.h>

#include "uiframework/control/container.h"
#include "uiframework/layout/box_layout.h"

namespace uifw {

class CVerticalLayoutUI : public CContainerUI {
 public:
  CVerticalLayoutUI();
  ~CVerticalLayoutUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void DoPostPaint(HDC hDC, const RECT& rcPaint) override;

  static CControlUI* CreateControl();

  // The separator's thickness: negative at the top edge, positive at the bottom, 0 none.
  void SetSepHeight(int iHeight);
  int GetSepHeight() const;
  void SetSepImmMode(bool bImmediately);
  bool IsSepImmMode() const;
  RECT GetThumbRect(bool bUseNew = false) const;
  // The separator's button state bits (0x40 while dragging).
  UINT GetSepButtonState() const;

 protected:
  LayoutSeparator m_separator{LayoutAxis::kVertical};
};

}  // namespace uifw
