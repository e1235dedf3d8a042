// MyComboWnd: the drop-down window of the Skia combo, whose items move into a Skia-painted list
// while it is open, and the Skia combo's activation that opens it.
#pragma once

#include <windows.h>

#include "uiframework/control/combo.h"
#include "uiframework/control/combo_wnd.h"
#include "uiframework/layout/vertical_layout.h"

namespace uiext {

// The framework's popup with a Skia-painted list spaced like the combo, placed by DropDownRect
// at the combo window's DPI, and clicks taken from where the cursor is.
class MyComboWnd : public uifw::CComboWnd {
 public:
  MyComboWnd() = default;

  // Places the window at DropDownRect and opens it.
  void Init(uifw::CComboUI* owner);

  // The drop-down's rectangle in screen pixels: as wide as the combo (or "dropbox" size), as
  // high as its visible items up to the drop-box height, under the combo, or above it when that
  // would pass the bottom of the work area of the combo's monitor, moved by "dropboxoffset".
  static RECT DropDownRect(uifw::CComboUI* owner);

 protected:
  uifw::CVerticalLayoutUI* CreateList() override;
  void SetListSpacing(uifw::CVerticalLayoutUI* list) override;
  POINT MousePoint(LPARAM lParam) const override;
};

// The Skia combo's activation: false when the combo is hidden or disabled; otherwise
// "predropdown", then, unless a drop-down is open already, a new MyComboWnd, "dropdown" and an
// invalidation of the combo.
bool ActivateSkiaCombo(uifw::CComboUI* combo);

}  // namespace uiext
