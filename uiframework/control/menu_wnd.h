// CMenuWnd: one popup window of a menu chain, and the command record it posts to the main window.
#pragma once

#include <windows.h>

#include <cstdint>

#include "uiframework/control/menu_observer.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/core/ui_interfaces.h"
#include "uiframework/core/window_wnd.h"
#include "uiframework/utils/string_ptr_map.h"
#include "uiframework/utils/ui_string.h"

namespace uifw {

class CControlUI;
class CMenuElementUI;
class CMenuUI;

// Posted to the main window for a clicked item: wParam a MenuCommand the receiver deletes,
// lParam the CMenuElementUI.
constexpr UINT MenuCommandMessage = WM_USER + 3;

// Where a top-level menu stands against its point. Left and top are the defaults and are never
// tested; right makes the point the menu's right edge, bottom its bottom edge.
constexpr DWORD MenuAlignLeft = 2;
constexpr DWORD MenuAlignTop = 4;
constexpr DWORD MenuAlignRight = 8;
constexpr DWORD MenuAlignBottom = 16;

// What a click tells the main window; longer texts are cut to fit.
struct MenuCommand {
  static constexpr int kNameUnits = 256;
  static constexpr int kTextUnits = 1024;
  wchar_t szName[kNameUnits] = {};
  wchar_t szUserData[kTextUnits] = {};
  wchar_t szText[kTextUnits] = {};
  int32_t bChecked = 0;
};

class CMenuWnd : public CWindowWnd,
                 public MenuReceiverImpl,
                 public INotifyUI,
                 public IDialogBuilderCallback {
 public:
  CMenuWnd() = default;
  // A window still open goes first, with its sub-menus, and the object leaves the chain.
  ~CMenuWnd() override;

  // The observer of every menu window of the process.
  static MenuObserverImpl& GetMenuObserver();
  // The check entry of a name, made when missing; null without a name or a check-state map.
  static MenuCheckEntry* SetCheckEntry(LPCTSTR pstrName, bool bChecked);

  // Opens a top-level menu (null owner) built from markup at a screen point for the main window,
  // or the sub-menu of an item. False, with nothing opened, when a top-level menu has no main
  // window, an item has no window, or the native window cannot be made.
  bool Open(CMenuElementUI* pOwner, LPCTSTR pstrXml, int x, int y, CPaintManagerUI* pMainManager,
            CUIStringPtrMap* pCheckStateMap = nullptr,
            DWORD dwAlignment = MenuAlignLeft | MenuAlignTop);
  // Posts WM_CLOSE with the code when the window exists, and marks the menu as closing.
  void CloseMenu(UINT nResult);
  bool IsClosing() const { return m_bClosing; }
  CControlUI* GetMenuRoot() const { return m_pm.GetRoot(); }
  CPaintManagerUI& GetPaintManager() { return m_pm; }
  CMenuElementUI* GetOwner() const { return m_pOwner; }

  LPCTSTR GetWindowClassName() const override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  // Leaves the chain; a sub-menu window hands its items back and deletes itself.
  void OnFinalMessage(HWND hWnd) override;
  // Close code 1 closes this window; 2 closes it when the sender is one of its ancestors.
  BOOL Receive(MenuBroadcastParam param) override;
  // Clicks and value changes inside the menu reach the main window's notifiers.
  void Notify(NotifyMessage& msg) override;
  CControlUI* CreateControl(LPCTSTR pstrClass) override;

 private:
  LRESULT OnCreate();
  // Each builds or borrows the tree, attaches and places it, and answers whether the shadow
  // was to be shown.
  bool CreateSubMenuTree();
  bool CreateTopLevelTree();
  // Focus that passes to another window of the chain keeps it open; anywhere else closes it.
  LRESULT OnKillFocus(WPARAM wParam);
  void PlaceMenu();
  void PlaceSubMenu();
  // The owner's own window takes its sub-items back.
  void ReturnItemsToOwner();

  bool m_bClosing = false;
  POINT m_BasedPoint = {0, 0};
  CUIString m_sXml;
  CPaintManagerUI m_pm;
  CMenuElementUI* m_pOwner = nullptr;
  // Owned by m_pm once attached.
  CMenuUI* m_pLayout = nullptr;
  DWORD m_dwAlignment = MenuAlignLeft | MenuAlignTop;
  // Set while the destructor takes the window down, so that the final message deletes nothing.
  bool m_bInDestructor = false;
};

}  // namespace uifw
