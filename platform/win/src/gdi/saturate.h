// Geometry from outside (markup, text extents) is worked out in 64 bits and kept within the int
// range at the end.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace win_gdi {

inline int Saturate(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace win_gdi
