// ToColorRef: an ARGB colour as GDI takes it.
#pragma once

#include <windows.h>

namespace uifw {

// Alpha dropped, red, green and blue kept in their places.
inline COLORREF ToColorRef(DWORD argb) {
  return RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
}

}  // namespace uifw
