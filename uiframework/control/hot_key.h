// CHotKeyUI: a box that shows a keyboard shortcut as text and edits it in a native hot-key
// control laid over it while it has the focus.
#pragma once

#include <windows.h>

#include "uiframework/control/native_text_box.h"

namespace uifw {

class CHotKeyWnd;

class CHotKeyUI : public CNativeTextBoxUI<CHotKeyWnd> {
 public:
  CHotKeyUI();
  ~CHotKeyUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetText(LPCTSTR text) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintText(HDC hDC) override;

  static CControlUI* CreateControl();

  void SetNativeBkColor(DWORD color) { m_dwHotKeybkColor = color; }
  DWORD GetNativeBkColor() const { return m_dwHotKeybkColor; }

  // The shortcut: its virtual key (0 = none) and its HOTKEYF_* modifiers. Setting it leaves the
  // text alone; an open native control takes it at once.
  void SetHotKey(WORD virtual_key, WORD modifiers);
  WORD GetHotKey() const { return m_wVirtualKeyCode; }
  WORD GetHotKeyModifiers() const { return m_wModifiers; }

 private:
  friend class CHotKeyWnd;

  bool DoBoxEvent(ControlEvent& event) override;
  void OpenOnFocus() override;

  // Makes and starts the native control; leaves none when it cannot be made.
  void OpenNativeWindow();

  DWORD m_dwHotKeybkColor = 0xFFFFFFFF;
  WORD m_wVirtualKeyCode = 0;
  WORD m_wModifiers = 0;
};

}  // namespace uifw
