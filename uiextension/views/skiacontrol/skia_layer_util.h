// Layer registration of Skia-painted controls and the conversions back to markup units.
#pragma once

#include <windows.h>

#include <memory>

#include "uiextension/views/skiacontrol/dib_bitmap.h"
#include "uiframework/control/control.h"

namespace uiext {

// The registration behind the "layer" key: on registers the control with the canvas manager
// under its current paint manager; off unregisters it and frees its cached layer bitmap.
void SetControlLayer(uifw::CControlUI* control, bool layer,
                     std::unique_ptr<DibBitmap>* layer_bitmap);

// A window pixel value converted back to markup units (value x 100 / the window's scale
// percent); unchanged when the window is not DPI-aware. pm must not be null.
int DpiScale(uifw::CPaintManagerUI* pm, int value);

// Both members of the point converted as DpiScale, in place; returns the new y.
int DpiScalePoint(uifw::CPaintManagerUI* pm, POINT* point);

}  // namespace uiext
