// The background blur of Skia-painted controls: what lies under a control, redrawn blurred.
#pragma once

#include <windows.h>

#include <memory>

#include "SkCanvas.h"
#include "SkPoint.h"
#include "uiextension/views/skiacontrol/dib_bitmap.h"
#include "uiextension/views/skiacontrol/skia_control_fields.h"
#include "uiframework/control/control.h"

namespace uiext {

// "bkblur" (x, y) scaled by pm's DPI: the blur sigmas; as stored without a paint manager.
SkVector ScaledBkBlur(const SkiaControlFields& fields, uifw::CPaintManagerUI* pm);

// The blur core of the Skia controls and the round button: copies what hdc holds under paint
// (within pos) into *snapshot, made or remade at pos's size, and draws it back on canvas through
// a blur of sigmas `blur`, redrawing only paint; the blur reads up to three sigmas around it,
// never outside pos. Right-to-left windows (hdc's layout) get mirrored rectangles within
// window. Nothing when paint misses pos or no snapshot can be made.
void DrawBackgroundBlur(SkCanvas* canvas, HDC hdc, HWND window, const RECT& pos, const RECT& paint,
                        SkVector blur, std::unique_ptr<DibBitmap>* snapshot);

// Copies what hdc holds under the control's paint rectangle into the control's snapshot bitmap
// (made, or remade, at the size of its position) and draws the snapshot back blurred by "bkblur",
// inside the control's paint clip. The blur reads up to three sigmas around the paint rectangle,
// never outside the control. Nothing without "bkblur", without a canvas, when paint misses the
// position, or when no snapshot can be made.
void PaintSkiaBkBlur(SkCanvas* canvas, const uifw::CControlUI& control, SkiaControlFields& fields,
                     HDC hdc, const RECT& paint);

}  // namespace uiext
