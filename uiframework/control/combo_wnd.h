// CComboWnd: the drop-down popup of a combo, which lists the combo's items while it is open.
#pragma once

#include <windows.h>

#include "uiframework/core/paint_manager.h"
#include "uiframework/core/ui_interfaces.h"
#include "uiframework/core/window_wnd.h"

namespace uifw {

class CComboUI;
class CContainerUI;
class CControlUI;
class CVerticalLayoutUI;

// The framework's popup, and the machinery that the Skia combo's popup shares: creation over a
// screen rectangle, the list that takes the combo's items, keys, clicks, the wheel, scrolling an
// item into view and handing the items back when it closes. It deletes itself after its window
// is destroyed, clearing the combo's drop-down pointer and pushed state.
class CComboWnd : public CWindowWnd, public INotifyUI {
 public:
  CComboWnd() = default;
  CComboWnd(const CComboWnd&) = delete;
  CComboWnd& operator=(const CComboWnd&) = delete;
  // The paint manager deletes the list, never the items.
  ~CComboWnd() override = default;

  // Places and opens the popup under the combo, or above it where the work area ends.
  void Init(CComboUI* pOwner);

  LPCTSTR GetWindowClassName() const override;
  LPCTSTR GetSuperClassName() const override;
  UINT GetClassStyle() const override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hWnd) override;
  void Notify(NotifyMessage& msg) override;

  // Scrolls the list so that the item at the index is seen.
  void EnsureVisible(int iIndex);
  void Scroll(int dx, int dy);
  // Whether a point of the popup's client area is on an item.
  bool IsHitItem(POINT pt);

  CPaintManagerUI& GetPaintManager() { return m_pm; }
  CVerticalLayoutUI* GetLayout() const { return m_pLayout; }

 protected:
  // The screen rectangle of a popup `height` pixels high: under the combo, as wide as the
  // drop-box width or else the combo, or above the combo when it would pass the bottom of the
  // work area of the combo's monitor, which *work receives.
  static RECT PlaceUnderCombo(CComboUI* pOwner, int height, RECT* work);
  // Creates the popup window over rc (screen pixels) for the owner and shows it.
  void Open(CComboUI* pOwner, const RECT& rc);
  // A new list for the items: the framework's vertical layout.
  virtual CVerticalLayoutUI* CreateList();
  // The list's spacing, set before its colours and the combo's drop-box attributes.
  virtual void SetListSpacing(CVerticalLayoutUI* list);
  // Where a mouse message happened, in client coordinates.
  virtual POINT MousePoint(LPARAM lParam) const;
  CComboUI* GetOwner() const { return m_pOwner; }

 private:
  // The popup's rectangle in screen coordinates for the owner's current state.
  static RECT PopupRect(CComboUI* pOwner);
  void OnCreate();
  // Hands the items back to the combo and its window; the combo takes the focus when asked.
  void GiveItemsBack(bool take_focus);

  CPaintManagerUI m_pm;
  CComboUI* m_pOwner = nullptr;
  // Owned by m_pm once attached.
  CVerticalLayoutUI* m_pLayout = nullptr;
  int m_iOldSel = -1;
  bool m_bHitItem = false;
};

}  // namespace uifw
