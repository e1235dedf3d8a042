// MainWindow: the renderer's window, built from markup text without showing or ending anything
// when the markup yields no root control.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "app/zk_window_base.h"
#include "base/memory/weak_ptr.h"
#include "uiframework/core/layout_builder.h"

namespace app {

class MainWindow : public ZkWindowBase, public cr_base::SupportsWeakPtr<MainWindow> {
 public:
  MainWindow() = default;
  ~MainWindow() override;

  LPCTSTR GetWindowClassName() const override;
  void InitWindow() override;
  uifw::CUIString GetSkinFile() override;
  LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

  // What the tree is built from, set before the native window is created: markup text, or markup
  // already parsed into a builder. With both, the text makes the tree and the parsed markup is
  // built into its root container.
  void set_skin_markup(std::wstring markup) { skin_markup_ = std::move(markup); }
  void set_parsed_markup(std::unique_ptr<uifw::CLayoutBuilder> parsed) {
    parsed_markup_ = std::move(parsed);
  }

 private:
  std::wstring skin_markup_;
  // Released once built.
  std::unique_ptr<uifw::CLayoutBuilder> parsed_markup_;
};

}  // namespace app
