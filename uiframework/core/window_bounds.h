// The largest window the renderer paints. Larger ones are refused before they are laid out, so
// that work which grows with a size the markup asks for (a text measured for an automatic size,
// the layers one painting covers) may stop where such a window ends.
#pragma once

#include <cstdint>

namespace uifw {

inline constexpr int kMaxWindowSide = 16384;
inline constexpr int64_t kMaxWindowPixels = int64_t{64} << 20;

}  // namespace uifw
