// CSliderUI: a progress bar with a thumb that the mouse drags and the wheel turns, in steps.
#pragma once

#include <windows.h>

#include "uiframework/control/progress.h"

namespace uifw {

class CSliderUI : public CProgressUI {
 public:
  // Bits of the thumb's state.
  static constexpr UINT kThumbHot = 0x08;
  static constexpr UINT kThumbCaptured = 0x40;

  CSliderUI();
  ~CSliderUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetEnabled(bool enable = true) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintForeImage(HDC hDC) override;

  static CControlUI* CreateControl();

  // Nothing while the thumb is held; else the progress bar's rule.
  void SetValue(int value);
  int GetStep() const { return m_nStep; }
  void SetStep(int step) { m_nStep = step; }
  bool IsSendMove() const { return m_bSendMove; }
  void SetSendMove(bool send) { m_bSendMove = send; }
  // Markup units.
  SIZE GetThumbSize() const { return m_szThumb; }
  void SetThumbSize(SIZE size) { m_szThumb = size; }
  LPCTSTR GetThumbImage() const { return m_sThumbImage.GetData(); }
  void SetThumbImage(LPCTSTR image);
  LPCTSTR GetThumbHotImage() const { return m_sThumbHotImage.GetData(); }
  void SetThumbHotImage(LPCTSTR image);
  LPCTSTR GetThumbPushedImage() const { return m_sThumbPushedImage.GetData(); }
  void SetThumbPushedImage(LPCTSTR image);
  UINT GetThumbState() const { return m_uThumbState; }

  // The thumb's rectangle in window pixels at the current value.
  RECT ComputeThumbRect() const;
  // The value a point of the track stands for, in steps from the minimum; it may lie past the
  // maximum when the last step overshoots it.
  long long ValueOfPoint(POINT pt) const;

 private:
  // The thumb size in window pixels.
  SIZE ScaledThumbSize() const;
  // Takes `value` when it lies within the range; false when it does not.
  bool TakeValue(long long value);
  // A value left outside a valid range (the range changed under it) is brought back into it.
  void KeepValueInRange();
  void Notify(LPCTSTR type);

  SIZE m_szThumb = {10, 10};
  UINT m_uThumbState = 0;
  int m_nStep = 1;
  CUIString m_sThumbImage;
  CUIString m_sThumbHotImage;
  CUIString m_sThumbPushedImage;
  bool m_bSendMove = false;
};

}  // namespace uifw
