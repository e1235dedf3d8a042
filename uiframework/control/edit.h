// CEditUI: the single-line text box; it paints itself and edits through a native EDIT window
// only while it has the focus.
#pragma once

#include <windows.h>

#include "uiframework/control/native_text_box.h"

namespace uifw {

class CEditWnd;

class CEditUI : public CNativeTextBoxUI<CEditWnd> {
 public:
  CEditUI();
  ~CEditUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetText(LPCTSTR text) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void Move(SIZE szOffset, bool bNeedInvalidate = true) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintText(HDC hDC) override;

  static CControlUI* CreateControl();

  void SetReadOnly(bool read_only);
  bool IsReadOnly() const { return m_bReadOnly; }
  // Takes effect at the next opening of the native edit.
  void SetNumberOnly(bool number_only);
  bool IsNumberOnly() const { return (m_iWindowStyls & ES_NUMBER) != 0; }
  void SetAutoSelAll(bool auto_sel_all) { m_bAutoSelAll = auto_sel_all; }
  bool IsAutoSelAll() const { return m_bAutoSelAll; }
  void SetPasswordMode(bool password);
  bool IsPasswordMode() const { return m_bPasswordMode; }
  void SetPasswordChar(TCHAR ch);
  TCHAR GetPasswordChar() const { return m_cPasswordChar; }
  void SetMaxChar(UINT max);
  UINT GetMaxChar() const { return m_uMaxChar; }

  void SetTipValue(LPCTSTR text) { m_sTipValue = text; }
  // The tip text, translated by the resource catalog when the text is a resource id.
  CUIString GetTipValue() const;
  void SetTipValueColor(LPCTSTR color);
  DWORD GetTipValueColor() const { return m_dwTipValueColor; }
  void SetNativeEditTextColor(LPCTSTR color);
  DWORD GetNativeEditTextColor() const { return m_dwEditTextColor; }
  void SetNativeEditBkColor(DWORD color) { m_dwEditbkColor = color; }
  DWORD GetNativeEditBkColor() const { return m_dwEditbkColor; }
  // Style bits added to the native edit when it is made.
  UINT GetWindowStyles() const { return m_iWindowStyls; }

 private:
  friend class CEditWnd;

  bool DoBoxEvent(ControlEvent& event) override;
  void OpenOnFocus() override;

  // Makes and shows the native edit over the text area; leaves none when it cannot be made.
  void OpenNativeWindow();
  // Sends a message to the open native edit.
  LRESULT SendToWindow(UINT message, WPARAM wParam, LPARAM lParam);

  UINT m_uMaxChar = 255;
  bool m_bReadOnly = false;
  bool m_bPasswordMode = false;
  bool m_bAutoSelAll = false;
  TCHAR m_cPasswordChar = L'*';
  CUIString m_sTipValue;
  DWORD m_dwTipValueColor = 0xFFBAC0C5;
  DWORD m_dwEditbkColor = 0xFFFFFFFF;
  DWORD m_dwEditTextColor = 0;
  UINT m_iWindowStyls = 0;
};

}  // namespace uifw
