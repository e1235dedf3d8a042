// The cached layer of a Skia-painted control: its whole painting kept in a bitmap of its size
// and drawn from there until it is marked stale.
#pragma once

#include <windows.h>

#include "uiextension/views/skiacontrol/skia_control_fields.h"
#include "uiframework/control/control.h"

namespace uiext {

// Draws the part paint (inside the control's position) of the control's layer on its window's
// canvas, inside the control's paint clip and faded by its opacity. The layer is made anew when
// missing or no longer the position's size, and rendered again under paint (through DoPaint,
// children included, up to stopControl) when stale. Nothing is drawn without a canvas or when
// no bitmap of that size can be made.
void PaintCachedLayer(uifw::CControlUI& control, SkiaControlFields& fields, RECT paint,
                      uifw::CControlUI* stopControl);

}  // namespace uiext
