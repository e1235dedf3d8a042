// SkRRect: the radius rules (square corners for non-positive radii, proportional shrinking).
#include "SkRRect.h"

#include <algorithm>

namespace {

// The factor that makes two radii along one side fit its length, no larger than current.
double MinScale(double r1, double r2, double limit, double current) {
  // Radii of 30 and 90 on a side of 100 give 100 / 120, about 0.83. The division happens only when
  // the sum exceeds the side.
  if (r1 + r2 > limit) return std::min(current, limit / (r1 + r2));
  return current;
}

}  // namespace

bool SkRRect::isRect() const {
  if (isEmpty()) return false;
  return std::all_of(radii_, radii_ + 4, [](const SkVector& r) { return r.fX == 0 && r.fY == 0; });
}

bool SkRRect::isOval() const {
  if (isEmpty()) return false;
  SkVector half = {rect_.width() / 2, rect_.height() / 2};
  // The comparison is exact, so radii a rounding step away from half the size do not count as an
  // oval.
  return std::all_of(radii_, radii_ + 4, [half](const SkVector& r) { return r == half; });
}

void SkRRect::setEmpty() { *this = SkRRect(); }

void SkRRect::setRect(const SkRect& rect) {
  // Clears the old radii as well, so a non-finite rect leaves nothing of the former shape.
  setEmpty();
  if (!rect.isFinite()) return;
  rect_ = rect;
  rect_.sort();
}

void SkRRect::setRectXY(const SkRect& rect, SkScalar xRad, SkScalar yRad) {
  SkVector radii[4] = {{xRad, yRad}, {xRad, yRad}, {xRad, yRad}, {xRad, yRad}};
  setRectRadii(rect, radii);
}

void SkRRect::setRectRadii(const SkRect& rect, const SkVector radii[4]) {
  setRect(rect);
  if (isEmpty()) return;
  for (int i = 0; i < 4; ++i) {
    SkVector r = radii[i];
    // One unusable radius squares the whole corner, so a corner has both radii positive or both
    // zero.
    if (!r.isFinite() || r.fX <= 0 || r.fY <= 0) r = {0, 0};
    radii_[i] = r;
  }
  double width = rect_.width();
  double height = rect_.height();
  double scale = 1.0;
  // All four sides feed one factor, which keeps the corners' proportions. Radii of 80 on a 100 by
  // 100 rect give 100 / 160 = 0.625 and shrink to 50, an oval.
  scale = MinScale(radii_[kUpperLeft_Corner].fX, radii_[kUpperRight_Corner].fX, width, scale);
  scale = MinScale(radii_[kUpperRight_Corner].fY, radii_[kLowerRight_Corner].fY, height, scale);
  scale = MinScale(radii_[kLowerRight_Corner].fX, radii_[kLowerLeft_Corner].fX, width, scale);
  scale = MinScale(radii_[kLowerLeft_Corner].fY, radii_[kUpperLeft_Corner].fY, height, scale);
  if (scale < 1.0) {
    for (SkVector& r : radii_) {
      r.fX = static_cast<SkScalar>(r.fX * scale);
      r.fY = static_cast<SkScalar>(r.fY * scale);
      // Shrinking can round a tiny radius to zero; the corner is then squared to keep the rule
      // above.
      if (r.fX <= 0 || r.fY <= 0) r = {0, 0};
    }
  }
}
