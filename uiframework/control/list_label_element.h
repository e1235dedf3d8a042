// CListLabelElementUI: a list item drawn as one text.
#pragma once

#include <windows.h>

#include "uiframework/control/list_element.h"

namespace uifw {

// Adds mouse selection, hot tracking and one-text drawing to CListElementUI; subclasses can
// override DrawItemText to draw other content over the same background, since DoPaint calls it
// after the background.
class CListLabelElementUI : public CListElementUI {
 public:
  CListLabelElementUI();
  ~CListLabelElementUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void DoEvent(ControlEvent& event) override;
  SIZE EstimateSize(SIZE szAvailable) override;
  bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;

  void DrawItemText(HDC hDC, const RECT& rcItem) override;

  static CControlUI* CreateControl();
};

}  // namespace uifw
