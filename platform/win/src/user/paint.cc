// Update regions: what waits to be painted, kept as a rectangle in client coordinates.
#include "user/window_messages.h"
#include "user/window_table.h"

namespace win_stand_in {

void InvalidateClient(Window& window) {
  // The client rectangle is stored with its position, while the update region starts at (0, 0), so
  // only the size is used.
  RECT client = {0, 0, window.client.right - window.client.left,
                 window.client.bottom - window.client.top};
  UnionRect(&window.update, &window.update, &client);
}

}  // namespace win_stand_in

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL /*erase*/) {
  auto window = win_stand_in::FindWindowOrFail(handle);
  if (!window) return FALSE;
  RECT client = {0, 0, window->client.right - window->client.left,
                 window->client.bottom - window->client.top};
  RECT area = client;
  // A rectangle wholly outside the client area leaves an empty area; the union below then changes
  // nothing and the call still succeeds.
  if (rect != nullptr) IntersectRect(&area, rect, &client);
  // The union is a bounding box: adding {90, 90, 100, 100} to {0, 0, 10, 10} marks all of {0, 0,
  // 100, 100}.
  UnionRect(&window->update, &window->update, &area);
  return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect) {
  auto window = win_stand_in::FindWindowOrFail(handle);
  if (!window) return FALSE;
  // The region is one rectangle: a cut that would leave two pieces leaves it whole.
  if (rect == nullptr) {
    SetRectEmpty(&window->update);
  } else {
    RECT update = window->update;
    SubtractRect(&window->update, &update, rect);
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL /*erase*/) {
  auto window = win_stand_in::FindWindowOrFail(handle);
  if (!window) return FALSE;
  if (rect != nullptr) *rect = window->update;
  // FALSE can mean either a failed lookup or nothing to paint. Reading the region does not
  // validate it.
  return !IsRectEmpty(&window->update);
}

BOOL UpdateWindow(HWND handle) {
  auto window = win_stand_in::FindWindowOrFail(handle);
  if (!window) return FALSE;
  if (!IsRectEmpty(&window->update) && IsWindowVisible(handle)) {
    // The paint message goes straight to the procedure, ahead of anything in the queue. The region
    // is not cleared here; that is left to the procedure's own handling.
    win_stand_in::SendTo(*window, WM_PAINT, 0, 0);
  }
  return TRUE;
}

BOOL InvalidateRgn(HWND handle, HRGN region, BOOL erase) {
  if (region == nullptr) return InvalidateRect(handle, nullptr, erase);
  RECT box = {};
  // Only the region's bounding box is kept, so a region with holes invalidates the holes too.
  if (GetRgnBox(region, &box) == ERROR) return FALSE;
  return InvalidateRect(handle, &box, erase);
}
