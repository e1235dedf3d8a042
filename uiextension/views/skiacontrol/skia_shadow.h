// The drop shadow of Skia-painted controls and the paint position it widens.
#pragma once

#include <windows.h>

#include <cstdint>

#include "SkCanvas.h"
#include "uiextension/views/skiacontrol/skia_control_fields.h"
#include "uiframework/control/control.h"

namespace uiext {

// "shadowblursize" scaled by pm's DPI; as stored without a paint manager.
int ScaledShadowBlurSize(const SkiaControlFields& fields, uifw::CPaintManagerUI* pm);

// base grown by the scaled blur size on every side and by the offset (unscaled) on the side it
// points to; base itself without a shadow. Computed in 64 bits and kept to the LONG range.
// `base` widened by `blur` on every side and stretched toward the offset; sums saturate.
RECT ShadowBounds(const RECT& base, int64_t blur, SIZE offset);
RECT ShadowPaintPos(const RECT& base, const SkiaControlFields& fields, uifw::CPaintManagerUI* pm);

// Draws the control's drop shadow, limited to paint: an outer blur around its shape, or, with an
// offset, the shifted shape blurred everywhere but under the control and outside paint_pos.
// state picks the style's shadow colour over "shadowbkcolor". Nothing without a blur size or a
// colour.
void PaintSkiaShadow(SkCanvas* canvas, const uifw::CControlUI& control,
                     const SkiaControlFields& fields, UINT state, const RECT& paint_pos,
                     const RECT& paint);

}  // namespace uiext
