// SkBlurMaskFilter: the factory of Gaussian blur mask filters (shadows and glows).
#ifndef SKINSHOT_PLATFORM_SKIA_SKBLURMASKFILTER_H_
#define SKINSHOT_PLATFORM_SKIA_SKBLURMASKFILTER_H_

#include "SkBlurTypes.h"
#include "SkMaskFilter.h"

class SkBlurMaskFilter {
 public:
  enum BlurFlags {
    kNone_BlurFlag = 0,
  };

  // Sigma in local units (mapped by the canvas matrix). Returns a new filter owned by the
  // caller, or null when sigma is not above 0.
  static SkMaskFilter* Create(SkBlurStyle style, SkScalar sigma, uint32_t flags = kNone_BlurFlag);
  static SkScalar ConvertRadiusToSigma(SkScalar radius);
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKBLURMASKFILTER_H_
