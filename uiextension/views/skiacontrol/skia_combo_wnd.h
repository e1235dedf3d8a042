// MyComboWnd: the drop-down window of the Skia combo, whose items move into a Skia-painted list
// while it is open, and the Skia combo's activation that opens it.
#pragma once

#include <windows.h>

#include "uiframework/control/combo.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/core/ui_interfaces.h"
#include "uiframework/core/window_wnd.h"
#include "uiframework/layout/vertical_layout.h"

namespace uiext {

// A borderless layered popup with its own paint manager. It deletes itself after its window is
// destroyed, clearing the combo's drop-down pointer and pushed state.
class MyComboWnd : public uifw::CWindowWnd, public uifw::INotifyUI {
 public:
  MyComboWnd() = default;
  MyComboWnd(const MyComboWnd&) = delete;
  MyComboWnd& operator=(const MyComboWnd&) = delete;
  // The paint manager deletes the list, never the items.
  ~MyComboWnd() override = default;

  // Places the window at DropDownRect and opens it.
  void Init(uifw::CComboUI* owner);

  // The drop-down's rectangle in screen pixels: as wide as the combo (or "dropbox" size), as
  // high as its visible items up to the drop-box height, under the combo, or above it when that
  // would pass the bottom of the work area of the combo's monitor, moved by "dropboxoffset".
  static RECT DropDownRect(uifw::CComboUI* owner);

  LPCTSTR GetWindowClassName() const override;
  UINT GetClassStyle() const override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hWnd) override;
  void Notify(uifw::NotifyMessage& msg) override;

  // Scrolls the list so that the item at index lies inside it.
  void EnsureVisible(int index);
  void Scroll(int dx, int dy);
  // Whether a client point lies on a list item (not on a scroll bar).
  bool IsHitItem(POINT pt);

  uifw::CPaintManagerUI& GetPaintManager() { return m_pm; }
  uifw::CVerticalLayoutUI* GetLayout() const { return m_pLayout; }

 private:
  void OnCreate();
  void GiveItemsBack();
  // The cursor in the window's client coordinates.
  POINT CursorPoint() const;

  uifw::CPaintManagerUI m_pm;
  uifw::CComboUI* m_pOwner = nullptr;
  // Owned by m_pm once attached.
  uifw::CVerticalLayoutUI* m_pLayout = nullptr;
  int m_iOldSel = -1;
  bool m_bHitItem = false;
};

// The Skia combo's activation: false when the combo is hidden or disabled; otherwise
// "predropdown", then, unless a drop-down is open already, a new MyComboWnd, "dropdown" and an
// invalidation of the combo.
bool ActivateSkiaCombo(uifw::CComboUI* combo);

}  // namespace uiext
