// MainWindow: builds the control tree from markup text while its native window is created.
#include "app/main_window.h"

#include "uiframework/control/control.h"
#include "uiframework/core/layout_builder.h"

namespace app {

MainWindow::~MainWindow() = default;

LPCTSTR MainWindow::GetWindowClassName() const { return L"MainWindow"; }

void MainWindow::InitWindow() { ZkWindowBase::InitWindow(); }

uifw::CUIString MainWindow::GetSkinFile() { return uifw::CUIString(skin_markup_.c_str()); }

LRESULT MainWindow::OnCreate(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                             BOOL& /*bHandled*/) {
  LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
  style &= ~static_cast<LONG>(WS_CAPTION);
  SetWindowLongW(m_hWnd, GWL_STYLE, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);

  m_pm.Init(m_hWnd, GetManagerName());
  m_pm.AddPreMessageFilter(this);

  const uifw::CUIString skin = GetSkinFile();
  // No markup, no tree.
  if (skin.IsEmpty()) return 0;
  uifw::CLayoutBuilder builder;
  uifw::CControlUI* root = builder.Create(skin.GetData(), nullptr, this, &m_pm);
  // No root: the caller finds none and decides; nothing is shown and the process goes on.
  if (root == nullptr) return 0;
  if (!child_markup_.empty()) {
    builder.Create(child_markup_.c_str(), nullptr, this, &m_pm, root);
  }
  m_pm.AttachDialog(root);
  m_pm.AddNotifier(this);
  InitWindow();
  return 0;
}

}  // namespace app
