// SkIRect (integer edges) and SkRect (scalar edges): rectangles as left, top, right, bottom.
#ifndef SKINSHOT_PLATFORM_SKIA_SKRECT_H_
#define SKINSHOT_PLATFORM_SKIA_SKRECT_H_

#include <algorithm>

#include "SkPoint.h"
#include "SkTypes.h"

// Describes boxes by their four edges, in integers (SkIRect) or floats (SkRect); sizes are derived
// from the edges on each call. No factory or setter orders the edges, so a rectangle may be
// inverted, and the emptiness tests treat that like zero area. Intersection and join rely on this
// idea of emptiness to decide whether they change the rectangle at all. SkRect::Make goes from
// integers to floats, and roundOut goes back by growing to whole units.
struct SkIRect {
  int32_t fLeft;
  int32_t fTop;
  int32_t fRight;
  int32_t fBottom;

  static constexpr SkIRect MakeEmpty() { return {0, 0, 0, 0}; }
  static constexpr SkIRect MakeWH(int32_t w, int32_t h) { return {0, 0, w, h}; }
  static constexpr SkIRect MakeLTRB(int32_t l, int32_t t, int32_t r, int32_t b) {
    return {l, t, r, b};
  }
  static constexpr SkIRect MakeXYWH(int32_t x, int32_t y, int32_t w, int32_t h) {
    return {x, y, x + w, y + h};
  }

  int32_t x() const { return fLeft; }
  int32_t y() const { return fTop; }
  int32_t left() const { return fLeft; }
  int32_t top() const { return fTop; }
  int32_t right() const { return fRight; }
  int32_t bottom() const { return fBottom; }
  // Widths are computed in 64 bits so that extreme edges cannot overflow.
  int64_t width64() const { return int64_t{fRight} - fLeft; }
  int64_t height64() const { return int64_t{fBottom} - fTop; }
  int32_t width() const { return static_cast<int32_t>(width64()); }
  int32_t height() const { return static_cast<int32_t>(height64()); }
  // Uses the 64-bit sizes on purpose: edges at -2000000000 and 2000000000 lie 4000000000 apart,
  // which narrows to a negative int32_t and would make a huge rectangle look empty.
  bool isEmpty() const { return width64() <= 0 || height64() <= 0; }

  void setLTRB(int32_t l, int32_t t, int32_t r, int32_t b) {
    fLeft = l;
    fTop = t;
    fRight = r;
    fBottom = b;
  }
  void setEmpty() { setLTRB(0, 0, 0, 0); }
  void offset(int32_t dx, int32_t dy) {
    fLeft += dx;
    fTop += dy;
    fRight += dx;
    fBottom += dy;
  }
  // An empty rectangle contains nothing and is contained in nothing, while a non-empty one
  // contains itself.
  bool contains(const SkIRect& r) const {
    return !r.isEmpty() && !isEmpty() && fLeft <= r.fLeft && fTop <= r.fTop && fRight >= r.fRight &&
           fBottom >= r.fBottom;
  }
  // Becomes the intersection when there is one; otherwise stays as it was and returns false.
  bool intersect(const SkIRect& r) {
    // Built aside so that a failed intersection leaves this rectangle intact. With x edges 0..10
    // and 10..20 the result runs from 10 to 10, so rectangles that merely touch do not intersect.
    SkIRect out{std::max(fLeft, r.fLeft), std::max(fTop, r.fTop), std::min(fRight, r.fRight),
                std::min(fBottom, r.fBottom)};
    if (out.isEmpty()) return false;
    *this = out;
    return true;
  }

  friend bool operator==(const SkIRect& a, const SkIRect& b) {
    return a.fLeft == b.fLeft && a.fTop == b.fTop && a.fRight == b.fRight && a.fBottom == b.fBottom;
  }
  friend bool operator!=(const SkIRect& a, const SkIRect& b) { return !(a == b); }
};

struct SkRect {
  SkScalar fLeft;
  SkScalar fTop;
  SkScalar fRight;
  SkScalar fBottom;

  static constexpr SkRect MakeEmpty() { return {0, 0, 0, 0}; }
  static constexpr SkRect MakeWH(SkScalar w, SkScalar h) { return {0, 0, w, h}; }
  static constexpr SkRect MakeLTRB(SkScalar l, SkScalar t, SkScalar r, SkScalar b) {
    return {l, t, r, b};
  }
  static constexpr SkRect MakeXYWH(SkScalar x, SkScalar y, SkScalar w, SkScalar h) {
    return {x, y, x + w, y + h};
  }
  // A float holds every integer exactly up to 16777216; larger edges may be rounded.
  static SkRect Make(const SkIRect& r) {
    return {SkIntToScalar(r.fLeft), SkIntToScalar(r.fTop), SkIntToScalar(r.fRight),
            SkIntToScalar(r.fBottom)};
  }

