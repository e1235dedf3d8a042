// Colour, angle and paint-manager helpers of the Skia painters.
#include "uiextension/views/skiacontrol/skia_paint_util.h"

#include <math.h>

namespace uiext {

// Limits opacities and edits packed colours whose alpha is the top byte.
float ClampOpacity(float opacity) {
  // The negated test also catches NaN, for which a plain "opacity <= 0" would be false.
  if (!(opacity > 0.0f)) return 0.0f;
  return opacity < 1.0f ? opacity : 1.0f;
}

DWORD ScaleColorAlpha(DWORD color, float factor) {
  const float alpha = static_cast<float>(color >> 24) * ClampOpacity(factor);
  // Alpha 255 with factor 0.5 gives 127.5, which rounds to 128.
  const DWORD scaled = static_cast<DWORD>(static_cast<long>(roundf(alpha))) & 0xFFu;
  return (scaled << 24) | (color & 0x00FFFFFFu);
}

DWORD SetColorAlpha(DWORD color, int alpha) {
  return (static_cast<DWORD>(alpha) << 24) | (color & 0x00FFFFFFu);
}

float DegreesToRadians(float degrees) { return 3.1415925f * degrees / 180.0f; }

void SetPaintManagerLayered(uifw::CPaintManagerUI* pm, bool layered) {
  pm->SetLayeredFlag(layered);
}

}  // namespace uiext
