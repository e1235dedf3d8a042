// GraphicsPath: figures of lines, elliptical arcs and text outlines, filled or stroked later.
#pragma once

#include <memory>

#include "gdiplus/base.h"
#include "gdiplus/types.h"

namespace Gdiplus {

class FontFamily;
class StringFormat;
struct GpPath;

class GraphicsPath : public GdiplusBase {
 public:
  explicit GraphicsPath(FillMode fillMode = FillModeAlternate);
  ~GraphicsPath();
  GraphicsPath(const GraphicsPath&) = delete;
  GraphicsPath& operator=(const GraphicsPath&) = delete;

  // Lines and arcs join the open figure, a straight line linking them to its last point.
  Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
  Status AddLine(INT x1, INT y1, INT x2, INT y2);
  // The arc of the ellipse inscribed in the box, from `startAngle` sweeping `sweepAngle`
  // degrees, clockwise on screen.
  Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  Status AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
  Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
  Status AddArc(const Rect& rect, REAL startAngle, REAL sweepAngle);
  // The outlines of `string` laid out in `layoutRect` as DrawString would draw it; `emSize` is in
  // world units. A negative `length` means the string ends at its terminating zero.
  Status AddString(const WCHAR* string, INT length, const FontFamily* family, INT style,
                   REAL emSize, const RectF& layoutRect, const StringFormat* format);
  Status CloseFigure();
  Status GetLastStatus() const;

 private:
  friend class Graphics;

  Status SetStatus(Status status) const;

  std::unique_ptr<GpPath> native_;
  mutable Status last_status_ = Ok;
};

}  // namespace Gdiplus