  SkScalar x() const { return fLeft; }
  SkScalar y() const { return fTop; }
  SkScalar left() const { return fLeft; }
  SkScalar top() const { return fTop; }
  SkScalar right() const { return fRight; }
  SkScalar bottom() const { return fBottom; }
  SkScalar width() const { return fRight - fLeft; }
  SkScalar height() const { return fBottom - fTop; }
  // Each edge is halved before adding, as the sum of two very large edges could overflow to
  // infinity.
  SkScalar centerX() const { return fLeft * 0.5f + fRight * 0.5f; }
  SkScalar centerY() const { return fTop * 0.5f + fBottom * 0.5f; }
  // Also true for NaN edges, which never enclose anything.
  bool isEmpty() const { return !(fLeft < fRight && fTop < fBottom); }
  bool isFinite() const {
    return std::isfinite(fLeft) && std::isfinite(fTop) && std::isfinite(fRight) &&
           std::isfinite(fBottom);
  }

  void setEmpty() { *this = MakeEmpty(); }
  void setLTRB(SkScalar l, SkScalar t, SkScalar r, SkScalar b) {
    fLeft = l;
    fTop = t;
    fRight = r;
    fBottom = b;
  }
  void set(SkScalar l, SkScalar t, SkScalar r, SkScalar b) { setLTRB(l, t, r, b); }
  void setXYWH(SkScalar x, SkScalar y, SkScalar w, SkScalar h) { setLTRB(x, y, x + w, y + h); }
  void offset(SkScalar dx, SkScalar dy) {
    fLeft += dx;
    fTop += dy;
    fRight += dx;
    fBottom += dy;
  }
  // Moves every edge inwards by dx, dy (outwards when negative).
  void inset(SkScalar dx, SkScalar dy) {
    // Edges may cross: insetting 0..10 by 6 gives 6..4, which isEmpty() then reports as empty.
    fLeft += dx;
    fTop += dy;
    fRight -= dx;
    fBottom -= dy;
  }
  void outset(SkScalar dx, SkScalar dy) { inset(-dx, -dy); }
  // Puts left <= right and top <= bottom.
  void sort() {
    if (fLeft > fRight) std::swap(fLeft, fRight);
    if (fTop > fBottom) std::swap(fTop, fBottom);
  }

  // Right and bottom edges are excluded, so a point on the border shared by two adjacent
  // rectangles belongs to just one of them.
  bool contains(SkScalar x, SkScalar y) const {
    return x >= fLeft && x < fRight && y >= fTop && y < fBottom;
  }
  // The strict comparisons reject a shared edge, as well as a rectangle whose own edges are equal
  // or inverted.
  bool intersects(const SkRect& r) const {
    return std::max(fLeft, r.fLeft) < std::min(fRight, r.fRight) &&
           std::max(fTop, r.fTop) < std::min(fBottom, r.fBottom);
  }
  // Becomes the intersection when there is one; otherwise stays as it was and returns false.
  bool intersect(const SkRect& r) {
    if (!intersects(r)) return false;
    setLTRB(std::max(fLeft, r.fLeft), std::max(fTop, r.fTop), std::min(fRight, r.fRight),
            std::min(fBottom, r.fBottom));
    return true;
  }
  // Grows to enclose r as well; an empty r changes nothing.
  void join(const SkRect& r) {
    if (r.isEmpty()) return;
    // An empty rectangle is replaced, not merged, or its edges would count: joining 50..60 to an
    // empty 0..0 must give 50..60, not 0..60.
    if (isEmpty()) {
      *this = r;
      return;
    }
    setLTRB(std::min(fLeft, r.fLeft), std::min(fTop, r.fTop), std::max(fRight, r.fRight),
            std::max(fBottom, r.fBottom));
  }

  // The smallest integer rectangle that encloses this one.
  void roundOut(SkIRect* dst) const {
    // Left and top round down, right and bottom round up, also below zero: -0.5..9.1 becomes
    // -1..10. Edges beyond the int range saturate and NaN becomes 0.
    dst->setLTRB(SkScalarFloorToInt(fLeft), SkScalarFloorToInt(fTop), SkScalarCeilToInt(fRight),
                 SkScalarCeilToInt(fBottom));
  }

  // Compares edges exactly, so two empty rectangles at different places are unequal, and one with
  // a NaN edge does not even equal itself.
  friend bool operator==(const SkRect& a, const SkRect& b) {
    return a.fLeft == b.fLeft && a.fTop == b.fTop && a.fRight == b.fRight && a.fBottom == b.fBottom;
  }
  friend bool operator!=(const SkRect& a, const SkRect& b) { return !(a == b); }
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKRECT_H_
