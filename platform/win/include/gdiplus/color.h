// Color: a 32-bit alpha, red, green, blue value (not premultiplied).
#pragma once

#include "gdiplus/types.h"

namespace Gdiplus {

// Packs four channels into one word, alpha in the top byte and blue in the lowest, and unpacks
// them by shifting and narrowing to a byte.
class Color {
 public:
  Color() : Argb(MakeARGB(255, 0, 0, 0)) {}
  Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}
  Color(ARGB argb) : Argb(argb) {}

  BYTE GetA() const { return static_cast<BYTE>(Argb >> 24); }
  BYTE GetR() const { return static_cast<BYTE>(Argb >> 16); }
  BYTE GetG() const { return static_cast<BYTE>(Argb >> 8); }
  BYTE GetB() const { return static_cast<BYTE>(Argb); }
  ARGB GetValue() const { return Argb; }

  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    // Each byte is widened before its shift, since a promoted int could not hold 255 << 24.
    return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) |
           (static_cast<ARGB>(g) << 8) | static_cast<ARGB>(b);
  }

 protected:
  ARGB Argb;
};

}  // namespace Gdiplus
