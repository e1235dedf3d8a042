// SkRRect: a rectangle with an elliptic radius (x, y) at each corner, under Skia's radius rules.
#ifndef SKINSHOT_PLATFORM_SKIA_SKRRECT_H_
#define SKINSHOT_PLATFORM_SKIA_SKRRECT_H_

#include "SkPoint.h"
#include "SkRect.h"

class SkRRect {
 public:
  enum Corner {
    kUpperLeft_Corner,
    kUpperRight_Corner,
    kLowerRight_Corner,
    kLowerLeft_Corner,
  };

  SkRRect() = default;

  const SkRect& rect() const { return rect_; }
  const SkRect& getBounds() const { return rect_; }
  SkVector radii(Corner corner) const { return radii_[corner]; }
  SkScalar width() const { return rect_.width(); }
  SkScalar height() const { return rect_.height(); }
  // Empty: no area. A rect: some area and four square corners.
  bool isEmpty() const { return rect_.isEmpty(); }
  bool isRect() const;
  // Some area, and every corner's radii half the width and half the height.
  bool isOval() const;

  void setEmpty();
  // The rectangle is sorted; a rectangle with a non-finite edge makes the rounded rectangle empty.
  void setRect(const SkRect& rect);
  // One radius pair for every corner. A radius of 0 or less gives square corners; radii too large
  // for the rectangle are scaled down together.
  void setRectXY(const SkRect& rect, SkScalar xRad, SkScalar yRad);
  // Radii in Corner order. A corner with a radius of 0 or less is square; when the radii along
  // one side exceed its length, all radii are scaled down by the same factor.
  void setRectRadii(const SkRect& rect, const SkVector radii[4]);

 private:
  SkRect rect_ = SkRect::MakeEmpty();
  SkVector radii_[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKRRECT_H_
