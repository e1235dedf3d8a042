// Drawing the services' text with GDI: a font from the host's character format, and one
// DrawTextW call in the client rectangle.
#pragma once

#include <richedit.h>

#include <string_view>

namespace win_richedit {

struct TextDrawFormat {
  LOGFONTW font;
  COLORREF color;
  UINT flags;  // DT_* flags
};

// The font a character format names, for a device of `dpi_y` pixels per inch.
LOGFONTW FontOfCharFormat(const CHARFORMATW& format, int dpi_y);

// Fills `rect` with a solid colour.
void FillBackground(HDC dc, const RECT& rect, COLORREF color);

// DrawTextW with the format's font and colour, on a transparent background; the device
// context is left as it was. Measures into `rect` when the flags hold DT_CALCRECT.
int DrawTextInFormat(HDC dc, std::wstring_view text, const TextDrawFormat& format, RECT* rect);

}  // namespace win_richedit
