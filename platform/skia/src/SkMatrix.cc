// SkMatrix: affine arithmetic, computed in double and stored as float.
#include "SkMatrix.h"

#include <algorithm>
#include <cmath>

namespace {

// About 0.000244, so a rotation of less than roughly 0.014 degrees counts as none.
constexpr double kNearlyZero = 1.0 / (1 << 12);

// Cleans the rounding residue of sin and cos: cos of 90 degrees comes out near 6e-17, and
// rectStaysRect, which compares with exactly 0, would otherwise miss the quarter turn.
double SnapToZero(double v) { return std::fabs(v) <= kNearlyZero ? 0.0 : v; }

}  // namespace

SkMatrix::TypeMask SkMatrix::getType() const {
  int mask = kIdentity_Mask;
  if (mat_[kMTransX] != 0 || mat_[kMTransY] != 0) mask |= kTranslate_Mask;
  if (mat_[kMScaleX] != 1 || mat_[kMScaleY] != 1) mask |= kScale_Mask;
  // Skew reports scale too, so a caller testing for the scale bit alone also catches rotations.
  if (mat_[kMSkewX] != 0 || mat_[kMSkewY] != 0) mask |= kAffine_Mask | kScale_Mask;
  return static_cast<TypeMask>(mask);
}

bool SkMatrix::rectStaysRect() const {
  bool no_skew = mat_[kMSkewX] == 0 && mat_[kMSkewY] == 0;
  bool quarter_turn = mat_[kMScaleX] == 0 && mat_[kMScaleY] == 0;
  // A zero scale would collapse the rectangle to a line or a point, so it does not count as
  // staying a rectangle.
  if (no_skew) return mat_[kMScaleX] != 0 && mat_[kMScaleY] != 0;
  // At 90 or 270 degrees the scales are 0 and the skews swap the axes, so edges stay parallel to
  // them.
  return quarter_turn && mat_[kMSkewX] != 0 && mat_[kMSkewY] != 0;
}

void SkMatrix::setAll(SkScalar scaleX, SkScalar skewX, SkScalar transX, SkScalar skewY,
                      SkScalar scaleY, SkScalar transY) {
  // setConcat reads this array by number as two rows of three, so the index constants must keep
  // the order scaleX, skewX, transX, skewY, scaleY, transY.
  mat_[kMScaleX] = scaleX;
  mat_[kMSkewX] = skewX;
  mat_[kMTransX] = transX;
  mat_[kMSkewY] = skewY;
  mat_[kMScaleY] = scaleY;
  mat_[kMTransY] = transY;
}

void SkMatrix::reset() { setAll(1, 0, 0, 0, 1, 0); }

void SkMatrix::setTranslate(SkScalar dx, SkScalar dy) { setAll(1, 0, dx, 0, 1, dy); }

void SkMatrix::setScale(SkScalar sx, SkScalar sy) { setAll(sx, 0, 0, 0, sy, 0); }

void SkMatrix::setRotate(SkScalar degrees) { setRotate(degrees, 0, 0); }

void SkMatrix::setRotate(SkScalar degrees, SkScalar px, SkScalar py) {
  double radians = double{degrees} * M_PI / 180.0;
  double s = SnapToZero(std::sin(radians));
  double c = SnapToZero(std::cos(radians));
  // The translation keeps the pivot in place. For 90 degrees about (10, 0), s is 1 and c is 0, so
  // it is (10, -10), and (10, 0) maps back to itself.
  setAll(static_cast<SkScalar>(c), static_cast<SkScalar>(-s),
         static_cast<SkScalar>(px - c * px + s * py), static_cast<SkScalar>(s),
         static_cast<SkScalar>(c), static_cast<SkScalar>(py - s * px - c * py));
}

// Sets this to a times b, which applies b to a point first and a second.
void SkMatrix::setConcat(const SkMatrix& a, const SkMatrix& b) {
  const SkScalar* m = a.mat_;
  const SkScalar* n = b.mat_;
  // The whole product is gathered before anything is stored, so this may be a or b itself.
  double r[6] = {
      double{m[0]} * n[0] + double{m[1]} * n[3],
      double{m[0]} * n[1] + double{m[1]} * n[4],
      double{m[0]} * n[2] + double{m[1]} * n[5] + m[2],
      double{m[3]} * n[0] + double{m[4]} * n[3],
      double{m[3]} * n[1] + double{m[4]} * n[4],
      double{m[3]} * n[2] + double{m[4]} * n[5] + m[5],
  };
  for (int i = 0; i < 6; ++i) mat_[i] = static_cast<SkScalar>(r[i]);
}

void SkMatrix::preTranslate(SkScalar dx, SkScalar dy) {
  SkMatrix m;
  m.setTranslate(dx, dy);
  preConcat(m);
}

void SkMatrix::postTranslate(SkScalar dx, SkScalar dy) {
  SkMatrix m;
  m.setTranslate(dx, dy);
  postConcat(m);
}

