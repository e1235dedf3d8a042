// The value of one hexadecimal digit, for the colour and number readers of the markup.
#pragma once

#include <windows.h>

namespace uifw {

// 0 to 15, or -1 for any other character.
inline int HexDigitValue(TCHAR c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace uifw
