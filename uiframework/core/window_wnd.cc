// CWindowWnd: class registration, creation and the window procedures that route to the object.
#include "uiframework/core/window_wnd.h"

#include "uiframework/core/paint_manager.h"

namespace uifw {

namespace {

// The property that holds the object of a superclassed window.
constexpr wchar_t kObjectProperty[] = L"WndX";

// The object attached to a window through its user data or through its property.
CWindowWnd* AttachedObject(HWND hWnd, bool superclass) {
  // A superclassed window keeps its object in a window property, because the existing class it
  // builds on may use the user data slot for itself.
  if (superclass) return static_cast<CWindowWnd*>(GetPropW(hWnd, kObjectProperty));
  return reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
}

void SetAttachedObject(HWND hWnd, bool superclass, CWindowWnd* object) {
  if (superclass) {
    if (object != nullptr) {
      SetPropW(hWnd, kObjectProperty, static_cast<HANDLE>(object));
    } else {
      RemovePropW(hWnd, kObjectProperty);
    }
  } else {
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
  }
}

}  // namespace

CWindowWnd::~CWindowWnd() { Detach(); }

LPCTSTR CWindowWnd::GetSuperClassName() const { return nullptr; }

UINT CWindowWnd::GetClassStyle() const { return 0; }

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // m_OldWndProc starts as DefWindowProcW and becomes the existing class's procedure after
  // RegisterSuperclass, so unhandled messages keep the behaviour of the class underneath.
  return CallWindowProcW(m_OldWndProc, m_hWnd, uMsg, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND /*hWnd*/) {}

void CWindowWnd::Detach() {
  if (m_hWnd == nullptr) return;
  if (IsWindow(m_hWnd)) {
    Unsubclass();
    // The object does not record which of the two places holds it, so both are looked at.
    // Comparing with this keeps a pointer that some other object stored there.
    for (bool superclass : {false, true}) {
      if (AttachedObject(m_hWnd, superclass) == this)
        SetAttachedObject(m_hWnd, superclass, nullptr);
    }
  }
  m_hWnd = nullptr;
}

bool CWindowWnd::RegisterWindowClass() {
  WNDCLASSW wc = {};
  wc.style = GetClassStyle();
  wc.lpfnWndProc = CWindowWnd::WindowProc;
  wc.hInstance = CPaintManagerUI::GetInstance();
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = GetWindowClassName();
  // A second window of the same class finds the name taken, which counts as success. The earlier
  // registration stays in force, including its class style.
  return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool CWindowWnd::RegisterSuperclass() {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(WNDCLASSEXW);
  // System classes are found with a null instance; a class registered by this module needs the
  // instance, hence the second lookup.
  if (!GetClassInfoExW(nullptr, GetSuperClassName(), &wc) &&
      !GetClassInfoExW(CPaintManagerUI::GetInstance(), GetSuperClassName(), &wc)) {
    return false;
  }
  // Saved before the field is overwritten, and before registering: when the class already exists,
  // this object still needs its own copy of the previous procedure.
  m_OldWndProc = wc.lpfnWndProc;
  wc.lpfnWndProc = CWindowWnd::SuperclassWindowProc;
  wc.hInstance = CPaintManagerUI::GetInstance();
  wc.lpszClassName = GetWindowClassName();
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x,
                        int y, int cx, int cy, HMENU hMenu) {
  bool registered = GetSuperClassName() != nullptr ? RegisterSuperclass() : RegisterWindowClass();
  if (!registered) return nullptr;
  // Passing this as the creation parameter lets RouteMessage attach the object on WM_NCCREATE.
  // HandleMessage therefore already runs, with m_hWnd set, before CreateWindowExW returns.
  m_hWnd = CreateWindowExW(dwExStyle, GetWindowClassName(), pstrName, dwStyle, x, y, cx, cy,
                           hwndParent, hMenu, CPaintManagerUI::GetInstance(), this);
  return m_hWnd;
}

HWND CWindowWnd::CreateWithRect(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle,
                                const RECT& rc, HMENU hMenu) {
  // Turns edges into a size: a rectangle of 10, 20, 110, 70 gives a window at 10, 20 that is 100
  // wide and 50 high.
  return Create(hwndParent, pstrName, dwStyle, dwExStyle, rc.left, rc.top, rc.right - rc.left,
                rc.bottom - rc.top, hMenu);
}

void CWindowWnd::Unsubclass() {
  if (m_hWnd == nullptr || !m_bSubclassed) return;
  SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_OldWndProc));
  // Back to the default, so that HandleMessage still has a procedure to call and a second
  // Unsubclass returns at once.
  m_OldWndProc = DefWindowProcW;
  m_bSubclassed = false;
}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus) {
  if (m_hWnd == nullptr || !IsWindow(m_hWnd)) return;
  ::ShowWindow(m_hWnd, bShow ? (bTakeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

void CWindowWnd::Close(UINT nRet) {
  if (m_hWnd == nullptr || !IsWindow(m_hWnd)) return;
  // The message is posted, so Close returns before the window is gone; nRet travels in wParam.
  PostMessage(WM_CLOSE, static_cast<WPARAM>(nRet), 0);
}

LRESULT CWindowWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return SendMessageW(m_hWnd, uMsg, wParam, lParam);
}

BOOL CWindowWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return PostMessageW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::RouteMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                 bool superclass) {
  CWindowWnd* object = nullptr;
  if (uMsg == WM_NCCREATE) {
    auto* create = reinterpret_cast<LPCREATESTRUCTW>(lParam);
    object = static_cast<CWindowWnd*>(create->lpCreateParams);
    if (object != nullptr) {
      object->m_hWnd = hWnd;
      SetAttachedObject(hWnd, superclass, object);
    }
  } else {
    object = AttachedObject(hWnd, superclass);
  }
  // Covers messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, and those of a
  // window whose object was detached.
  if (object == nullptr) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  if (uMsg != WM_NCDESTROY) return object->HandleMessage(uMsg, wParam, lParam);

  // WM_NCDESTROY does not pass through HandleMessage. Unsubclass needs m_hWnd, so the handle is
  // cleared after it. OnFinalMessage comes last because the object may delete itself there; from
  // then on only the local result is used.
  LRESULT result = CallWindowProcW(object->m_OldWndProc, hWnd, uMsg, wParam, lParam);
  SetAttachedObject(hWnd, superclass, nullptr);
  if (object->m_bSubclassed) object->Unsubclass();
  object->m_hWnd = nullptr;
  object->OnFinalMessage(hWnd);
  return result;
}

LRESULT CALLBACK CWindowWnd::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return RouteMessage(hWnd, uMsg, wParam, lParam, false);
}

LRESULT CALLBACK CWindowWnd::SuperclassWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam,
                                                  LPARAM lParam) {
  return RouteMessage(hWnd, uMsg, wParam, lParam, true);
}

}  // namespace uifw
