// SkColor: 32-bit unpremultiplied ARGB, and the helpers that build and take it apart.
#ifndef SKINSHOT_PLATFORM_SKIA_SKCOLOR_H_
#define SKINSHOT_PLATFORM_SKIA_SKCOLOR_H_

#include "SkTypes.h"

typedef uint8_t SkAlpha;
typedef uint32_t SkColor;

constexpr SkAlpha SK_AlphaTRANSPARENT = 0x00;
constexpr SkAlpha SK_AlphaOPAQUE = 0xFF;

// Each channel keeps its low 8 bits and is not clamped: 256 becomes 0, not 255. Alpha sits in the
// top byte, so (0xFF, 0x12, 0x34, 0x56) gives 0xFF123456.
constexpr SkColor SkColorSetARGB(U8CPU a, U8CPU r, U8CPU g, U8CPU b) {
  return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
constexpr SkColor SkColorSetRGB(U8CPU r, U8CPU g, U8CPU b) { return SkColorSetARGB(0xFF, r, g, b); }
constexpr U8CPU SkColorGetA(SkColor c) { return (c >> 24) & 0xFF; }
constexpr U8CPU SkColorGetR(SkColor c) { return (c >> 16) & 0xFF; }
constexpr U8CPU SkColorGetG(SkColor c) { return (c >> 8) & 0xFF; }
constexpr U8CPU SkColorGetB(SkColor c) { return c & 0xFF; }
// Replaces the alpha and leaves the colour channels unscaled, as they are unpremultiplied:
// 0xFF123456 with alpha 0x80 becomes 0x80123456.
constexpr SkColor SkColorSetA(SkColor c, U8CPU a) {
  return (c & 0x00FFFFFFu) | ((a & 0xFFu) << 24);
}

// All four channels are 0, so this is black with no alpha; SkColorSetA(SK_ColorTRANSPARENT, 0xFF)
// equals SK_ColorBLACK.
constexpr SkColor SK_ColorTRANSPARENT = SkColorSetARGB(0x00, 0x00, 0x00, 0x00);
constexpr SkColor SK_ColorBLACK = SkColorSetARGB(0xFF, 0x00, 0x00, 0x00);
constexpr SkColor SK_ColorWHITE = SkColorSetARGB(0xFF, 0xFF, 0xFF, 0xFF);
constexpr SkColor SK_ColorRED = SkColorSetARGB(0xFF, 0xFF, 0x00, 0x00);
constexpr SkColor SK_ColorGREEN = SkColorSetARGB(0xFF, 0x00, 0xFF, 0x00);
constexpr SkColor SK_ColorBLUE = SkColorSetARGB(0xFF, 0x00, 0x00, 0xFF);

#endif  // SKINSHOT_PLATFORM_SKIA_SKCOLOR_H_
