// MainWindow: the renderer's window, built from markup text without showing or ending anything
// when the markup yields no root control.
#pragma once

#include <windows.h>

#include <string>

#include "app/zk_window_base.h"
#include "base/memory/weak_ptr.h"

namespace app {

class MainWindow : public ZkWindowBase, public cr_base::SupportsWeakPtr<MainWindow> {
 public:
  MainWindow() = default;
  ~MainWindow() override;

  LPCTSTR GetWindowClassName() const override;
  void InitWindow() override;
  uifw::CUIString GetSkinFile() override;
  LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

  // The markup the tree is built from, and an optional second markup built into the root
  // container; both are set before the native window is created.
  void set_skin_markup(std::wstring markup) { skin_markup_ = std::move(markup); }
  void set_child_markup(std::wstring markup) { child_markup_ = std::move(markup); }

 private:
  std::wstring skin_markup_;
  std::wstring child_markup_;
};

}  // namespace app
