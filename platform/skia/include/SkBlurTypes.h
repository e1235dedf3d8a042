// SkBlurStyle: which part of a blurred shape is painted.
#ifndef SKINSHOT_PLATFORM_SKIA_SKBLURTYPES_H_
#define SKINSHOT_PLATFORM_SKIA_SKBLURTYPES_H_

enum SkBlurStyle {
  kNormal_SkBlurStyle = 0,  // the blurred shape, inside and out
  kOuter_SkBlurStyle = 2,   // the blur outside the shape only; the inside stays untouched
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKBLURTYPES_H_
