// SkPoint (and SkVector): a pair of scalars.
#ifndef SKINSHOT_PLATFORM_SKIA_SKPOINT_H_
#define SKINSHOT_PLATFORM_SKIA_SKPOINT_H_

#include "SkTypes.h"

// Pairs two floats as a plain aggregate without constructors, so braces fill it and a declaration
// without an initialiser leaves both values unset. Equality compares exactly, without tolerance.
struct SkPoint {
  SkScalar fX;
  SkScalar fY;

  static constexpr SkPoint Make(SkScalar x, SkScalar y) { return {x, y}; }

  SkScalar x() const { return fX; }
  SkScalar y() const { return fY; }
  void set(SkScalar x, SkScalar y) {
    fX = x;
    fY = y;
  }
  void offset(SkScalar dx, SkScalar dy) {
    fX += dx;
    fY += dy;
  }
  bool isFinite() const { return std::isfinite(fX) && std::isfinite(fY); }

  friend bool operator==(const SkPoint& a, const SkPoint& b) {
    return a.fX == b.fX && a.fY == b.fY;
  }
  friend bool operator!=(const SkPoint& a, const SkPoint& b) { return !(a == b); }
};

// The same type under another name, so the compiler cannot catch a distance passed as a position.
typedef SkPoint SkVector;

#endif  // SKINSHOT_PLATFORM_SKIA_SKPOINT_H_
