// CHorizontalLayoutUI: places its children side by side from left to right.
#pragma once

#include <windows.h>

#include "uiframework/control/container.h"
#include "uiframework/layout/box_layout.h"

namespace uifw {

class CHorizontalLayoutUI : public CContainerUI {
 public:
  CHorizontalLayoutUI();
  ~CHorizontalLayoutUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void DoPostPaint(HDC hDC, const RECT& rcPaint) override;

  static CControlUI* CreateControl();

  // The separator's thickness: negative at the left edge, positive at the right, 0 none.
  void SetSepWidth(int iWidth);
  int GetSepWidth() const;
  void SetSepImmMode(bool bImmediately);
  bool IsSepImmMode() const;
  RECT GetThumbRect(bool bUseNew = false) const;
  // The separator's button state bits (0x40 while dragging).
  UINT GetSepButtonState() const;

 protected:
  LayoutSeparator m_separator{LayoutAxis::kHorizontal};
};

}  // namespace uifw
