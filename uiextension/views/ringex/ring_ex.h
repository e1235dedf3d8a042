// CRingExUI: a round button whose background image turns about the control's centre, one step
// per timer tick — a busy or loading ring.
#pragma once

#include <windows.h>

#include "uiextension/views/roundbutton/round_button.h"

namespace uiext {

class CRingExUI : public CRoundButtonUI {
 public:
  static constexpr UINT kRotationTimerId = 101;

  CRingExUI();
  ~CRingExUI() override;

  static uifw::CControlUI* CreateControl();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetVisible(bool visible = true) override;
  void SetInternVisible(bool visible = true) override;
  void DoInit() override;
  void DoEvent(uifw::ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintBkImage(HDC hDC) override;

  void StartTimer();
  void StopTimer();

  float angle() const { return angle_; }
  int step() const { return step_; }
  int interval() const { return interval_; }
  bool manual() const { return manual_; }

 private:
  // Starts or stops the timer after a visibility change, unless the timer is driven by hand.
  void FollowVisibility();

  float angle_ = 0.0f;
  int step_ = 18;
  int interval_ = 50;
  bool manual_ = false;
};

}  // namespace uiext
