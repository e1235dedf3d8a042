// Pen: width, alignment and line join.
#include "gdiplus/pen.h"

#include "last_status.h"

namespace Gdiplus {

// Builds a pen from a color and a width. A setter given a value outside its range keeps the old
// one and leaves InvalidParameter for GetLastStatus, which hands it out and resets it to Ok.
Pen::Pen(const Color& color, REAL width) : color_(color), width_(width) {}

Status Pen::SetAlignment(PenAlignment alignment) {
  return SetWithinRange(alignment, PenAlignmentCenter, PenAlignmentInset, &alignment_,
                        &last_status_);
}

Status Pen::SetLineJoin(LineJoin lineJoin) {
  return SetWithinRange(lineJoin, LineJoinMiter, LineJoinMiterClipped, &line_join_, &last_status_);
}

Status Pen::GetLastStatus() const { return TakeLastStatus(&last_status_); }

}  // namespace Gdiplus
