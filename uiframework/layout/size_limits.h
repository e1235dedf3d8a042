// Keeping a child's width and height within its minimum and maximum when a layout places it.
#pragma once

#include <algorithm>

#include "uiframework/control/control.h"

namespace uifw {

// `value` within [lowest, highest]; where the lowest is above the highest, the highest wins.
inline long long ClampedSize(long long value, long long lowest, long long highest) {
  return std::min(std::max(value, lowest), highest);
}

// Where the minimum is above the maximum, the maximum wins.
inline int ClampWidth(const CControlUI& control, int width) {
  return std::min(std::max(width, control.GetMinWidth()), control.GetMaxWidth());
}

inline int ClampHeight(const CControlUI& control, int height) {
  return std::min(std::max(height, control.GetMinHeight()), control.GetMaxHeight());
}

}  // namespace uifw
