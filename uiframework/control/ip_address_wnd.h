// CIPAddressWnd: the native IP-address control laid over an IP-address box while it is edited.
#pragma once

#include <windows.h>

#include "uiframework/control/native_child_wnd.h"

namespace uifw {

class CIPAddressUI;

class CIPAddressWnd : public CNativeChildWnd {
 public:
  CIPAddressWnd() = default;

  // Makes the window at the owner's place the first time, loads the owner's address into it
  // and focuses it.
  void Open(CIPAddressUI* owner);

  LPCTSTR GetWindowClassName() const override;
  LPCTSTR GetSuperClassName() const override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hWnd) override;

 protected:
  void ForgetOwner() override { m_pOwner = nullptr; }

 private:
  // Takes the address back into the owner once the focus has left the whole control, then hides
  // the window.
  LRESULT CommitAddress(UINT uMsg, WPARAM wParam, LPARAM lParam);
  // Ends the edit after a key: the owner takes `action`, then the window closes.
  LRESULT FinishByKey(UINT uMsg, WPARAM wParam, LPARAM lParam, int action);

  CIPAddressUI* m_pOwner = nullptr;
};

}  // namespace uifw
