// SkBlurMask: the conversion between a blur radius and its Gaussian sigma.
#ifndef SKINSHOT_PLATFORM_SKIA_SKBLURMASK_H_
#define SKINSHOT_PLATFORM_SKIA_SKBLURMASK_H_

#include "SkTypes.h"

class SkBlurMask {
 public:
  // 0.57735 x radius + 0.5 for a radius above 0, else 0.
  static SkScalar ConvertRadiusToSigma(SkScalar radius);
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKBLURMASK_H_
