// CHotKeyWnd: the native hot-key control laid over a hot-key box while it is edited; it paints
// the shortcut's name itself.
#pragma once

#include <windows.h>

#include "uiframework/control/native_child_wnd.h"
#include "uiframework/utils/ui_string.h"

namespace uifw {

class CHotKeyUI;

class CHotKeyWnd : public CNativeChildWnd {
 public:
  CHotKeyWnd() = default;

  // Makes the window over the owner's text area with the owner's shortcut and focuses it; false
  // when no window can be made.
  bool Init(CHotKeyUI* owner);
  // The owner's text area, narrowed to the text height.
  RECT CalcPos() const;

  // The window's shortcut.
  void SetHotKey(WORD virtual_key, WORD modifiers);
  void GetHotKey(WORD& virtual_key, WORD& modifiers) const;
  // The shortcut as text: the names of Ctrl, Shift and Alt when held, then the key's, joined by
  // " + "; empty without a key and modifiers.
  CUIString GetHotKeyName() const;
  // The keyboard layout's name of a virtual key.
  static CUIString GetKeyName(UINT virtual_key);

  LPCTSTR GetWindowClassName() const override;
  LPCTSTR GetSuperClassName() const override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hWnd) override;

 protected:
  void ForgetOwner() override { m_pOwner = nullptr; }

 private:
  // Takes the window's shortcut back into the owner.
  void OnEditChanged();
  void OnPaint();

  CHotKeyUI* m_pOwner = nullptr;
  bool m_bInit = false;
};

}  // namespace uifw
