// CAnimationTabLayoutUI: a tab layout whose page changes slide the layout back into its place.
#pragma once

#include <windows.h>

#include "uiframework/control/ui_animation.h"
#include "uiframework/layout/tab_layout.h"

namespace uifw {

class CAnimationTabLayoutUI : public CTabLayoutUI, public CUIAnimation {
 public:
  // The slide: one animation of 15 frames, 10 ms apart.
  static constexpr int kTabAnimationId = 1;
  static constexpr int kTabAnimationElapse = 10;
  static constexpr int kTabAnimationFrames = 15;

  CAnimationTabLayoutUI();
  ~CAnimationTabLayoutUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  bool SelectItem(int iIndex) override;

  void OnAnimationStep(int nTotalFrame, int nCurFrame, int nAnimationID) override;
  void OnAnimationStop(int nAnimationID) override;

  static CControlUI* CreateControl();

  bool IsVerticalDirection() const { return m_bIsVerticalDirection; }

 protected:
  // Moves the layout beside its place and starts sliding it back.
  void StartSlide();

  bool m_bIsVerticalDirection = false;
  // 1 when the new page comes before the old one, -1 when after.
  int m_nPositiveDirection = 1;
  RECT m_rcCurPos = {0, 0, 0, 0};
  RECT m_rcItemOld = {0, 0, 0, 0};
  CControlUI* m_pCurrentControl = nullptr;
  bool m_bControlVisibleFlag = false;
};

}  // namespace uifw
