// CreateLinearGradientShader: the gradient shader of the Skia borders and views.
#include "uiextension/views/skiacontrol/linear_gradient.h"

#include "SkGradientShader.h"
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"

namespace uiext {

SkShader* CreateLinearGradientShader(const SkRect& rect, const uifw::CUIString& direction,
                                     const std::vector<SkColor>& colors,
                                     const std::vector<float>& positions) {
  // The end points are filled in by GradientEndPoints, so they may be read only after it has
  // returned true.
  SkPoint pts[2];
  if (colors.empty() || !GradientEndPoints(rect, direction, GradientDiagonals::kNone, pts)) {
    return nullptr;
  }
  // A count mismatch drops the positions altogether: three colours with two positions pass null,
  // and Skia places the colours at 0, 0.5 and 1.
  const float* pos = positions.size() == colors.size() ? positions.data() : nullptr;
  return SkGradientShader::CreateLinear(pts, colors.data(), pos, static_cast<int>(colors.size()),
                                        SkShader::kMirror_TileMode);
}

}  // namespace uiext
