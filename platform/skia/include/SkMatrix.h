// SkMatrix: a 2D affine transform (scale, skew, translate) with Skia's type mask.
#ifndef SKINSHOT_PLATFORM_SKIA_SKMATRIX_H_
#define SKINSHOT_PLATFORM_SKIA_SKMATRIX_H_

#include "SkPoint.h"
#include "SkRect.h"
#include "SkTypes.h"

class SkMatrix {
 public:
  // Bits of getType(); an identity matrix has none. Skew implies the scale bit too.
  enum TypeMask {
    kIdentity_Mask = 0,
    kTranslate_Mask = 0x01,
    kScale_Mask = 0x02,
    kAffine_Mask = 0x04,
  };
  SkMatrix() { reset(); }

  TypeMask getType() const;
  bool isIdentity() const { return getType() == kIdentity_Mask; }
  // True when rectangles map to rectangles (no skew, or an exact 90-degree turn).
  bool rectStaysRect() const;

  SkScalar getScaleX() const { return mat_[kMScaleX]; }
  SkScalar getScaleY() const { return mat_[kMScaleY]; }
  SkScalar getSkewX() const { return mat_[kMSkewX]; }
  SkScalar getSkewY() const { return mat_[kMSkewY]; }
  SkScalar getTranslateX() const { return mat_[kMTransX]; }
  SkScalar getTranslateY() const { return mat_[kMTransY]; }
  void setAll(SkScalar scaleX, SkScalar skewX, SkScalar transX, SkScalar skewY, SkScalar scaleY,
              SkScalar transY);

  void reset();
  void setIdentity() { reset(); }
  void setTranslate(SkScalar dx, SkScalar dy);
  void setScale(SkScalar sx, SkScalar sy);
  // Degrees, clockwise on a y-down surface; sines and cosines within 1/4096 of 0 become 0.
  void setRotate(SkScalar degrees);
  void setRotate(SkScalar degrees, SkScalar px, SkScalar py);
  // this = a * b: b applies first.
  void setConcat(const SkMatrix& a, const SkMatrix& b);

  // pre: the new transform applies before this one; post: after it.
  void preTranslate(SkScalar dx, SkScalar dy);
  void postTranslate(SkScalar dx, SkScalar dy);
  void preScale(SkScalar sx, SkScalar sy);
  void postScale(SkScalar sx, SkScalar sy);
  void preConcat(const SkMatrix& other);
  void postConcat(const SkMatrix& other);

  // False (inverse untouched) when the matrix cannot be inverted.
  bool invert(SkMatrix* inverse) const;
  bool isFinite() const;

  void mapPoints(SkPoint dst[], const SkPoint src[], int count) const;
  void mapPoints(SkPoint pts[], int count) const { mapPoints(pts, pts, count); }
  // Maps without the translation.
  void mapVectors(SkVector dst[], const SkVector src[], int count) const;
  // dst = the bounds of the mapped corners; returns rectStaysRect().
  bool mapRect(SkRect* dst, const SkRect& src) const;
  bool mapRect(SkRect* rect) const { return mapRect(rect, *rect); }
  // The mean length that a radius gets under the matrix.
  SkScalar mapRadius(SkScalar radius) const;

  friend bool operator==(const SkMatrix& a, const SkMatrix& b);
  friend bool operator!=(const SkMatrix& a, const SkMatrix& b) { return !(a == b); }

 private:
  // x' = scaleX*x + skewX*y + transX, y' = skewY*x + scaleY*y + transY.
  enum {
    kMScaleX = 0,
    kMSkewX = 1,
    kMTransX = 2,
    kMSkewY = 3,
    kMScaleY = 4,
    kMTransY = 5,
  };

  SkScalar mat_[6];
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKMATRIX_H_
