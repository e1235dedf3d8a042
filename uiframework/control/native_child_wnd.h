// CNativeChildWnd: a native child window laid over a control while the control is being edited;
// it deletes itself after its final message.
#pragma once

#include <windows.h>

#include "uiframework/core/window_wnd.h"

namespace uifw {

class CControlUI;
class CPaintManagerUI;

class CNativeChildWnd : public CWindowWnd {
 public:
  // The owner is going away: the window forgets it and is destroyed, deleting this object.
  void DestroyForOwner();

  // `rc` narrowed to `text_height` and centred vertically when it is taller.
  static RECT CenteredOnTextHeight(RECT rc, long long text_height);
  // `rc` cut by the client area of every ancestor of `owner`; empty when an ancestor is hidden
  // or leaves nothing of it.
  static RECT ClippedByAncestors(const CControlUI& owner, RECT rc);

 protected:
  // Drops the owner, so that the window's last messages do not reach it.
  virtual void ForgetOwner() = 0;
  // WM_KILLFOCUS of a window that closes once it has lost the focus.
  LRESULT OnKillFocus(UINT uMsg, WPARAM wParam, LPARAM lParam);
};

}  // namespace uifw
