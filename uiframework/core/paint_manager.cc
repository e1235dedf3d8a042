// CPaintManagerUI: the per-window manager of painting, messages and resources.
#include "uiframework/core/paint_manager.h"

namespace uifw {

CPaintManagerUI::CPaintManagerUI() = default;

CPaintManagerUI::~CPaintManagerUI() = default;

CDpiScaler* CPaintManagerUI::GetDpiScaler() {
  if (!m_pDPI) m_pDPI = std::make_unique<CDpiScaler>();
  return m_pDPI.get();
}

}  // namespace uifw
