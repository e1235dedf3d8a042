// SkPath: a closed outline made of rectangles and rounded rectangles, in Skia's point order.
#ifndef SKINSHOT_PLATFORM_SKIA_SKPATH_H_
#define SKINSHOT_PLATFORM_SKIA_SKPATH_H_

#include <vector>

#include "SkMatrix.h"
#include "SkPoint.h"
#include "SkRRect.h"
#include "SkRect.h"

class SkPath {
 public:
  enum Direction {
    kCW_Direction,
  };

  SkPath() = default;

  bool isEmpty() const { return verbs_.empty(); }
  // The bounds of every point, control points included.
  SkRect getBounds() const;

  // Starts at the top-left corner and winds clockwise.
  SkPath& addRect(const SkRect& rect, Direction dir = kCW_Direction);
  // Starts on the left edge at the top of the lower-left corner and winds clockwise.
  SkPath& addRRect(const SkRRect& rrect, Direction dir = kCW_Direction);
  void offset(SkScalar dx, SkScalar dy);

 private:
  friend class SkCanvas;
  enum class Verb { kMove, kLine, kCubic, kClose };

  void moveTo(SkScalar x, SkScalar y);
  void lineTo(SkScalar x, SkScalar y);
  void cubicTo(SkScalar x1, SkScalar y1, SkScalar x2, SkScalar y2, SkScalar x3, SkScalar y3);
  void close();
  // A quarter ellipse from the current point to (x, y), bulging towards the corner (cx, cy).
  void cornerTo(SkScalar cx, SkScalar cy, SkScalar x, SkScalar y);
  // An ellipse inside the rectangle, from the middle of its right edge, clockwise.
  SkPath& addOval(const SkRect& oval);
  bool isFinite() const;
  void transform(const SkMatrix& matrix);

  std::vector<Verb> verbs_;
  std::vector<SkPoint> points_;
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKPATH_H_
