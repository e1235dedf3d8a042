// Readers of markup attribute values: booleans, decimals and lists of numbers. Values come from
// untrusted markup: reading never goes past the end of a value and out-of-range numbers saturate.
#pragma once

#include <windows.h>

namespace uifw {

// True only for "true", without regard to case.
bool ParseBoolValue(LPCTSTR value);
// The leading decimal integer, as the C library reads it; 0 when there are no digits.
int ParseIntValue(LPCTSTR value);
// Reads `count` numbers, each followed by exactly one separator character of any kind; a missing
// number reads as 0.
void ParseIntList(LPCTSTR value, int* out, int count);
// The same for decimal fractions; a value that is not a finite number reads as 0.
void ParseDoubleList(LPCTSTR value, double* out, int count);
// l,t,r,b and cx,cy.
RECT ParseRectValue(LPCTSTR value);
SIZE ParseSizeValue(LPCTSTR value);

}  // namespace uifw
