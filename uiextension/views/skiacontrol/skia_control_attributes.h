// Readers of the Skia control attribute values: colour and float lists, and DPI scaling of
// float lengths.
#pragma once

#include <windows.h>

#include <vector>

#include "SkColor.h"
#include "uiframework/core/paint_manager.h"

namespace uiext {

// The text split at every ",", pieces trimmed of white space, empty pieces skipped, each other
// piece a framework colour. An empty text gives an empty list.
std::vector<SkColor> ParseColorList(LPCTSTR text);
// The same list, for the border gradient keys.
std::vector<SkColor> ParseSkColorList(LPCTSTR text);
// Split the same way, each piece a decimal float (no number, or one that is not finite, is 0).
std::vector<float> ParseFloatList(LPCTSTR text);

// value x the window's scale percent / 100, in float; unchanged at 100. pm must not be null.
float DpiScaleFloat(uifw::CPaintManagerUI* pm, float value);

}  // namespace uiext
