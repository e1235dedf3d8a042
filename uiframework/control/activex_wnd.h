// CActiveXWnd: the native child window that hosts an OLE control that is not windowless.
#pragma once

#include <windows.h>

#include "uiframework/core/window_wnd.h"

namespace uifw {

class CActiveXCtrl;

class CActiveXWnd : public CWindowWnd {
 public:
  // The caret timer of layered windows, whose content reaches the screen through WM_PRINT.
  static constexpr UINT_PTR kCaretTimerId = 6553;

  CActiveXWnd() = default;

  // Creates the window as a child of `hWndParent`; null when that fails.
  HWND Open(CActiveXCtrl* pOwner, HWND hWndParent);

  LPCTSTR GetWindowClassName() const override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hWnd) override;

  bool IsCaretShown() const { return m_bDrawCaret; }

 private:
  // Runs a verb on the owner's control in this window.
  void DoVerb(LONG iVerb);
  // The owner's paint manager is layered.
  bool IsLayered() const;

  LRESULT OnMouseActivate(UINT uMsg, WPARAM wParam, LPARAM lParam);
  LRESULT OnTimer(UINT uMsg, WPARAM wParam, LPARAM lParam);
  LRESULT OnPrint(HDC hDC);

  CActiveXCtrl* m_pOwner = nullptr;
  int m_iLayeredTick = 0;
  bool m_bDrawCaret = false;
};

}  // namespace uifw
