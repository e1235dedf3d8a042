// Pen: width, alignment and line join.
#include "gdiplus/pen.h"

#include "last_status.h"

namespace Gdiplus {

Pen::Pen(const Color& color, REAL width) : color_(color), width_(width) {}

Status Pen::SetAlignment(PenAlignment alignment) {
  if (alignment != PenAlignmentCenter && alignment != PenAlignmentInset) {
    return last_status_ = InvalidParameter;
  }
  alignment_ = alignment;
  return Ok;
}

Status Pen::SetLineJoin(LineJoin lineJoin) {
  if (lineJoin < LineJoinMiter || lineJoin > LineJoinMiterClipped) {
    return last_status_ = InvalidParameter;
  }
  line_join_ = lineJoin;
  return Ok;
}

Status Pen::GetLastStatus() const { return TakeLastStatus(&last_status_); }

}  // namespace Gdiplus
