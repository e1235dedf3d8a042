// Separator images of list header items, written at every scale and checked by their pixels.
#pragma once

#include <windows.h>

#include "platform/memory/tests/scoped_temp_folder_test_util.h"
#include "uiframework/control/control.h"

namespace uifw {

// A red "right.bmp" and a green "left.bmp" in `dir`, also under the names a window at 125, 150
// and 200 percent reads instead ("right@150.bmp"); `dir` becomes the resource folder. False when
// a file cannot be written.
bool WriteSeparatorImages(const ScopedTempFolder& dir);

// Paints `header` over white: the red image covers exactly `right` and the green one exactly
// `left` (window pixels).
void ExpectSeparatorImages(CControlUI* header, const RECT& right, const RECT& left);

}  // namespace uifw
