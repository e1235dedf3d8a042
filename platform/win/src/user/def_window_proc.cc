// The default window procedure: what Windows does for a message no procedure handles.
#include <algorithm>
#include <cwchar>

#include "user/nonclient.h"
#include "user/window_messages.h"
#include "user/window_table.h"

namespace win_stand_in {
namespace {

// Answers a message from the window's own record, by changing that record, or by sending further
// messages. DefWindowProcW looks the handle up once, and its switch hands the longer cases to the
// helpers. WM_WINDOWPOSCHANGED turns a position change into WM_MOVE and WM_SIZE, and a close
// command becomes WM_CLOSE, whose default destroys the window. Messages for the parent go through
// SendMessageW, so a parent that also defaults passes them further up, until a window that is no
// child ends the chain with 0.
LRESULT HitTest(const Window& window, POINT screen_point) {
  RECT rect = WindowRectOnScreen(window);
  if (!PtInRect(&rect, screen_point)) return HTNOWHERE;
  RECT client = ClientRectOnScreen(window);
  if (PtInRect(&client, screen_point)) return HTCLIENT;
  // WS_CAPTION is made of two style bits, so both must be set: a window with only a border has no
  // caption. With a client top of 130 and a caption height of 23, the rows 107 to 129 are the
  // caption.
  if ((window.style & WS_CAPTION) == WS_CAPTION && screen_point.y < client.top &&
      screen_point.y >= client.top - GetSystemMetrics(SM_CYCAPTION)) {
    return HTCAPTION;
  }
  return HTBORDER;
}

LRESULT SendToParent(const Window& window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!window.IsChild()) return 0;
  return SendMessageW(window.parent, message, wparam, lparam);
}

LRESULT CopyText(const Window& window, WPARAM size, LPARAM buffer) {
  auto* out = reinterpret_cast<wchar_t*>(buffer);
  if (size == 0 || out == nullptr) return 0;
  // One place is kept for the terminator: "hello" into a size of 4 copies "hel" and returns 3. The
  // zero check above keeps size - 1 from wrapping.
  size_t count = std::min<size_t>(window.text.size(), size - 1);
  std::wmemcpy(out, window.text.data(), count);
  out[count] = 0;
  return static_cast<LRESULT>(count);
}

}  // namespace

void SendSize(Window& window) {
  // Cleared before the send, so that a request made while WM_SIZE is being handled is not lost.
  window.needs_size_messages = false;
  // The minimized style is tested first: a window with both styles reports SIZE_MINIMIZED.
  WPARAM type = (window.style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                : (window.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                               : SIZE_RESTORED;
  SendTo(window, WM_SIZE, type,
         MAKELPARAM(window.client.right - window.client.left,
                    window.client.bottom - window.client.top));
}

void SendMove(Window& window) {
  // WM_MOVE carries the corner of the client area, not of the window's outer rectangle.
  SendTo(window, WM_MOVE, 0, MAKELPARAM(window.client.left, window.client.top));
}

MINMAXINFO DefaultMinMaxInfo() {
  MINMAXINFO info = {};
  info.ptMaxSize = {GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
  info.ptMaxPosition = {0, 0};
  info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  return info;
}

}  // namespace win_stand_in

LRESULT DefWindowProcW(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  auto window = win_stand_in::WindowTable::Get().Find(handle);
  if (!window) return 0;
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      // The name can be a resource ordinal instead of a pointer; reading that as a string would
      // fault, so the text is then left alone.
      if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName)) {
        window->text = create->lpszName;
      }
      // A zero answer to WM_NCCREATE would make the creation fail.
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      // The message has two forms: with wparam set, the first rectangle of NCCALCSIZE_PARAMS is
      // the proposed window rectangle; without it, lparam is that rectangle itself. Either is
      // overwritten in place with the client rectangle.
      RECT* rect = wparam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0]
                          : reinterpret_cast<RECT*>(lparam);
      if (rect != nullptr) {
        *rect = win_stand_in::ClientRectForStyle(window->style, window->ex_style, *rect);
      }
      return 0;
    }
    case WM_NCHITTEST:
      // These macros keep the sign: an x of -5, left of the primary monitor, would read as 65531
      // through LOWORD.
      return win_stand_in::HitTest(*window, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
    case WM_NCACTIVATE:
      return TRUE;
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<const WINDOWPOS*>(lparam);
      bool state = pos->flags & win_stand_in::kStateChanged;
      // A state change sends both messages even when the flags say that neither position nor size
      // changed.
      if (!(pos->flags & SWP_NOMOVE) || state) win_stand_in::SendMove(*window);
      if (!(pos->flags & SWP_NOSIZE) || state) win_stand_in::SendSize(*window);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(handle);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are reserved for the system's use, so 0xF063 still
      // counts as SC_CLOSE, 0xF060.
      switch (wparam & 0xFFF0) {
        case SC_CLOSE:
          // Goes through the window's own procedure, which can decline to close.
          return SendMessageW(handle, WM_CLOSE, 0, 0);
        case SC_MINIMIZE:
          ShowWindow(handle, SW_MINIMIZE);
          return 0;
        case SC_MAXIMIZE:
          ShowWindow(handle, SW_MAXIMIZE);
          return 0;
        case SC_RESTORE:
          ShowWindow(handle, SW_RESTORE);
          return 0;
        default:
          return 0;
      }
    case WM_SETTEXT:
      window->text = lparam ? reinterpret_cast<LPCWSTR>(lparam) : L"";
      return TRUE;
    case WM_GETTEXT:
      return win_stand_in::CopyText(*window, wparam, lparam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->text.size());
    case WM_PAINT:
      // Nothing is displayed, so painting is validating.
      ValidateRect(handle, nullptr);
      return 0;
    case WM_ERASEBKGND:
      return window->window_class->background != nullptr;
    case WM_SETCURSOR:
      // The parent chain is asked first, and a nonzero answer from it leaves the cursor alone.
      if (win_stand_in::SendToParent(*window, message, wparam, lparam)) return TRUE;
      if (LOWORD(lparam) == HTCLIENT && window->window_class->cursor != nullptr) {
        SetCursor(window->window_class->cursor);
        return TRUE;
      }
      return FALSE;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE && !(window->style & WS_MINIMIZE)) {
        HWND focus = GetFocus();
        // Focus already on this window or inside it stays there. SetFocus on a child relies on
        // this: it records the child before activating the top-level window, which then arrives
        // here.
        if (focus != handle && !IsChild(handle, focus)) SetFocus(handle);
      }
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU:
      return win_stand_in::SendToParent(*window, message, wparam, lparam);
    default:
      return 0;
  }
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wparam,
                        LPARAM lparam) {
  return procedure == nullptr ? 0 : procedure(window, message, wparam, lparam);
}
