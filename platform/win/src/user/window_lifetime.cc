// Creating and destroying windows, in the order of the messages Windows sends.
#include <algorithm>
#include <memory>

#include "user/thread_queue.h"
#include "user/window_messages.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace win_stand_in {
namespace {

// Creates windows and takes them apart, sending each message once the window's state is ready for
// it. CreateWindowExW checks class and parent, fills in a Window and adds it to WindowTable before
// the first message, because the procedure may already use the handle. DestroyWindow walks the
// tree twice: SendDestroyToTree from the parent down while the windows still exist, then
// ReleaseTree from the children up. A procedure may destroy its window while it is being created,
// so the handle is looked up again before it is shown or returned.
int DefaultedValue(int value) { return value == CW_USEDEFAULT ? 0 : value; }

// The mark makes a DestroyWindow call from inside WM_DESTROY return without starting over.
// Children are listed only after the parent's handler ran, and looked up one by one because a
// handler may have destroyed some of them.
void SendDestroyToTree(const std::shared_ptr<Window>& window) {
  window->destroying = true;
  SendTo(*window, WM_DESTROY, 0, 0);
  for (HWND child : WindowTable::Get().Children(window->handle)) {
    if (auto child_window = WindowTable::Get().Find(child)) SendDestroyToTree(child_window);
  }
}

// Removing the table entry comes last, so the handle still resolves while WM_NCDESTROY is handled.
void ReleaseTree(const std::shared_ptr<Window>& window) {
  for (HWND child : WindowTable::Get().Children(window->handle)) {
    if (auto child_window = WindowTable::Get().Find(child)) ReleaseTree(child_window);
  }
  SendTo(*window, WM_NCDESTROY, 0, 0);
  ThreadQueue::ForThread(window->thread_id)->ForgetWindow(window->handle);
  ForgetInputState(window->handle);
  if (window->region != nullptr) DeleteObject(window->region);
  WindowTable::Get().Remove(window->handle);
}

void NotifyParent(const Window& window, UINT event) {
  if (!window.IsChild() || (window.ex_style & WS_EX_NOPARENTNOTIFY)) return;
  if (auto parent = WindowTable::Get().Find(window.parent)) {
    // The low word is the event and the high word the child's id: WM_CREATE (1) from a child with
    // id 5 gives 0x00050001.
    SendTo(*parent, WM_PARENTNOTIFY, MAKEWPARAM(event, window.id),
           reinterpret_cast<LPARAM>(window.handle));
  }
}

}  // namespace
}  // namespace win_stand_in

using win_stand_in::Window;
using win_stand_in::WindowTable;

HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  auto window_class = win_stand_in::WindowClassTable::Get().Find(class_name, true);
  if (!window_class) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  std::shared_ptr<Window> parent_window;
  // HWND_MESSAGE is a marker and not a window, so it is not looked up. It leaves parent_window
  // empty, and WS_CHILD is then refused below.
  if (parent != nullptr && parent != HWND_MESSAGE) {
    parent_window = win_stand_in::FindWindowOrFail(parent);
    if (!parent_window) return nullptr;
  }
  if ((style & WS_CHILD) && !parent_window) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  auto window = std::make_shared<Window>();
  window->thread_id = GetCurrentThreadId();
  window->window_class = window_class;
  window->procedure = window_class->procedure;
  // Overlapped windows always have a caption and clip their siblings.
  if (!(style & (WS_POPUP | WS_CHILD))) style |= WS_CAPTION | WS_CLIPSIBLINGS;
  // WS_VISIBLE is held back so that ShowWindow at the end finds a hidden window and sends the
  // messages of showing it. The local style keeps the bit for that test and for CREATESTRUCTW.
  window->style = style & ~static_cast<DWORD>(WS_VISIBLE);
  window->ex_style = ex_style;
  x = win_stand_in::DefaultedValue(x);
  y = win_stand_in::DefaultedValue(y);
  // CW_USEDEFAULT turns into 0 and a negative size is raised to 0, so the rectangle is never
  // inverted.
  width = std::max(win_stand_in::DefaultedValue(width), 0);
  height = std::max(win_stand_in::DefaultedValue(height), 0);
  window->rect = win_stand_in::RectFromPosition(x, y, width, height);
  window->client = window->rect;
  window->normal_rect = window->rect;
  window->instance = instance;
  window->id = reinterpret_cast<LONG_PTR>(menu);
  if (style & WS_CHILD) {
    window->parent = parent;
  } else if (parent_window) {
    window->owner = win_stand_in::TopLevelOf(parent);
  }
  window->extra.assign(std::max(window_class->window_extra, 0), 0);
  HWND handle = WindowTable::Get().Add(window);

  CREATESTRUCTW create = {
      param,       instance,   menu,    parent, height, width, y, x, static_cast<LONG>(style),
      window_name, class_name, ex_style};
  if (!(style & WS_CHILD)) {
    MINMAXINFO min_max = win_stand_in::DefaultMinMaxInfo();
    win_stand_in::SendTo(*window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&min_max));
  }
  // A refusal here skips WM_DESTROY: ReleaseTree sends WM_NCDESTROY and drops the window.
  if (!win_stand_in::SendTo(*window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    win_stand_in::ReleaseTree(window);
    return nullptr;
  }
  RECT client = window->rect;
  // With FALSE, lparam is a single RECT that goes in as the window rectangle and comes back as the
  // client area. The lines below keep its sides in order whatever the procedure wrote.
  win_stand_in::SendTo(*window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  window->client = client;
  // Unlike a refused WM_NCCREATE, this takes the full path through DestroyWindow, so the procedure
  // also gets WM_DESTROY.
  if (win_stand_in::SendTo(*window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  win_stand_in::NotifyParent(*window, WM_CREATE);
  if ((style & WS_VISIBLE) && IsWindow(handle)) ShowWindow(handle, SW_SHOW);
  return IsWindow(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND handle) {
  auto window = win_stand_in::FindWindowOrFail(handle);
  if (!window) return FALSE;
  if (window->thread_id != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Destruction is already under way further up the stack, and that call finishes the work.
  if (window->destroying) return TRUE;
  window->destroying = true;
  if (window->style & WS_VISIBLE) {
    SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  }
  win_stand_in::NotifyParent(*window, WM_DESTROY);
  // Owned windows are taken down before the owner receives its own WM_DESTROY.
  for (HWND owned : WindowTable::Get().OwnedWindows(handle)) DestroyWindow(owned);
  win_stand_in::SendDestroyToTree(window);
  win_stand_in::ReleaseTree(window);
  return TRUE;
}

BOOL IsWindow(HWND handle) { return WindowTable::Get().Find(handle) != nullptr; }
