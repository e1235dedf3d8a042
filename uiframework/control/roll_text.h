// CRollTextUI: a label that can scroll its text through itself like a marquee.
#pragma once

#include <windows.h>

#include "uiframework/control/label.h"

namespace uifw {

// Directions the text travels in.
enum RollTextDirection {
  ROLLTEXT_LEFT = 0,   // right to left
  ROLLTEXT_RIGHT = 1,  // left to right
  ROLLTEXT_UP = 2,     // bottom to top
  ROLLTEXT_DOWN = 3,   // top to bottom
};

class CRollTextUI : public CLabelUI {
 public:
  // The control timers: one step per tick of the first, "textrollend" at the second.
  static constexpr UINT kRollTimerId = 20;
  static constexpr UINT kRollEndTimerId = 21;

  CRollTextUI();
  ~CRollTextUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetText(LPCTSTR text) override;
  void DoEvent(ControlEvent& event) override;
  void PaintText(HDC hDC) override;

  // Places the control (with invalidation) and forgets the measured text, so that the next
  // paint measures again. The layouts' two-argument SetPos keeps the measurement.
  virtual void Reposition(RECT rc);

  static CControlUI* CreateControl();

  // Starts rolling from the start in `direction`: one step every `step_interval` ms, and
  // "textrollend" after `time_limit` ms (never for 0). Without a window nothing starts.
  void BeginRoll(int direction = ROLLTEXT_LEFT, UINT step_interval = 100, UINT time_limit = 0);
  // Stops both timers; the text paints like a label again.
  void EndRoll();

  bool IsRolling() const { return m_bUseRoll; }
  int GetDirection() const { return m_nRollDirection; }
  int GetScrollPos() const { return m_nScrollPos; }
  // The measured width or height of the text, 0 while not measured.
  int GetTextExtent() const { return m_nText_W_H; }

 private:
  int m_nStep = 3;
  int m_nScrollPos = 0;
  bool m_bUseRoll = false;
  int m_nRollDirection = ROLLTEXT_LEFT;
  int m_nText_W_H = 0;
};

}  // namespace uifw
