// Pen: colour, width, alignment and line join of outlines.
#pragma once

#include "gdiplus/base.h"
#include "gdiplus/color.h"

namespace Gdiplus {

class Pen : public GdiplusBase {
 public:
  explicit Pen(const Color& color, REAL width = 1.0f);
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;

  // Inset keeps the pen's width inside the rectangles DrawRectangle outlines.
  Status SetAlignment(PenAlignment alignment);
  Status SetLineJoin(LineJoin lineJoin);
  Status GetLastStatus() const;

 private:
  friend class Graphics;

  Color color_;
  REAL width_;
  PenAlignment alignment_ = PenAlignmentCenter;
  LineJoin line_join_ = LineJoinMiter;
  mutable Status last_status_ = Ok;
};

}  // namespace Gdiplus
