// CButtonUI: a label that follows the mouse and keyboard in state bits, paints per-state images,
// colours and fonts, and sends "click" when activated.
#pragma once

#include <windows.h>

#include "uiframework/control/label.h"

namespace uifw {

// The button state bits.
constexpr UINT ButtonStateFocused = 0x01;
constexpr UINT ButtonStateSelected = 0x02;
constexpr UINT ButtonStateDisabled = 0x04;
constexpr UINT ButtonStateHot = 0x08;
constexpr UINT ButtonStatePushed = 0x10;
constexpr UINT ButtonStateCaptured = 0x40;

// `state` with its focused and disabled bits taken from `control`.
UINT WithFocusAndEnabledBits(const CControlUI& control, UINT state);
// Draws `image` when it is set and can be drawn, else `normal` when it is set.
void DrawStateImage(CControlUI& control, HDC hDC, const CUIString* image, const CUIString& normal);
// The state image of a text box (edit, rich edit): disabled, focused, then hot before normal.
// The focused and disabled bits of `state` are brought up to date first.
void PaintTextBoxStateImage(CControlUI& control, HDC hDC, UINT& state, const CUIString& normal,
                            const CUIString& hot, const CUIString& focused,
                            const CUIString& disabled);

class CButtonUI : public CLabelUI {
 public:
  CButtonUI();
  ~CButtonUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  bool Activate() override;
  void SetEnabled(bool enable = true) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintBkColor(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintForeImage(HDC hDC) override;
  void PaintText(HDC hDC) override;

  virtual LPCTSTR GetNormalImage();
  virtual void SetNormalImage(LPCTSTR pStrImage);
  virtual LPCTSTR GetHotImage();
  virtual void SetHotImage(LPCTSTR pStrImage);
  virtual LPCTSTR GetPushedImage();
  virtual void SetPushedImage(LPCTSTR pStrImage);
  virtual LPCTSTR GetFocusedImage();
  virtual void SetFocusedImage(LPCTSTR pStrImage);
  virtual LPCTSTR GetDisabledImage();
  virtual void SetDisabledImage(LPCTSTR pStrImage);
  virtual LPCTSTR GetHotForeImage();
  virtual void SetHotForeImage(LPCTSTR pStrImage);
  // One image holding the state cells side by side; the cells replace the state images at the
  // next paint.
  virtual LPCTSTR GetStateImage();
  virtual void SetStateImage(LPCTSTR pStrImage);

  static CControlUI* CreateControl();

  // Replaces every state bit, without repainting.
  void SetButtonState(UINT uButtonState) { m_uButtonState = uButtonState; }
  UINT GetButtonState() const { return m_uButtonState; }

  // Selects a page of the bound tab layout: `index`, or the bound index when it is negative.
  void SelectBoundTab(int index);
  void SetBindTabIndex(int index);
  int GetBindTabIndex() const { return m_iBindTabIndex; }
  void SetBindTabLayoutName(LPCTSTR pstrName);
  LPCTSTR GetBindTabLayoutName() const { return m_sBindTabLayoutName.GetData(); }

  int GetStateCount() const { return m_nStateCount; }
  void SetStateCount(int nCount);
  LPCTSTR GetPushedForeImage() const { return m_sPushedForeImage.GetData(); }

  DWORD GetHotBkColor() const { return m_dwHotBkColor; }
  void SetHotBkColor(DWORD dwColor);
  DWORD GetPushedBkColor() const { return m_dwPushedBkColor; }
  void SetPushedBkColor(DWORD dwColor);
  DWORD GetDisabledBkColor() const { return m_dwDisabledBkColor; }
  void SetDisabledBkColor(DWORD dwColor);
  DWORD GetHotTextColor() const { return m_dwHotTextColor; }
  void SetHotTextColor(DWORD dwColor) { m_dwHotTextColor = dwColor; }
  DWORD GetPushedTextColor() const { return m_dwPushedTextColor; }
  void SetPushedTextColor(DWORD dwColor) { m_dwPushedTextColor = dwColor; }
  DWORD GetFocusedTextColor() const { return m_dwFocusedTextColor; }
  void SetFocusedTextColor(DWORD dwColor) { m_dwFocusedTextColor = dwColor; }
  // Font ids; -1 uses the label's font.
  int GetHotFont() const { return m_iHotFont; }
  void SetHotFont(int index);
  int GetPushedFont() const { return m_iPushedFont; }
  void SetPushedFont(int index);
  int GetFocusedFont() const { return m_iFocusedFont; }
  void SetFocusedFont(int index);

 protected:
  // At most this many cells of a state image are used.
  static constexpr int kMaxStateCells = 4;
  // Writes the image texts of the first min(count, kMaxStateCells) cells of a state image of
  // `count` cells side by side; false when the image is unknown or empty.
  static bool CutStateCells(CPaintManagerUI* manager, const CUIString& state_image, int count,
                            CUIString cells[kMaxStateCells]);

  // Brings the focused and disabled bits up to date with the control.
  void RefreshFocusAndEnabledBits();
  // Stores an image text and repaints.
  void StoreImage(CUIString& field, LPCTSTR image);

  // When 1, the set-cursor event shows the hand cursor; derived classes set it.
  int m_iHandCursor = 0;
  UINT m_uButtonState = 0;
  int m_iHotFont = -1;
  int m_iPushedFont = -1;
  int m_iFocusedFont = -1;
  DWORD m_dwHotBkColor = 0;
  DWORD m_dwPushedBkColor = 0;
  DWORD m_dwDisabledBkColor = 0;
  DWORD m_dwHotTextColor = 0;
  DWORD m_dwPushedTextColor = 0;
  DWORD m_dwFocusedTextColor = 0;
  CUIString m_sNormalImage;
  CUIString m_sHotImage;
  CUIString m_sHotForeImage;
  CUIString m_sPushedImage;
  // Drawn on a pushed button; no attribute sets it.
  CUIString m_sPushedForeImage;
  CUIString m_sFocusedImage;
  CUIString m_sDisabledImage;
  int m_nStateCount = 0;
  CUIString m_sStateImage;
  int m_iBindTabIndex = -1;
  CUIString m_sBindTabLayoutName;
};

}  // namespace uifw
