// Small colour, angle and paint-manager helpers shared by the Skia painters.
#pragma once

#include <windows.h>

#include "SkColor.h"
#include "uiframework/core/paint_manager.h"

namespace uiext {

// An opacity from markup brought into 0..1; NaN gives 0.
float ClampOpacity(float opacity);

// The alpha byte times factor (an opacity, 0..1), rounded half away from zero, kept to its low
// 8 bits; the colour bytes stay.
DWORD ScaleColorAlpha(DWORD color, float factor);

// alpha in the top byte over the colour's low 24 bits.
DWORD SetColorAlpha(DWORD color, int alpha);

// 3.1415925 x degrees / 180, all in float.
float DegreesToRadians(float degrees);

// Writes the window's layered flag alone: no relayout, no window update.
void SetPaintManagerLayered(uifw::CPaintManagerUI* pm, bool layered);

}  // namespace uiext
