// The background blur of Skia-painted controls: what lies under a control, redrawn blurred.
#pragma once

#include <windows.h>

#include "SkCanvas.h"
#include "SkPoint.h"
#include "uiextension/views/skiacontrol/skia_control_fields.h"
#include "uiframework/control/control.h"

namespace uiext {

// "bkblur" (x, y) scaled by pm's DPI: the blur sigmas; as stored without a paint manager.
SkVector ScaledBkBlur(const SkiaControlFields& fields, uifw::CPaintManagerUI* pm);

// Copies what hdc holds under the control's paint rectangle into the control's snapshot bitmap
// (made, or remade, at the size of its position) and draws the snapshot back blurred by "bkblur",
// inside the control's paint clip. The blur reads up to three sigmas around the paint rectangle,
// never outside the control. Nothing without "bkblur", without a canvas, when paint misses the
// position, or when no snapshot can be made.
void PaintSkiaBkBlur(SkCanvas* canvas, const uifw::CControlUI& control, SkiaControlFields& fields,
                     HDC hdc, const RECT& paint);

}  // namespace uiext
