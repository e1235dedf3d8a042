// CIPAddressUI: a label that shows an IPv4 address and edits it through the native IP-address
// control laid over it while it has the focus. Its markup keys are the label's: "text" sets the
// shown text, not the address.
#pragma once

#include <windows.h>

#include "uiframework/control/native_host_label.h"

namespace uifw {

class CIPAddressWnd;

class CIPAddressUI : public CNativeHostLabelUI<CIPAddressWnd> {
 public:
  // What RefreshText does next.
  enum PendingAction {
    kNothing = 0,
    kShowAddress = 1,
    kClearText = 2,
    kEditCancelled = 3,
  };

  // Starts with the machine's own address as its text.
  CIPAddressUI();
  ~CIPAddressUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;

  static CControlUI* CreateControl();

  // Shows the address or empties the text, as the pending action says.
  void RefreshText();

  // First octet in the highest byte.
  DWORD GetAddress() const { return m_dwIP; }

 private:
  friend class CIPAddressWnd;

  bool DoBoxEvent(ControlEvent& event) override;
  void OpenOnFocus() override;

  // Makes the native window object when asked and none exists, then opens and shows it.
  void ShowNativeWindow(bool create);

  DWORD m_dwIP = 0;
  int m_nIPUpdateFlag = kNothing;
};

}  // namespace uifw
