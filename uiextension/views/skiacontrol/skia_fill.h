// The Skia background and fore-colour fills of Skia-painted controls: flat or linear gradient.
#pragma once

#include <windows.h>

#include <vector>

#include "SkCanvas.h"
#include "SkColor.h"
#include "uiextension/views/skiacontrol/skia_control_fields.h"
#include "uiframework/control/control.h"

namespace uiext {

// The background colour of a button-like control in its state: the first of disabled (4),
// pushed (0x10) and hot (8) in the state chooses, and its colour replaces bk when it is set.
DWORD ChooseStateBkColor(DWORD bk, UINT state, DWORD disabled, DWORD pushed, DWORD hot);

// Appends the background colours: first, then the second and third colours (the base's when
// state is 0, else the style's for the state), each when set; the style's gradient list for the
// state when none of them is.
void CollectBkColors(const ExtensionStyle& style, UINT state, DWORD first, DWORD bk2, DWORD bk3,
                     std::vector<SkColor>& colors);

// Fills the control's paint rectangle (limited to its position when it has a shadow) with the
// colours: one colour flat, more as a gradient over the whole position in the direction of the
// control's "gradient" text, at the control's opacity. Nothing for no colours.
void FillControlColors(SkCanvas* canvas, const uifw::CControlUI& control,
                       const SkiaControlFields& fields, const RECT& paint,
                       const std::vector<SkColor>& colors);

// The fore colour flat, else the fore gradient colours, as FillControlColors draws them.
void PaintSkiaForeColor(SkCanvas* canvas, const uifw::CControlUI& control,
                        const SkiaControlFields& fields, const RECT& paint);

}  // namespace uiext
