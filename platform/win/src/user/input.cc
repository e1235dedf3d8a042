// Keyboard focus, activation, mouse capture, the cursor and the keyboard state.
#include <atomic>

#include "user/thread_queue.h"
#include "user/window_messages.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace win_stand_in {
namespace {

// Focus, active window and capture belong to the thread, as on Windows.
thread_local HWND g_focus = nullptr;
thread_local HWND g_active = nullptr;
thread_local HWND g_capture = nullptr;
// From here on the state is shared by all threads, hence the atomics.
std::atomic<HWND> g_foreground{nullptr};
std::atomic<HCURSOR> g_cursor{nullptr};
std::atomic<LONG> g_cursor_x{0};
std::atomic<LONG> g_cursor_y{0};

// Stand-in handles of the system cursors: one per id.
struct SystemCursor {
  char unused;
};
// Only the addresses of the elements matter: each serves as a handle. Both end ids are included,
// which makes 140 elements.
SystemCursor g_system_cursors[32651 - 32512 + 1];

// The cursor is over a window when the window shows (its state says so) and its rectangle
// holds the cursor.
bool CursorIsOver(const Window& window) {
  POINT cursor = {g_cursor_x.load(), g_cursor_y.load()};
  RECT rect = WindowRectOnScreen(window);
  return IsWindowVisible(window.handle) && PtInRect(&rect, cursor);
}

}  // namespace

// Clears the calling thread's focus, active window and capture where they name this window. Those
// are thread-local, so a call on another thread would leave the owner's values in place.
void ForgetInputState(HWND window) {
  if (g_focus == window) g_focus = nullptr;
  if (g_active == window) g_active = nullptr;
  if (g_capture == window) g_capture = nullptr;
  HWND expected = window;
  // Clears the foreground only if it is still this window; one set meanwhile by another thread is
  // kept.
  g_foreground.compare_exchange_strong(expected, nullptr);
}

}  // namespace win_stand_in

using win_stand_in::FindWindowOrFail;
using win_stand_in::SendTo;

