// MarkupWindow: a stand-in window whose creation builds a markup document into its paint
// manager, recording the notifications it receives.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "uiframework/control/control.h"
#include "uiframework/core/window_impl_base.h"
#include "uiframework/utils/ui_string.h"

namespace uifw {

// One notification as a test sees it.
struct Notification {
  std::wstring type;
  CControlUI* sender;
  WPARAM wParam;
  LPARAM lParam;
};

class MarkupWindow : public WindowImplBase {
 public:
  // A `dpi` other than 0 sets the window's scale before the markup is built.
  explicit MarkupWindow(std::wstring markup, int dpi = 0) : markup_(std::move(markup)), dpi_(dpi) {}
  ~MarkupWindow() override {
    if (GetHWND() != nullptr) DestroyWindow(GetHWND());
  }

  LPCTSTR GetWindowClassName() const override { return L"UifwMarkupTestWindow"; }
  CUIString GetSkinFile() override { return markup_.c_str(); }

  // The window base builds the markup as the window is made, at the scale set here.
  LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
    if (dpi_ != 0) m_pm.GetDpiScaler()->SetDPI(dpi_);
    return WindowImplBase::OnCreate(uMsg, wParam, lParam, bHandled);
  }

  void Notify(NotifyMessage& msg) override {
    notifications.push_back(Notification{msg.sType.GetData(), msg.pSender, msg.wParam, msg.lParam});
  }

  // Makes the window; false when that fails.
  bool Open(int width = 400, int height = 300) {
    return Create(nullptr, L"test", WS_POPUP, 0, 0, 0, width, height) != nullptr;
  }
  CControlUI* root() { return m_pm.GetRoot(); }
  // Places the root at (0, 0, width, height), which lays out the whole tree.
  void Layout(int width, int height) { root()->SetPos(RECT{0, 0, width, height}, false); }
  template <typename T = CControlUI>
  T* Find(LPCTSTR name) {
    return static_cast<T*>(m_pm.FindControl(name));
  }
  std::vector<std::wstring> NotificationTypes() const {
    std::vector<std::wstring> types;
    for (const Notification& n : notifications) types.push_back(n.type);
    return types;
  }

  std::vector<Notification> notifications;

 private:
  std::wstring markup_;
  int dpi_;
};

}  // namespace uifw
