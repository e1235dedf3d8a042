// The Skia border of Skia-painted controls: round, circular, dashed and gradient strokes.
#pragma once

#include <windows.h>

#include "SkCanvas.h"
#include "SkRect.h"
#include "uiextension/views/skiacontrol/skia_control_fields.h"
#include "uiframework/control/control.h"

namespace uiext {

// Moves the left and right edges out by dx and the top and bottom edges out by dy.
SkRect InflateSkRect(const SkRect& rect, float dx, float dy);

// True when the border is the Skia painter's: the control has round corners or a border
// gradient of at least two colours; otherwise the framework draws it.
bool HasSkiaBorder(const SkiaControlFields& fields);

// Strokes the border inside the control's position: the colour (or gradient list) of the
// control's state, the DPI-scaled border width, the dash of its border style, a circle when a
// square control's corner radius reaches half its side, else its rounded rectangle.
void PaintSkiaBorder(SkCanvas* canvas, const uifw::CControlUI& control,
                     const SkiaControlFields& fields, UINT state);

}  // namespace uiext
