// CListBodyUI: the part of a list that stacks, scrolls and places its items.
#pragma once

#include <windows.h>

#include "uiframework/layout/vertical_layout.h"

namespace uifw {

class CListUI;

class CListBodyUI : public CVerticalLayoutUI {
 public:
  explicit CListBodyUI(CListUI* pOwner);

  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void SetScrollPos(SIZE szPos, bool bMsg = true) override;
  int GetScrollStepSize() const override;
  void DoEvent(ControlEvent& event) override;

  CListUI* GetOwner() const { return m_pOwner; }

 protected:
  CListUI* m_pOwner;
};

}  // namespace uifw
