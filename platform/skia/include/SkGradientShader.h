// SkGradientShader: the factories of linear and sweep gradient shaders.
#ifndef SKINSHOT_PLATFORM_SKIA_SKGRADIENTSHADER_H_
#define SKINSHOT_PLATFORM_SKIA_SKGRADIENTSHADER_H_

#include "SkColor.h"
#include "SkMatrix.h"
#include "SkPoint.h"
#include "SkShader.h"

class SkGradientShader {
 public:
  // Colours at positions in 0..1 (evenly spaced when pos is null); out-of-order or out-of-range
  // positions are pinned as Skia pins them. Colours interpolate unpremultiplied. Returns a new
  // shader owned by the caller, or null when count < 1 or an argument is missing. Equal end
  // points give a shader that draws nothing.
  static SkShader* CreateLinear(const SkPoint pts[2], const SkColor colors[], const SkScalar pos[],
                                int count, SkShader::TileMode mode, uint32_t flags = 0,
                                const SkMatrix* localMatrix = nullptr);
  // Colours around (cx, cy), starting at 3 o'clock and turning clockwise on a y-down surface.
  static SkShader* CreateSweep(SkScalar cx, SkScalar cy, const SkColor colors[],
                               const SkScalar pos[], int count, uint32_t flags = 0,
                               const SkMatrix* localMatrix = nullptr);
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKGRADIENTSHADER_H_
