// SkPath: building rectangles, rounded rectangles and ovals from cubic curves.
#include "SkPath.h"

#include <algorithm>

namespace {

// Control-point distance of a cubic that approximates a quarter circle, as a share of the radius.
constexpr SkScalar kQuarterArc = 0.5522847498f;

}  // namespace

// Covers the control points of curves too, so the box can be larger than the drawn outline.
SkRect SkPath::getBounds() const {
  if (points_.empty()) return SkRect::MakeEmpty();
  // Starts from a real point rather than from zeros, which would drag the origin into the box.
  SkRect bounds{points_[0].fX, points_[0].fY, points_[0].fX, points_[0].fY};
  for (const SkPoint& p : points_) {
    bounds.fLeft = std::min(bounds.fLeft, p.fX);
    bounds.fTop = std::min(bounds.fTop, p.fY);
    bounds.fRight = std::max(bounds.fRight, p.fX);
    bounds.fBottom = std::max(bounds.fBottom, p.fY);
  }
  return bounds;
}

// Runs clockwise on a y-down canvas from the upper-left corner. The start matters for dashed
// strokes, whose pattern begins there.
SkPath& SkPath::addRect(const SkRect& rect, Direction) {
  moveTo(rect.fLeft, rect.fTop);
  lineTo(rect.fRight, rect.fTop);
  lineTo(rect.fRight, rect.fBottom);
  lineTo(rect.fLeft, rect.fBottom);
  close();
  return *this;
}

SkPath& SkPath::addRRect(const SkRRect& rrect, Direction) {
  if (rrect.isEmpty()) return *this;
  const SkRect& r = rrect.rect();
  if (rrect.isRect()) {
    // A square-cornered rounded rectangle starts at its lower-left corner.
    moveTo(r.fLeft, r.fBottom);
    lineTo(r.fLeft, r.fTop);
    lineTo(r.fRight, r.fTop);
    lineTo(r.fRight, r.fBottom);
    close();
    return *this;
  }
  SkVector ul = rrect.radii(SkRRect::kUpperLeft_Corner);
  SkVector ur = rrect.radii(SkRRect::kUpperRight_Corner);
  SkVector lr = rrect.radii(SkRRect::kLowerRight_Corner);
  SkVector ll = rrect.radii(SkRRect::kLowerLeft_Corner);
  // Starts at the upper end of the lower-left curve and goes up the left side, then clockwise.
  // Each lineTo stops where the next corner's radius begins, which is the point cornerTo continues
  // from.
  moveTo(r.fLeft, r.fBottom - ll.fY);
  lineTo(r.fLeft, r.fTop + ul.fY);
  cornerTo(r.fLeft, r.fTop, r.fLeft + ul.fX, r.fTop);
  lineTo(r.fRight - ur.fX, r.fTop);
  cornerTo(r.fRight, r.fTop, r.fRight, r.fTop + ur.fY);
  lineTo(r.fRight, r.fBottom - lr.fY);
  cornerTo(r.fRight, r.fBottom, r.fRight - lr.fX, r.fBottom);
  lineTo(r.fLeft + ll.fX, r.fBottom);
  cornerTo(r.fLeft, r.fBottom, r.fLeft, r.fBottom - ll.fY);
  close();
  return *this;
}

SkPath& SkPath::addOval(const SkRect& oval) {
  SkScalar cx = oval.centerX();
  SkScalar cy = oval.centerY();
  // Starts at the middle of the right side and passes bottom, left and top, a quarter per call.
  moveTo(oval.fRight, cy);
  cornerTo(oval.fRight, oval.fBottom, cx, oval.fBottom);
  cornerTo(oval.fLeft, oval.fBottom, oval.fLeft, cy);
  cornerTo(oval.fLeft, oval.fTop, cx, oval.fTop);
  cornerTo(oval.fRight, oval.fTop, oval.fRight, cy);
  close();
  return *this;
}

void SkPath::offset(SkScalar dx, SkScalar dy) {
  // Moves points alone; verbs hold no coordinates and stay valid.
  for (SkPoint& p : points_) p.offset(dx, dy);
}

void SkPath::moveTo(SkScalar x, SkScalar y) {
  verbs_.push_back(Verb::kMove);
  points_.push_back({x, y});
}

void SkPath::lineTo(SkScalar x, SkScalar y) {
  verbs_.push_back(Verb::kLine);
  points_.push_back({x, y});
}

void SkPath::cubicTo(SkScalar x1, SkScalar y1, SkScalar x2, SkScalar y2, SkScalar x3, SkScalar y3) {
  // A cubic takes three points, a move or line one and a close none. Code walking the verbs must
  // step through points_ by the same counts.
  verbs_.push_back(Verb::kCubic);
  points_.push_back({x1, y1});
  points_.push_back({x2, y2});
  points_.push_back({x3, y3});
}

void SkPath::close() { verbs_.push_back(Verb::kClose); }

void SkPath::cornerTo(SkScalar cx, SkScalar cy, SkScalar x, SkScalar y) {
  // The current point is the last one stored, so a moveTo or lineTo must come first.
  SkPoint from = points_.back();
  // A square corner has zero radii, so its curve would end where it starts and is left out.
  if (from == SkPoint::Make(x, y)) return;
  // Both control points lie on the lines towards the corner: from (0, 10) to (10, 0) around (0, 0)
  // they are about (0, 4.48) and (4.48, 0).
  cubicTo(from.fX + (cx - from.fX) * kQuarterArc, from.fY + (cy - from.fY) * kQuarterArc,
          x + (cx - x) * kQuarterArc, y + (cy - y) * kQuarterArc, x, y);
}

bool SkPath::isFinite() const {
  return std::all_of(points_.begin(), points_.end(), [](const SkPoint& p) { return p.isFinite(); });
}

void SkPath::transform(const SkMatrix& matrix) {
  // Mapping the control points in place is enough, because an affine map of a cubic is the cubic
  // of the mapped points.
  matrix.mapPoints(points_.data(), static_cast<int>(points_.size()));
}
