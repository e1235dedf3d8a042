// Rectangle arithmetic of USER.
#include <algorithm>

#include "win/user.h"

// Fills, compares, combines and tests rectangles whose right and bottom edges lie outside them.
// Null pointers make the functions return FALSE, except that IsRectEmpty counts null as empty. The
// combining functions work out their result before writing the destination, so it may be one of
// the inputs, and the update-region code relies on this when it unites a region with itself.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = {left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT destination, const RECT* source) {
  if (destination == nullptr || source == nullptr) return FALSE;
  *destination = *source;
  return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
  // Inverted rectangles count as empty too, not just those of zero size.
  return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (a == nullptr || b == nullptr) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL IntersectRect(LPRECT destination, const RECT* a, const RECT* b) {
  if (destination == nullptr || a == nullptr || b == nullptr) return FALSE;
  RECT result = {std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                 std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(&result)) {
    // When nothing overlaps, the destination is zeroed rather than left alone, so callers can use
    // it without checking the result.
    SetRectEmpty(destination);
    return FALSE;
  }
  *destination = result;
  return TRUE;
}

BOOL UnionRect(LPRECT destination, const RECT* a, const RECT* b) {
  if (destination == nullptr || a == nullptr || b == nullptr) return FALSE;
  bool a_empty = IsRectEmpty(a), b_empty = IsRectEmpty(b);
  if (a_empty && b_empty) {
    SetRectEmpty(destination);
    return FALSE;
  }
  // An empty rectangle must not pull the union towards its position: {0, 0, 0, 0} with {50, 50,
  // 60, 60} gives the second unchanged, not a box from the origin.
  if (a_empty || b_empty) {
    *destination = a_empty ? *b : *a;
    return TRUE;
  }
  *destination = {std::min(a->left, b->left), std::min(a->top, b->top),
                  std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
  return TRUE;
}

BOOL SubtractRect(LPRECT destination, const RECT* a, const RECT* b) {
  if (destination == nullptr || a == nullptr || b == nullptr) return FALSE;
  RECT result = *a;
  RECT overlap;
  // A cut is made only where the remainder is still one rectangle, so the overlap must span a full
  // side and touch an edge. From {0, 0, 100, 100}, removing {0, 0, 100, 30} leaves {0, 30, 100,
  // 100}, while removing the middle band {0, 40, 100, 60} changes nothing.
  if (IntersectRect(&overlap, a, b)) {
    bool full_width = overlap.left == a->left && overlap.right == a->right;
    bool full_height = overlap.top == a->top && overlap.bottom == a->bottom;
    if (full_width && full_height) {
      SetRectEmpty(&result);
    } else if (full_width && overlap.top == a->top) {
      result.top = overlap.bottom;
    } else if (full_width && overlap.bottom == a->bottom) {
      result.bottom = overlap.top;
    } else if (full_height && overlap.left == a->left) {
      result.left = overlap.right;
    } else if (full_height && overlap.right == a->right) {
      result.right = overlap.left;
    }
  }
  *destination = result;
  return !IsRectEmpty(&result);
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

// Negative amounts shrink the rectangle, and shrinking by more than half its size inverts it,
// which IsRectEmpty then reports as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

// Points on the left and top edges are inside and those on the right and bottom are not, so
// adjoining rectangles do not share a point.
BOOL PtInRect(const RECT* rect, POINT point) {
  return rect != nullptr && point.x >= rect->left && point.x < rect->right &&
         point.y >= rect->top && point.y < rect->bottom;
}
