// CComboBoxUI: a combo drawn from one arrow image of five state cells side by side, which paints
// its selected item itself in the rest of the box.
#pragma once

#include <windows.h>

#include "uiframework/control/combo.h"

namespace uifw {

class CComboBoxUI : public CComboUI {
 public:
  // The cells of the arrow image, from the left.
  enum ArrowCell { kArrowNormal = 0, kArrowHot, kArrowPushed, kArrowFocused, kArrowDisabled };
  static constexpr int kArrowCells = 5;

  CComboBoxUI();
  ~CComboBoxUI() override;

  LPCTSTR GetClass() const override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintText(HDC hDC) override;

  static CControlUI* CreateControl();

  // An image text with a "source" rectangle that spans the five cells; stored without repaint.
  void SetArrowImage(LPCTSTR image) { m_sArrowImage = image; }
  LPCTSTR GetArrowImage() const { return m_sArrowImage.GetData(); }
  // The width of one cell in markup units, known once the arrow has been painted; 0 before.
  int GetArrowWidth() const { return m_nArrowWidth; }
  // The cell of the combo's state as it is now; the focused and disabled bits of the state are
  // brought up to date first.
  int GetArrowCell();
  // The image text with its source rectangle cut down to `cell`, and the cell width it finds;
  // empty when the image text has no quoted source rectangle.
  CUIString MakeArrowModifier(int cell);
  // Where the arrow is drawn, in pixels relative to the box: the right end of the box inside its
  // border, as wide as one cell at the window's DPI.
  RECT GetArrowRect() const;

 private:
  CUIString m_sArrowImage;
  int m_nArrowWidth = 0;
};

}  // namespace uifw
