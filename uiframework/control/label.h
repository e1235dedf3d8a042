// CLabelUI: a control that shows one or several lines of plain or HTML-like text.
#pragma once

#include <windows.h>

#include "uiframework/control/control.h"

namespace uifw {

class CLabelUI : public CControlUI {
 public:
  CLabelUI();
  ~CLabelUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  void SetText(LPCTSTR text) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  SIZE EstimateSize(SIZE szAvailable) override;
  void PaintText(HDC hDC) override;

  virtual bool IsAutoCalcWidth() const;
  virtual void SetAutoCalcWidth(bool bAutoCalcWidth);
  virtual bool IsAutoCalcHeight() const;
  virtual void SetAutoCalcHeight(bool bAutoCalcHeight);

  static CControlUI* CreateControl();

  // DT_* flags of the text.
  UINT GetTextStyle() const { return m_uTextStyle; }
  // 0 means the window's default colour, taken at the first paint.
  DWORD GetTextColor() const { return m_dwTextColor; }
  void SetTextColor(DWORD dwTextColor);
  DWORD GetDisabledTextColor() const { return m_dwDisabledTextColor; }
  void SetDisabledTextColor(DWORD dwTextColor);
  // A font id of the paint manager; -1 is the default font.
  int GetFont() const { return m_iFont; }
  void SetFont(int index);
  // Scaled by the window's DPI; the setter takes markup units.
  RECT GetTextPadding() const;
  void SetTextPadding(RECT rc);
  bool IsShowHtml() const { return m_bShowHtml; }
  void SetShowHtml(bool bShowHtml = true);

 protected:
  // The label's size estimate measured with `font`, cached per available size.
  SIZE EstimateSizeWithFont(SIZE szAvailable, int font);
  // Unset text colours take the window's defaults, for good.
  void TakeDefaultTextColors();
  // Draws the text inside the padded position.
  void DrawLabelText(HDC hDC, const CUIString& text, DWORD color, int font);

  DWORD m_dwTextColor = 0;
  DWORD m_dwDisabledTextColor = 0;
  int m_iFont = -1;
  UINT m_uTextStyle = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  RECT m_rcTextPadding = {0, 0, 0, 0};
  bool m_bShowHtml = false;
  bool m_bAutoCalcWidth = false;
  bool m_bAutoCalcHeight = false;
  SIZE m_szAvailableLast = {0, 0};
  SIZE m_cxyFixedLast = {0, 0};
  bool m_bNeedEstimateSize = true;  // a new label has no estimate yet
};

}  // namespace uifw
