// The leftover-space step of the stacking layouts: children whose estimate along the axis is 0
// share what the sized children leave. Everything is in 64 bits: sizes from markup may sit at the
// ends of the int range.
#pragma once

#include <algorithm>

#include "uiframework/layout/size_limits.h"

namespace uifw {

// Each adjustable child's share of what `needed` leaves of `available`; 0 when nothing is left
// or no child is adjustable.
inline long long LeftoverShare(long long available, long long needed, int adjustables) {
  return adjustables > 0 ? std::max(0LL, (available - needed) / adjustables) : 0;
}

// The size of an adjustable child: `share`, or for the last of them all of `left` (the space
// after it less what the children after it still need), so that rounding loses nothing; never
// negative, then within [lowest, highest], where the highest wins.
inline long long AdjustableSize(bool last, long long share, long long left, long long lowest,
                                long long highest) {
  return ClampedSize(last ? std::max(0LL, left) : share, lowest, highest);
}

}  // namespace uifw
