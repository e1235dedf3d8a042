// SkDashPathEffect: the factory of dash patterns for stroked outlines.
#ifndef SKINSHOT_PLATFORM_SKIA_SKDASHPATHEFFECT_H_
#define SKINSHOT_PLATFORM_SKIA_SKDASHPATHEFFECT_H_

#include "SkPathEffect.h"
#include "SkTypes.h"

class SkDashPathEffect {
 public:
  // intervals: on, off, on, off ... lengths; phase: how far into the pattern the outline starts.
  // Returns a new effect owned by the caller, or null when count is below 2 or odd, a length is
  // negative or not finite, or all lengths add up to 0.
  static SkPathEffect* Create(const SkScalar intervals[], int count, SkScalar phase);
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKDASHPATHEFFECT_H_