void SkMatrix::preScale(SkScalar sx, SkScalar sy) {
  SkMatrix m;
  m.setScale(sx, sy);
  preConcat(m);
}

void SkMatrix::postScale(SkScalar sx, SkScalar sy) {
  SkMatrix m;
  m.setScale(sx, sy);
  postConcat(m);
}

// The other matrix acts on points before this one: a scale of 2 followed by preTranslate(5, 0)
// maps x to 2x + 10, while postTranslate(5, 0) gives 2x + 5.
void SkMatrix::preConcat(const SkMatrix& other) {
  SkMatrix self = *this;
  setConcat(self, other);
}

void SkMatrix::postConcat(const SkMatrix& other) {
  SkMatrix self = *this;
  setConcat(other, self);
}

bool SkMatrix::invert(SkMatrix* inverse) const {
  const SkScalar* m = mat_;
  double det = double{m[kMScaleX]} * m[kMScaleY] - double{m[kMSkewX]} * m[kMSkewY];
  // The determinant ignores translation, so isFinite is needed to catch an infinite or NaN offset.
  // A uniform scale of 1e-7 has determinant 1e-14 and is refused.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12 || !isFinite()) return false;
  double inv = 1.0 / det;
  double a = m[kMScaleY] * inv;
  double b = -m[kMSkewX] * inv;
  double d = -m[kMSkewY] * inv;
  double e = m[kMScaleX] * inv;
  // Undoes the translation through the inverted linear part: scale 2 with offset 10 gives a = 0.5
  // and c = -5, so 16 returns to 3.
  double c = -(a * m[kMTransX] + b * m[kMTransY]);
  double f = -(d * m[kMTransX] + e * m[kMTransY]);
  // A null inverse merely asks whether one exists. Since all values are computed by now, inverse
  // may also be this matrix.
  if (inverse) {
    inverse->setAll(static_cast<SkScalar>(a), static_cast<SkScalar>(b), static_cast<SkScalar>(c),
                    static_cast<SkScalar>(d), static_cast<SkScalar>(e), static_cast<SkScalar>(f));
  }
  return true;
}

bool SkMatrix::isFinite() const {
  return std::all_of(mat_, mat_ + 6, [](SkScalar v) { return std::isfinite(v); });
}

void SkMatrix::mapPoints(SkPoint dst[], const SkPoint src[], int count) const {
  for (int i = 0; i < count; ++i) {
    // Both coordinates are read before either is written, so dst and src may be the same array, as
    // SkPath::transform relies on.
    double x = src[i].fX;
    double y = src[i].fY;
    dst[i].fX = static_cast<SkScalar>(mat_[kMScaleX] * x + mat_[kMSkewX] * y + mat_[kMTransX]);
    dst[i].fY = static_cast<SkScalar>(mat_[kMSkewY] * x + mat_[kMScaleY] * y + mat_[kMTransY]);
  }
}

// Directions and lengths have no position, so the translation is left out.
void SkMatrix::mapVectors(SkVector dst[], const SkVector src[], int count) const {
  for (int i = 0; i < count; ++i) {
    double x = src[i].fX;
    double y = src[i].fY;
    dst[i].fX = static_cast<SkScalar>(mat_[kMScaleX] * x + mat_[kMSkewX] * y);
    dst[i].fY = static_cast<SkScalar>(mat_[kMSkewY] * x + mat_[kMScaleY] * y);
  }
}

// Gives the bounding box of the four mapped corners. True means the box is the mapped shape
// itself; after a 45-degree turn, say, it is larger and the result is false.
bool SkMatrix::mapRect(SkRect* dst, const SkRect& src) const {
  SkPoint corners[4] = {{src.fLeft, src.fTop},
                        {src.fRight, src.fTop},
                        {src.fRight, src.fBottom},
                        {src.fLeft, src.fBottom}};
  mapPoints(corners, 4);
  SkRect out{corners[0].fX, corners[0].fY, corners[0].fX, corners[0].fY};
  for (const SkPoint& p : corners) {
    out.fLeft = std::min(out.fLeft, p.fX);
    out.fTop = std::min(out.fTop, p.fY);
    out.fRight = std::max(out.fRight, p.fX);
    out.fBottom = std::max(out.fBottom, p.fY);
  }
  *dst = out;
  return rectStaysRect();
}

SkScalar SkMatrix::mapRadius(SkScalar radius) const {
  SkVector v[2] = {{radius, 0}, {0, radius}};
  mapVectors(v, v, 2);
  double d0 = std::hypot(double{v[0].fX}, double{v[0].fY});
  double d1 = std::hypot(double{v[1].fX}, double{v[1].fY});
  // The geometric mean of the two axis lengths: under scales of 2 and 8, a radius of 1 becomes 4.
  return static_cast<SkScalar>(std::sqrt(d0 * d1));
}

bool operator==(const SkMatrix& a, const SkMatrix& b) {
  // Compares as floats, so 0 equals -0 and a matrix holding NaN does not equal itself.
  return std::equal(a.mat_, a.mat_ + 6, b.mat_);
}
