// CWindowWnd: one native window whose messages reach a C++ object.
#pragma once

#include <windows.h>

namespace uifw {

class CWindowWnd {
 public:
  CWindowWnd() = default;
  CWindowWnd(const CWindowWnd&) = delete;
  CWindowWnd& operator=(const CWindowWnd&) = delete;

  // The class name to register and create.
  virtual LPCTSTR GetWindowClassName() const = 0;
  // A name makes the class a superclass of that existing class.
  virtual LPCTSTR GetSuperClassName() const;
  virtual UINT GetClassStyle() const;
  // By default the previous window procedure handles the message.
  virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
  // The last call for the window; the object may delete itself here.
  virtual void OnFinalMessage(HWND hWnd);
  // A window that outlives its object is detached, so that no message reaches the freed object.
  virtual ~CWindowWnd();

  HWND GetHWND() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  bool RegisterWindowClass();
  bool RegisterSuperclass();
  // Null when the class cannot be registered or the window cannot be made.
  HWND Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle,
              int x = CW_USEDEFAULT, int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT,
              int cy = CW_USEDEFAULT, HMENU hMenu = nullptr);
  HWND CreateWithRect(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle,
                      const RECT& rc, HMENU hMenu = nullptr);
  void Unsubclass();
  void ShowWindow(bool bShow = true, bool bTakeFocus = true);
  void Close(UINT nRet = IDOK);
  LRESULT SendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);

  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SuperclassWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

 protected:
  // Cuts the tie between the object and a window that still exists.
  void Detach();

  HWND m_hWnd = nullptr;
  WNDPROC m_OldWndProc = DefWindowProcW;
  bool m_bSubclassed = false;

 private:
  // The routing both window procedures share; they differ only in where the object is kept.
  static LRESULT RouteMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, bool superclass);
};

}  // namespace uifw