// Returns the window that had the focus. Null can mean a failure or that no window had it.
HWND SetFocus(HWND handle) {
  HWND previous = win_stand_in::g_focus;
  if (handle == nullptr) {
    // Cleared before the message, so GetFocus called from the WM_KILLFOCUS handler already returns
    // null.
    win_stand_in::g_focus = nullptr;
    if (auto old = win_stand_in::WindowTable::Get().Find(previous)) {
      SendTo(*old, WM_KILLFOCUS, 0, 0);
    }
    return previous;
  }
  auto window = FindWindowOrFail(handle);
  if (!window) return nullptr;
  // The focus is kept per thread, so a window of another thread cannot be recorded here.
  if (window->thread_id != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  if (handle == previous) return previous;
  // The focus moves before activation, so that activating the top-level window does not
  // take the focus to it on the way.
  win_stand_in::g_focus = handle;
  HWND top = win_stand_in::TopLevelOf(handle);
  if (top != win_stand_in::g_active) SetActiveWindow(top);
  if (auto old = win_stand_in::WindowTable::Get().Find(previous)) {
    SendTo(*old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
  }
  // The activation and WM_KILLFOCUS handlers have run by now and may have moved the focus or
  // destroyed the window. Without this check a window could be told it has a focus that has
  // already gone elsewhere.
  if (win_stand_in::g_focus == handle && IsWindow(handle)) {
    SendTo(*window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  }
  return previous;
}

HWND GetFocus() { return win_stand_in::g_focus; }

HWND SetActiveWindow(HWND handle) {
  HWND previous = win_stand_in::g_active;
  // A child stands for its top-level window, which is the one activated. Null deactivates without
  // activating another.
  HWND top = handle == nullptr ? nullptr : win_stand_in::TopLevelOf(handle);
  if (handle != nullptr && top == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (top == previous) return previous;
  // Both values change before any message goes out, so handlers that ask for the active window get
  // the new one. The old window is told first, then the new.
  win_stand_in::g_active = top;
  win_stand_in::g_foreground = top;
  if (auto old = win_stand_in::WindowTable::Get().Find(previous)) {
    SendTo(*old, WM_NCACTIVATE, FALSE, 0);
    SendTo(*old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
  }
  // Looked up only now, since the old window's handlers have just run and may have changed the
  // table.
  if (auto window = win_stand_in::WindowTable::Get().Find(top)) {
    SendTo(*window, WM_NCACTIVATE, TRUE, 0);
    SendTo(*window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
  }
  return previous;
}

HWND GetActiveWindow() { return win_stand_in::g_active; }

BOOL SetForegroundWindow(HWND handle) {
  if (!FindWindowOrFail(handle)) return FALSE;
  SetActiveWindow(handle);
  return TRUE;
}

HWND GetForegroundWindow() { return win_stand_in::g_foreground; }

HWND SetCapture(HWND handle) {
  HWND previous = win_stand_in::g_capture;
  // A bad handle leaves the present capture as it was.
  if (!FindWindowOrFail(handle)) return nullptr;
  win_stand_in::g_capture = handle;
  // Capturing again for the same window sends nothing.
  if (previous != handle) {
    if (auto old = win_stand_in::WindowTable::Get().Find(previous)) {
      SendTo(*old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
    }
  }
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous = win_stand_in::g_capture;
  // Released before the message, so a handler of WM_CAPTURECHANGED finds no capture. The call
  // succeeds even when nothing was captured.
  win_stand_in::g_capture = nullptr;
  if (auto old = win_stand_in::WindowTable::Get().Find(previous)) {
    SendTo(*old, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND GetCapture() { return win_stand_in::g_capture; }

BOOL GetCursorPos(LPPOINT point) {
  if (point == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  point->x = win_stand_in::g_cursor_x;
  point->y = win_stand_in::g_cursor_y;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  win_stand_in::g_cursor_x = x;
  win_stand_in::g_cursor_y = y;
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) { return win_stand_in::g_cursor.exchange(cursor); }

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR cursor_name) {
  ULONG_PTR id = reinterpret_cast<ULONG_PTR>(cursor_name);
  // Module resources never exist; the system cursors do.
  if (instance != nullptr || !IS_INTRESOURCE(cursor_name) || id < 32512 || id > 32651) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HCURSOR>(&win_stand_in::g_system_cursors[id - 32512]);
}

// Reports each key as up and not toggled.
SHORT GetKeyState(int /*virtual_key*/) { return 0; }

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT event) {
  if (event == nullptr || event->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (event->dwFlags & TME_QUERY) {
    // Filled in for the case that no window of this thread is tracked: the flags then stay 0.
    event->dwFlags = 0;
    event->hwndTrack = nullptr;
    event->dwHoverTime = 0;
    for (const auto& window :
         win_stand_in::WindowTable::Get().WindowsOfThread(GetCurrentThreadId())) {
      if (window->mouse_tracking != 0) {
        event->dwFlags = window->mouse_tracking;
        event->hwndTrack = window->handle;
        event->dwHoverTime = HOVER_DEFAULT;
      }
    }
    return TRUE;
  }
  auto window = FindWindowOrFail(event->hwndTrack);
  if (!window) return FALSE;
  DWORD kinds = event->dwFlags & (TME_HOVER | TME_LEAVE);
  if (event->dwFlags & TME_CANCEL) {
    // Cancels only the kinds named: cancelling TME_HOVER leaves a pending TME_LEAVE in force.
    window->mouse_tracking &= ~kinds;
    return TRUE;
  }
  window->mouse_tracking |= kinds;
  // The cursor is already outside, so the leave is reported at once and its request used up. It is
  // posted, not sent, so that it arrives through the queue and not inside this call.
  if ((kinds & TME_LEAVE) && !win_stand_in::CursorIsOver(*window)) {
    window->mouse_tracking &= ~static_cast<DWORD>(TME_LEAVE);
    PostMessageW(window->handle, WM_MOUSELEAVE, 0, 0);
  }
  return TRUE;
}
