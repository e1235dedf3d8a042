// Basic scalar and integer types of the Skia stand-in.
#ifndef SKINSHOT_PLATFORM_SKIA_SKTYPES_H_
#define SKINSHOT_PLATFORM_SKIA_SKTYPES_H_

#include <cmath>
#include <cstddef>
#include <cstdint>

typedef float SkScalar;
// An 8-bit value passed in a full int; only the low 8 bits count.
typedef unsigned U8CPU;

inline SkScalar SkIntToScalar(int n) { return static_cast<SkScalar>(n); }

// Converts to int, saturating at the int range; NaN gives 0.
inline int SkDoubleSaturateToInt(double x) {
  if (!(x == x)) return 0;
  if (x >= 2147483647.0) return 2147483647;
  if (x <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(x);
}
inline int SkScalarRoundToInt(SkScalar x) {
  return SkDoubleSaturateToInt(std::floor(double{x} + 0.5));
}
inline int SkScalarFloorToInt(SkScalar x) { return SkDoubleSaturateToInt(std::floor(double{x})); }
inline int SkScalarCeilToInt(SkScalar x) { return SkDoubleSaturateToInt(std::ceil(double{x})); }

#endif  // SKINSHOT_PLATFORM_SKIA_SKTYPES_H_
