// CGroupBoxUI: a vertical layout drawn as a group box, a frame 5 pixels inside its rectangle with
// the caption set into the frame's top edge.
#pragma once

#include <windows.h>

#include "uiframework/layout/vertical_layout.h"

namespace uifw {

class CGroupBoxUI : public CVerticalLayoutUI {
 public:
  // The inset leaves room for the frame and the caption.
  CGroupBoxUI();

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  // "textcolor", "disabledtextcolor" and "font" set the caption; every key, those too, then goes
  // on to the layout.
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  // The caption on the background colour, over the frame's top edge.
  void PaintText(HDC hDC) override;
  // The frame, then the caption again on top of its line.
  void PaintBorder(HDC hDC) override;

  static CControlUI* CreateControl();

  // Colours are ARGB; 0 takes the window's default at the first paint.
  void SetTextColor(DWORD color);
  DWORD GetTextColor() const { return m_dwTextColor; }
  void SetDisabledTextColor(DWORD color);
  DWORD GetDisabledTextColor() const { return m_dwDisabledTextColor; }
  // A font id of the paint manager; -1 is the default font.
  void SetFont(int font);
  int GetFont() const { return m_iFont; }

  // The caption's size when measured in a rectangle as wide as the larger of `width` and the
  // fixed x.
  SIZE MeasureCaption(int width, int height);
  // The frame: the position less 5 on every side.
  RECT GetFrameRect() const;

 private:
  DWORD m_dwTextColor = 0;
  DWORD m_dwDisabledTextColor = 0;
  int m_iFont = -1;
  UINT m_uTextStyle = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
};

}  // namespace uifw
