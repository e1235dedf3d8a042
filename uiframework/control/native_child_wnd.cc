// CNativeChildWnd: a native child window laid over a control while the control is being edited.
#include "uiframework/control/native_child_wnd.h"

#include "uiframework/control/control.h"
#include "uiframework/control/saturate.h"

namespace uifw {

void CNativeChildWnd::DestroyForOwner() {
  ForgetOwner();
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
    ::DestroyWindow(m_hWnd);
  } else {
    delete this;
  }
}

LRESULT CNativeChildWnd::OnKillFocus(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = ::DefWindowProcW(m_hWnd, uMsg, wParam, lParam);
  // Posted, not sent: closed inside the focus change, the window would be gone when the paint
  // manager gives the box its focus event back, and the box would open a new one.
  PostMessage(WM_CLOSE);
  return result;
}

RECT CNativeChildWnd::CenteredOnTextHeight(RECT rc, long long text_height) {
  const long long height = static_cast<long long>(rc.bottom) - rc.top;
  if (text_height < height) {
    rc.top = SaturatedInt(rc.top + (height - text_height) / 2);
    rc.bottom = SaturatedInt(rc.top + text_height);
  }
  return rc;
}

RECT CNativeChildWnd::ClippedByAncestors(const CControlUI& owner, RECT rc) {
  for (CControlUI* parent = owner.GetParent(); parent != nullptr; parent = parent->GetParent()) {
    const RECT client = parent->GetClientPos();
    if (!parent->IsVisible() || !::IntersectRect(&rc, &rc, &client)) return RECT{0, 0, 0, 0};
  }
  return rc;
}

}  // namespace uifw
