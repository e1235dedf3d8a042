// Automation strings: a BSTR points at its characters; the byte length sits just before them
// and a terminator follows, so a BSTR reads as a plain wide string too.
#pragma once

#include "win/com.h"

typedef OLECHAR* BSTR;

// Null when out of memory. `text` may be null: the string is then zero-filled.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
BSTR SysAllocString(const OLECHAR* text);
// Null is allowed.
void SysFreeString(BSTR text);
// Characters, terminator not counted; 0 for null.
UINT SysStringLen(BSTR text);
