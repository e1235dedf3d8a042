// SkBlurImageFilter: the factory of Gaussian blur image filters with separate x and y sigmas.
#ifndef SKINSHOT_PLATFORM_SKIA_SKBLURIMAGEFILTER_H_
#define SKINSHOT_PLATFORM_SKIA_SKBLURIMAGEFILTER_H_

#include "SkImageFilter.h"

class SkBlurImageFilter {
 public:
  // Sigmas in local units (mapped by the canvas matrix); a sigma of 0 or less (or not a number)
  // leaves that axis sharp. input, when given, is applied first. Returns a new filter owned by
  // the caller.
  static SkImageFilter* Create(SkScalar sigmaX, SkScalar sigmaY, SkImageFilter* input = nullptr,
                               const SkImageFilter::CropRect* cropRect = nullptr);
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKBLURIMAGEFILTER_H_
