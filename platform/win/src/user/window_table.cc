// The process's windows: lookup by handle and the z-order of each set of siblings.
#include "user/window_table.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "win/kernel.h"

namespace win_stand_in {

WindowTable& WindowTable::Get() {
  // Never destroyed, so that no window hears anything while the process exits.
  static WindowTable* table = new WindowTable;
  return *table;
}

// The caller must hold mutex_. A missing list is created empty, and the reference stays valid
// while lists for other parents are added, since children_ is a std::map.
std::vector<HWND>& WindowTable::SiblingsOf(const Window& window) {
  return children_[window.IsChild() ? window.parent : nullptr];
}

HWND WindowTable::Add(std::shared_ptr<Window> window) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Handles run 0x10000, 0x10004 and so on. None is null, so the null key in children_ can't be
  // mistaken for a window.
  HWND handle = reinterpret_cast<HWND>(next_handle_);
  next_handle_ += 4;
  window->handle = handle;
  std::vector<HWND>& siblings = SiblingsOf(*window);
  if (window->IsChild()) {
    siblings.push_back(handle);
  } else {
    siblings.insert(siblings.begin(), handle);
  }
  // Moved from last, because the sibling list is chosen from `*window` above.
  windows_.emplace(handle, std::move(window));
  return handle;
}

// The window's list of children goes with it, but the children keep their own entries and must be
// removed separately. Anyone still holding the shared_ptr keeps the object, though Find no longer
// returns it.
void WindowTable::Remove(HWND handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(handle);
  if (it == windows_.end()) return;
  std::vector<HWND>& siblings = SiblingsOf(*it->second);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
  children_.erase(handle);
  windows_.erase(it);
}

std::shared_ptr<Window> WindowTable::Find(HWND handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : it->second;
}

// Returns a copy, so callers can send messages that change the order while they walk it, without
// holding the lock.
std::vector<HWND> WindowTable::Children(HWND parent) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = children_.find(parent);
  return it == children_.end() ? std::vector<HWND>() : it->second;
}

std::vector<HWND> WindowTable::OwnedWindows(HWND owner) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<HWND> owned;
  for (HWND handle : children_[nullptr]) {
    // at() relies on Add and Remove keeping both maps in step: it would throw for a listed handle
    // without a window. A null `owner` selects the unowned top-level windows.
    if (windows_.at(handle)->owner == owner) owned.push_back(handle);
  }
  return owned;
}

// The order is that of a hash map, not the z-order.
std::vector<std::shared_ptr<Window>> WindowTable::WindowsOfThread(DWORD thread_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::shared_ptr<Window>> found;
  for (const auto& [handle, window] : windows_) {
    if (window->thread_id == thread_id) found.push_back(window);
  }
  return found;
}

bool WindowTable::Reorder(HWND handle, HWND insert_after, bool apply) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(handle);
  if (it == windows_.end()) return false;
  std::vector<HWND>& siblings = SiblingsOf(*it->second);
  // Works on a copy, so a refusal or a call with `apply` false changes nothing. Moving C after A
  // in {A, B, C} leaves {A, B}, then gives {A, C, B}. As `handle` is taken out first, asking to
  // place it after itself finds nothing and returns false.
  std::vector<HWND> order = siblings;
  order.erase(std::remove(order.begin(), order.end(), handle), order.end());
  // Topmost windows have no band of their own: all three values mean the front of the list.
  if (insert_after == HWND_TOP || insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST) {
    order.insert(order.begin(), handle);
  } else if (insert_after == HWND_BOTTOM) {
    order.push_back(handle);
  } else {
    auto after = std::find(order.begin(), order.end(), insert_after);
    if (after == order.end()) return false;  // Not a sibling: the order stays.
    order.insert(after + 1, handle);
  }
  if (order == siblings) return false;
  if (apply) siblings = std::move(order);
  return true;
}

std::shared_ptr<Window> FindWindowOrFail(HWND handle) {
  auto window = WindowTable::Get().Find(handle);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

// Adds up the client corners of all ancestors. A button in a panel whose client area is at (10,
// 20), inside a top-level window whose client area is at (108, 130), gets (118, 150). A parent no
// longer in the table adds nothing.
POINT ParentClientOrigin(const Window& window) {
  if (!window.IsChild()) return {0, 0};
  auto parent = WindowTable::Get().Find(window.parent);
  if (!parent) return {0, 0};
  POINT origin = ParentClientOrigin(*parent);
  return {origin.x + parent->client.left, origin.y + parent->client.top};
}

RECT WindowRectOnScreen(const Window& window) {
  POINT origin = ParentClientOrigin(window);
  RECT rect = window.rect;
  OffsetRect(&rect, origin.x, origin.y);
  return rect;
}

RECT ClientRectOnScreen(const Window& window) {
  POINT origin = ParentClientOrigin(window);
  RECT rect = window.client;
  OffsetRect(&rect, origin.x, origin.y);
  return rect;
}

RECT RectFromPosition(int x, int y, int cx, int cy) {
  auto end = [](int start, int length) {
    // Summed in 64 bits, since the int sum could overflow before it is clamped. With a 32-bit
    // LONG, 2147483000 + 1000 gives 2147484000, which is cut to 2147483647.
    int64_t value = static_cast<int64_t>(start) + length;
    return static_cast<LONG>(std::clamp<int64_t>(value, std::numeric_limits<LONG>::min(),
                                                 std::numeric_limits<LONG>::max()));
  };
  return {x, y, end(x, cx), end(y, cy)};
}

HWND TopLevelOf(HWND handle) {
  auto window = WindowTable::Get().Find(handle);
  while (window && window->IsChild()) {
    auto parent = WindowTable::Get().Find(window->parent);
    // If a parent is gone, the last window reached is the answer; an unknown `handle` gives null.
    if (!parent) break;
    window = parent;
  }
  return window ? window->handle : nullptr;
}

}  // namespace win_stand_in
