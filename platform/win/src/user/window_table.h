// The process's windows: lookup by handle and the z-order of each set of siblings.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "user/window.h"

namespace win_stand_in {

// A window's state is used on its thread; the table itself may be read from any thread.
class WindowTable {
 public:
  static WindowTable& Get();

  // Gives the window its handle and places it among its siblings: a child at the bottom, a
  // top-level window at the top.
  HWND Add(std::shared_ptr<Window> window);
  void Remove(HWND handle);
  // Null for a handle that is not a live window.
  std::shared_ptr<Window> Find(HWND handle);
  // Siblings under `parent` (null: the top-level windows), top of the z-order first.
  std::vector<HWND> Children(HWND parent);
  std::vector<HWND> OwnedWindows(HWND owner);
  std::vector<std::shared_ptr<Window>> WindowsOfThread(DWORD thread_id);
  // Moves `handle` in its siblings' z-order as SetWindowPos's insert-after argument says;
  // returns whether its place changed.
  bool Reorder(HWND handle, HWND insert_after, bool apply);

 private:
  WindowTable() = default;
  std::vector<HWND>& SiblingsOf(const Window& window);

  std::mutex mutex_;
  std::unordered_map<HWND, std::shared_ptr<Window>> windows_;
  std::map<HWND, std::vector<HWND>> children_;
  // Handles are never reused, so a destroyed window's handle stays invalid.
  UINT_PTR next_handle_ = 0x10000;
};

// The live window, or null after setting ERROR_INVALID_WINDOW_HANDLE.
std::shared_ptr<Window> FindWindowOrFail(HWND handle);
// Screen offset of the coordinates the window's rectangles are kept in.
POINT ParentClientOrigin(const Window& window);
RECT WindowRectOnScreen(const Window& window);
RECT ClientRectOnScreen(const Window& window);
// The rectangle at x, y of cx by cy; right and bottom stop at the largest LONG instead of
// overflowing.
RECT RectFromPosition(int x, int y, int cx, int cy);
// The top-level window that contains `window` (itself when it is top-level).
HWND TopLevelOf(HWND window);

}  // namespace win_stand_in
