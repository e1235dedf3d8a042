// Reading lists of decimal integers ("1200,800", "0,0,16,16") out of attribute values.
#pragma once

#include <windows.h>

namespace uifw {

// Reads `count` numbers, each followed by one separator character of any kind. A missing number
// reads as 0 and reading never passes the end of the text; values saturate to the int range.
void ReadIntList(LPCTSTR text, int* values, int count);

// The same for a RECT (left, top, right, bottom) and a SIZE (cx, cy).
RECT ReadRect(LPCTSTR text);
SIZE ReadSize(LPCTSTR text);

}  // namespace uifw
