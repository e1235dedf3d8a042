// CHotKeyUI: a box that shows a keyboard shortcut as text and edits it in a native hot-key
// control laid over it while it has the focus.
#pragma once

#include <windows.h>

#include "uiframework/control/native_host_label.h"

namespace uifw {

class CHotKeyWnd;

class CHotKeyUI : public CNativeHostLabelUI<CHotKeyWnd> {
 public:
  CHotKeyUI();
  ~CHotKeyUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  void SetText(LPCTSTR text) override;
  void SetVisible(bool visible = true) override;
  void SetInternVisible(bool visible = true) override;
  void SetEnabled(bool enable = true) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  SIZE EstimateSize(SIZE szAvailable) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintText(HDC hDC) override;

  static CControlUI* CreateControl();

  void SetNormalImage(LPCTSTR image);
  LPCTSTR GetNormalImage() const { return m_sNormalImage.GetData(); }
  void SetHotImage(LPCTSTR image);
  LPCTSTR GetHotImage() const { return m_sHotImage.GetData(); }
  void SetFocusedImage(LPCTSTR image);
  LPCTSTR GetFocusedImage() const { return m_sFocusedImage.GetData(); }
  void SetDisabledImage(LPCTSTR image);
  LPCTSTR GetDisabledImage() const { return m_sDisabledImage.GetData(); }
  void SetNativeBkColor(DWORD color) { m_dwHotKeybkColor = color; }
  DWORD GetNativeBkColor() const { return m_dwHotKeybkColor; }

  // The shortcut: its virtual key (0 = none) and its HOTKEYF_* modifiers. Setting it leaves the
  // text alone; an open native control takes it at once.
  void SetHotKey(WORD virtual_key, WORD modifiers);
  WORD GetHotKey() const { return m_wVirtualKeyCode; }
  WORD GetHotKeyModifiers() const { return m_wModifiers; }

  // The state bits: focused, disabled and hot.
  UINT GetButtonState() const { return m_uButtonState; }

 private:
  friend class CHotKeyWnd;

  bool DoBoxEvent(ControlEvent& event) override;
  void OpenOnFocus() override;

  // Makes and starts the native control; leaves none when it cannot be made.
  void OpenNativeWindow();

  UINT m_uButtonState = 0;
  CUIString m_sNormalImage;
  CUIString m_sHotImage;
  CUIString m_sFocusedImage;
  CUIString m_sDisabledImage;
  DWORD m_dwHotKeybkColor = 0xFFFFFFFF;
  WORD m_wVirtualKeyCode = 0;
  WORD m_wModifiers = 0;
};

}  // namespace uifw
