// WindowImplBase: the framework's ready-made window that builds its tree from markup.
#pragma once

#include <windows.h>

#include "uiframework/core/notify_pump.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/core/ui_interfaces.h"
#include "uiframework/core/window_wnd.h"

namespace uifw {

class CControlUI;

class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback,
                       public IQueryControlText {
 public:
  WindowImplBase() = default;

  UINT GetClassStyle() const override;
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hWnd) override;
  ~WindowImplBase() override;

  // Called at the end of a successful OnCreate.
  virtual void InitWindow();
  // The frame's buttons: "closebtn", "minbtn", "maxbtn" and "restorebtn".
  virtual void OnClick(NotifyMessage& msg);
  // True when the control and every ancestor are of a class that only shows.
  virtual bool IsInStaticControl(CControlUI* pControl);
  virtual CUIString GetSkinFolder();
  // Markup text or a markup name; with a skin folder, the decimal id of a resource.
  virtual CUIString GetSkinFile() = 0;
  virtual LPCTSTR GetManagerName();
  virtual LRESULT ResponseDefaultKeyEvent(WPARAM wParam);

  // Each handler takes the message and a handled flag, which it clears when it does not handle it.
  virtual LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnNcActivate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnNcCalcSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnNcPaint(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnGetMinMaxInfo(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnMouseWheel(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnMouseHover(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnChar(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnKeyDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnKillFocus(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnSetFocus(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnLButtonDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnLButtonUp(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnMouseMove(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  // The window's style without the caption.
  virtual LONG GetStyle();

  const NotifyMessageMap* GetMessageMap() const override;
  void Notify(NotifyMessage& msg) override;
  // Return and Escape key-downs answer ResponseDefaultKeyEvent; the flag is left as it was.
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  LPCTSTR QueryControlText(LPCTSTR lpstrId, LPCTSTR lpstrType) override;

  CPaintManagerUI& GetPaintManager() { return m_pm; }

  static const NotifyMessageMap messageMap;

 protected:
  CPaintManagerUI m_pm;
};

// Unless the window is iconic, gives it the region of the paint manager's round corners.
void SetRoundCornerRegion(HWND hWnd, CPaintManagerUI& pm);

}  // namespace uifw
