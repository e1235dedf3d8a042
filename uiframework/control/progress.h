// CProgressUI: a label whose fore colour and fore image cover the share of it that its value
// represents.
#pragma once

#include <windows.h>

#include "uiframework/control/label.h"

namespace uifw {

class CProgressUI : public CLabelUI {
 public:
  CProgressUI();
  ~CProgressUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintForeColor(HDC hDC) override;
  void PaintForeImage(HDC hDC) override;

  // Writes the percentage as the text when showing text is on.
  virtual void UpdateText();

  static CControlUI* CreateControl();

  bool IsHorizontal() const { return m_bHorizontal; }
  void SetHorizontal(bool horizontal = true);
  bool IsStretchForeImage() const { return m_bStretchForeImage; }
  void SetStretchForeImage(bool stretch = true);
  int GetMinValue() const { return m_nMin; }
  void SetMinValue(int value);
  int GetMaxValue() const { return m_nMax; }
  void SetMaxValue(int value);
  int GetValue() const { return m_nValue; }
  // Ignored when equal to the value or outside the range as it is now.
  void SetValue(int value);
  bool IsShowText() const { return m_bShowText; }
  void SetShowText(bool show = true);

  // Repairs and stores the range: maximum above minimum, value within both.
  void NormalizeRange();
  // The modifier text the fore-image painters rebuild at every paint.
  CUIString& GetForeImageModify() { return m_sForeImageModify; }

 private:
  bool m_bShowText = false;
  bool m_bHorizontal = true;
  bool m_bStretchForeImage = true;
  int m_nMax = 100;
  int m_nMin = 0;
  int m_nValue = 0;
  CUIString m_sForeImageModify;
};

}  // namespace uifw
