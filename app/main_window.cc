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

  // The parsed markup goes once the tree is built, whatever came of it.
  const std::unique_ptr<uifw::CLayoutBuilder> parsed = std::move(parsed_markup_);
  uifw::CControlUI* root = nullptr;
  const uifw::CUIString skin = GetSkinFile();
  if (!skin.IsEmpty()) {
    uifw::CLayoutBuilder builder;
    root = builder.Create(skin.GetData(), nullptr, this, &m_pm);
  } else if (parsed) {
    root = parsed->BuildFromMarkup(this, &m_pm);
  }
  // No root: the caller finds none and decides; nothing is shown and the process goes on.
  if (root == nullptr) return 0;
  if (parsed && !skin.IsEmpty()) parsed->BuildFromMarkup(this, &m_pm, root);
  m_pm.AttachDialog(root);
  m_pm.AddNotifier(this);
  InitWindow();
  return 0;
}

}  // namespace app
