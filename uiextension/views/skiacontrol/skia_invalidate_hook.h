// InvalidateWithLayers: the process-wide control invalidation once the canvas manager exists.
#pragma once

#include "uiframework/control/control.h"

namespace uiext {

// The framework's invalidation (visibility test, the paint rectangle clipped by every ancestor,
// the window update) that also marks every layered control on the way for repaint.
void InvalidateWithLayers(uifw::CControlUI* control);

}  // namespace uiext
