// CEditWnd: the native EDIT window laid over an edit control while it is being edited.
#pragma once

#include <windows.h>

#include "uiframework/control/native_child_wnd.h"

namespace uifw {

class CEditUI;
class CPaintManagerUI;

class CEditWnd : public CNativeChildWnd {
 public:
  CEditWnd() = default;
  ~CEditWnd() override;

  // Creates the window over the owner's text area and focuses it; false when it cannot be made.
  bool Init(CEditUI* owner);
  // The owner's text area, cut by every ancestor; empty when an ancestor hides it.
  RECT CalPos() const;

  LPCTSTR GetWindowClassName() const override;
  LPCTSTR GetSuperClassName() const override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hWnd) override;

 protected:
  void ForgetOwner() override { m_pOwner = nullptr; }

 private:
  // Takes the window's text back into the owner.
  void OnEditChanged();
  // The brush and colours of the colour messages.
  HBRUSH OnCtlColor(HDC hDC);

  CEditUI* m_pOwner = nullptr;
  // The owner's paint manager, kept for the window's end when the owner has already gone.
  CPaintManagerUI* m_pManager = nullptr;
  HBRUSH m_hBkBrush = nullptr;
  bool m_bInit = false;
};

}  // namespace uifw
