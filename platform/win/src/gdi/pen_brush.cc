// Pens: style, width and dash pattern.
#include "gdi/pen_brush.h"

#include <algorithm>

#include "win/gdi.h"

namespace win_gdi {

Pen::Pen(int style, int width, COLORREF color)
    : style_(style & PS_STYLE_MASK), width_(std::max(1, width)), color_(color) {
  // As on the real system, styled pens wider than one pixel draw solid.
  if (width_ > 1 && style_ >= PS_DASH && style_ <= PS_DASHDOTDOT) style_ = PS_SOLID;
  switch (style_) {
    case PS_DASH:
      dashes_ = {18, 6};
      break;
    case PS_DOT:
      dashes_ = {3, 3};
      break;
    case PS_DASHDOT:
      dashes_ = {9, 6, 3, 6};
      break;
    case PS_DASHDOTDOT:
      dashes_ = {9, 3, 3, 3, 3, 3};
      break;
    default:
      break;
  }
}

}  // namespace win_gdi
