// Moving, sizing, ordering, showing, minimising and maximising windows.
#include <algorithm>

#include "user/window_messages.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace win_stand_in {
namespace {

// Rectangles are made by RectFromPosition, so their sides always fit in a LONG.
LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// The rectangle a state change moves the window to, through SetWindowPos.
void PlaceWindow(HWND handle, const RECT& rect, UINT flags) {
  SetWindowPos(handle, nullptr, rect.left, rect.top, Width(rect), Height(rect),
               flags | SWP_NOZORDER | kStateChanged);
}

// The rectangle is saved only when leaving the normal state. A window at (100, 100) that is
// maximised and then minimised keeps (100, 100) in normal_rect, not the maximised position. The
// style changes before the move, so the messages sent by SetWindowPos already see the new state.
void Minimize(Window& window) {
  if (window.style & WS_MINIMIZE) return;
  if (!(window.style & WS_MAXIMIZE)) window.normal_rect = window.rect;
  window.style = (window.style | WS_MINIMIZE) & ~static_cast<DWORD>(WS_MAXIMIZE);
  // Where Windows parks minimised windows.
  RECT parked = {-32000, -32000, -32000 + GetSystemMetrics(SM_CXMINIMIZED),
                 -32000 + GetSystemMetrics(SM_CYMINIMIZED)};
  PlaceWindow(window.handle, parked, SWP_NOACTIVATE);
}

void Maximize(Window& window) {
  if (window.style & WS_MAXIMIZE) return;
  if (!(window.style & WS_MINIMIZE)) window.normal_rect = window.rect;
  MINMAXINFO min_max = DefaultMinMaxInfo();
  // The record starts with the defaults and the procedure may overwrite them, so the rectangle
  // below is built from its answer.
  SendTo(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&min_max));
  window.style = (window.style | WS_MAXIMIZE) & ~static_cast<DWORD>(WS_MINIMIZE);
  RECT maximized = {min_max.ptMaxPosition.x, min_max.ptMaxPosition.y,
                    min_max.ptMaxPosition.x + min_max.ptMaxSize.x,
                    min_max.ptMaxPosition.y + min_max.ptMaxSize.y};
  PlaceWindow(window.handle, maximized, 0);
}

// Goes back to the rectangle that Minimize or Maximize saved; a window in neither state is left
// alone and gets no messages.
void Restore(Window& window) {
  if (!(window.style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
  window.style &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
  PlaceWindow(window.handle, window.normal_rect, 0);
}

}  // namespace
}  // namespace win_stand_in

using win_stand_in::Window;
using win_stand_in::WindowTable;

