// Geometry sums in 64 bits, saturated back to the 32-bit fields of the Windows records: sizes
// from markup are untrusted and may sit at the ends of the int range.
#pragma once

#include <windows.h>

#include <climits>

namespace uifw {

inline int SaturatedInt(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

inline RECT SaturatedRect(long long left, long long top, long long right, long long bottom) {
  return RECT{SaturatedInt(left), SaturatedInt(top), SaturatedInt(right), SaturatedInt(bottom)};
}

// `rc` less `inset` on every side.
inline RECT DeflatedRect(const RECT& rc, const RECT& inset) {
  return SaturatedRect(static_cast<long long>(rc.left) + inset.left,
                       static_cast<long long>(rc.top) + inset.top,
                       static_cast<long long>(rc.right) - inset.right,
                       static_cast<long long>(rc.bottom) - inset.bottom);
}

// `rc` moved by dx, dy.
inline RECT OffsetRect64(const RECT& rc, long long dx, long long dy) {
  return SaturatedRect(rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy);
}

}  // namespace uifw
