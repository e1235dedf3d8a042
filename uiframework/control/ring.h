// CRingUI: a busy indicator whose background image turns about the control's centre.
#pragma once

#include <gdiplus.h>
#include <windows.h>

#include <memory>

#include "uiframework/control/label.h"

namespace uifw {

class CRingUI : public CLabelUI {
 public:
  // The control timer that turns the image, and its period.
  static constexpr UINT kRingTimerId = 100;
  static constexpr UINT kRingTimerElapse = 100;

  CRingUI();
  ~CRingUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetBkImage(LPCTSTR image) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintBkImage(HDC hDC) override;

  static CControlUI* CreateControl();

  float GetAngle() const { return m_fCurAngle; }

 private:
  // Takes the background image from the window (or, without one, loads it) and, with a window,
  // starts the turning timer.
  void InitImage();
  void DeleteImage();

  float m_fCurAngle = 0.0f;
  // The window's decoded image, shared with every control that names the same file.
  std::shared_ptr<Gdiplus::Image> m_pBkimage;
};

}  // namespace uifw