// The other calls here that move, size, show or hide a window end up in this one. It tests for a
// change, lets the procedure edit the request in WM_WINDOWPOSCHANGING, tests again, stores the
// result and reports it with WM_WINDOWPOSCHANGED. Both tests compare with the rectangles copied at
// the start.
BOOL SetWindowPos(HWND handle, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  auto window = win_stand_in::FindWindowOrFail(handle);
  if (!window) return FALSE;
  WINDOWPOS pos = {handle, insert_after, x, y, std::max(cx, 0), std::max(cy, 0), flags};
  const RECT old_rect = window->rect;
  const RECT old_client = window->client;
  // Fills in what the flags keep, and tells whether anything changes; marking adds the flags
  // for what stays as it is, as WM_WINDOWPOSCHANGED reports it.
  auto changes = [&](bool mark) {
    // The passed values are replaced by the current ones, which is why callers with these flags
    // can pass zeros.
    if (pos.flags & SWP_NOMOVE) {
      pos.x = old_rect.left;
      pos.y = old_rect.top;
    }
    if (pos.flags & SWP_NOSIZE) {
      pos.cx = win_stand_in::Width(old_rect);
      pos.cy = win_stand_in::Height(old_rect);
    }
    bool moved = pos.x != old_rect.left || pos.y != old_rect.top;
    RECT target = win_stand_in::RectFromPosition(pos.x, pos.y, pos.cx, pos.cy);
    // Sizes are measured on the rectangle that would be stored, not on the requested cx and cy.
    bool sized = win_stand_in::Width(target) != win_stand_in::Width(old_rect) ||
                 win_stand_in::Height(target) != win_stand_in::Height(old_rect);
    bool visible = window->style & WS_VISIBLE;
    // This call, with false, only asks whether the order would change; the one with true comes
    // after the messages.
    bool reordered = !(pos.flags & SWP_NOZORDER) &&
                     WindowTable::Get().Reorder(handle, pos.hwndInsertAfter, false);
    bool shown = (pos.flags & SWP_SHOWWINDOW) && !visible;
    bool hidden = (pos.flags & SWP_HIDEWINDOW) && visible;
    // A frame or state change counts even when the rectangle stays, so maximising a window that
    // already fills the target still sends its messages.
    bool changed = moved || sized || reordered || shown || hidden ||
                   (pos.flags & (SWP_FRAMECHANGED | win_stand_in::kStateChanged));
    if (mark) {
      // For a window at (10, 10) sized 200 by 100, a request for (10, 10) and 300 by 100 gains
      // SWP_NOMOVE, while SWP_NOSIZE stays clear.
      if (!moved) pos.flags |= SWP_NOMOVE;
      if (!sized) pos.flags |= SWP_NOSIZE;
      if (!reordered) pos.flags |= SWP_NOZORDER;
      if (!shown) pos.flags &= ~SWP_SHOWWINDOW;
      if (!hidden) pos.flags &= ~SWP_HIDEWINDOW;
    }
    return changed;
  };
  // Nothing to change sends nothing, so a procedure that repositions its window in
  // WM_WINDOWPOSCHANGED to where it already is does not recurse.
  if (!changes(false)) return TRUE;
  if (!(pos.flags & SWP_NOSENDCHANGING)) {
    win_stand_in::SendTo(*window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // The procedure may have written negative sizes into pos, so they are limited again.
    pos.cx = std::max(pos.cx, 0);
    pos.cy = std::max(pos.cy, 0);
  }
  // The procedure may have undone the request, which counts as success. If it destroyed the window
  // instead, the next line reports failure.
  if (!changes(true)) return TRUE;
  if (!IsWindow(handle)) return FALSE;

  RECT new_rect = win_stand_in::RectFromPosition(pos.x, pos.y, pos.cx, pos.cy);
  window->rect = new_rect;
  if (!(pos.flags & SWP_NOSIZE) || (pos.flags & (SWP_FRAMECHANGED | win_stand_in::kStateChanged))) {
    NCCALCSIZE_PARAMS params = {};
    // The procedure receives the new window rectangle, the old one and the old client area, and
    // writes the new client area over the first.
    params.rgrc[0] = new_rect;
    params.rgrc[1] = old_rect;
    params.rgrc[2] = old_client;
    params.lppos = &pos;
    win_stand_in::SendTo(*window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    RECT client = params.rgrc[0];
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    window->client = client;
  } else {
    // A plain move does not ask the procedure and shifts the client area along: from (10, 10) to
    // (30, 5) it goes 20 right and 5 up.
    OffsetRect(&window->client, new_rect.left - old_rect.left, new_rect.top - old_rect.top);
  }
  if (!(pos.flags & SWP_NOZORDER)) WindowTable::Get().Reorder(handle, pos.hwndInsertAfter, true);
  if (pos.flags & SWP_SHOWWINDOW) window->style |= WS_VISIBLE;
  if (pos.flags & SWP_HIDEWINDOW) window->style &= ~static_cast<DWORD>(WS_VISIBLE);
  bool client_sized = win_stand_in::Width(window->client) != win_stand_in::Width(old_client) ||
                      win_stand_in::Height(window->client) != win_stand_in::Height(old_client);
  if (client_sized || (pos.flags & SWP_SHOWWINDOW)) win_stand_in::InvalidateClient(*window);
  // Sent after rectangles, order and visibility are stored, so a handler that queries the window
  // reads the new state.
  win_stand_in::SendTo(*window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  // Marking cleared SWP_SHOWWINDOW if the window was visible already, so only a window that has
  // just appeared is activated, and child windows are not.
  if ((pos.flags & SWP_SHOWWINDOW) && !(pos.flags & SWP_NOACTIVATE) && !window->IsChild()) {
    SetActiveWindow(handle);
  }
  return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(handle, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Returns whether the window was visible before, not whether the call worked. Visibility is
// settled first, and the minimised, maximised or normal state follows.
BOOL ShowWindow(HWND handle, int command) {
  auto window = win_stand_in::FindWindowOrFail(handle);
  if (!window) return FALSE;
  bool was_visible = window->style & WS_VISIBLE;
  bool show = command != SW_HIDE;
  // Commands outside this list, such as SW_SHOWNOACTIVATE and the minimising ones, show the window
  // without activating it.
  bool activate = command == SW_SHOWNORMAL || command == SW_SHOWMAXIMIZED || command == SW_SHOW ||
                  command == SW_RESTORE || command == SW_SHOWDEFAULT;
  // WM_SHOWWINDOW goes out only when visibility flips. Its handler may destroy the window, hence
  // the checks before going on.
  if (show != was_visible) {
    win_stand_in::SendTo(*window, WM_SHOWWINDOW, show, 0);
    if (!IsWindow(handle)) return was_visible;
    SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (activate ? 0 : SWP_NOACTIVATE) |
                     (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  if (!IsWindow(handle)) return was_visible;
  switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      win_stand_in::Minimize(*window);
      break;
    case SW_SHOWMAXIMIZED:
      win_stand_in::Maximize(*window);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      win_stand_in::Restore(*window);
      break;
    default:
      break;
  }
  // A window shown for the first time hears its size and position once.
  if (show && window->needs_size_messages && IsWindow(handle)) {
    win_stand_in::SendSize(*window);
    win_stand_in::SendMove(*window);
  }
  return was_visible;
}

// Climbs from child to parent until a top-level window is reached; one hidden window on the way
// makes the answer FALSE, whatever the child's own style says. An owner's visibility plays no
// part. A handle that cannot be found ends the loop with FALSE.
BOOL IsWindowVisible(HWND handle) {
  for (auto window = WindowTable::Get().Find(handle); window;
       window = WindowTable::Get().Find(window->parent)) {
    if (!(window->style & WS_VISIBLE)) return FALSE;
    if (!window->IsChild()) return TRUE;
  }
  return FALSE;
}

// Reads the bit that Minimize sets and that Maximize and Restore clear; an unknown handle gives
// FALSE.
BOOL IsIconic(HWND handle) {
  auto window = WindowTable::Get().Find(handle);
  return window && (window->style & WS_MINIMIZE);
}

// The maximised bit is dropped when the window is minimised, so this and IsIconic do not both hold
// after those calls.
BOOL IsZoomed(HWND handle) {
  auto window = WindowTable::Get().Find(handle);
  return window && (window->style & WS_MAXIMIZE);
}
