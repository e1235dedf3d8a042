// CreateLinearGradientShader: the gradient shader of the Skia borders and views.
#pragma once

#include <vector>

#include "SkColor.h"
#include "SkRect.h"
#include "SkShader.h"
#include "uiframework/utils/ui_string.h"

namespace uiext {

// A new linear gradient shader (mirrored beyond its ends) owned by the caller, or null when the
// direction yields no line ("deg" with nothing before it) or there are no colours. Angles and
// "hor" as the fills read them; "leftbottom" and "rightbottom" run top to bottom here. The
// positions are used only when there is one per colour; otherwise the colours are spaced evenly.
SkShader* CreateLinearGradientShader(const SkRect& rect, const uifw::CUIString& direction,
                                     const std::vector<SkColor>& colors,
                                     const std::vector<float>& positions);

}  // namespace uiext
