// CFadeButtonUI: a button whose normal and hot images cross-fade as the mouse enters and leaves.
#pragma once

#include <windows.h>

#include "uiframework/control/button.h"
#include "uiframework/control/ui_animation.h"

namespace uifw {

class CFadeButtonUI : public CButtonUI, public CUIAnimation {
 public:
  // Fading in (mouse entered) and out (mouse left): 30 frames, 10 ms apart.
  static constexpr int kFadeInId = 8;
  static constexpr int kFadeOutId = 9;
  static constexpr int kFadeElapse = 10;
  static constexpr int kFadeFrames = 30;

  CFadeButtonUI();
  ~CFadeButtonUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void DoEvent(ControlEvent& event) override;
  void PaintStatusImage(HDC hDC) override;
  void SetNormalImage(LPCTSTR pStrImage) override;

  void OnAnimationStep(int nTotalFrame, int nCurFrame, int nAnimationID) override;

  static CControlUI* CreateControl();

  BYTE GetFadeAlpha() const { return m_bFadeAlpha; }

 protected:
  // Starts the fade `start` in place of the fade `stop`; `pending` tells the next paint.
  void StartFade(int start, int stop, BOOL& pending);

  CUIString m_sOldImage;
  CUIString m_sNewImage;
  CUIString m_sLastImage;
  BYTE m_bFadeAlpha = 0;
  BOOL m_bMouseHove = FALSE;
  BOOL m_bMouseLeave = FALSE;
};

}  // namespace uifw
