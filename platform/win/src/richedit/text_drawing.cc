// Drawing the services' text with GDI.
#include "richedit/text_drawing.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <memory>
#include <type_traits>

namespace win_richedit {
namespace {

// Turns a host's character format into a GDI font description, and draws or measures text with it
// in one DrawTextW call. FontOfCharFormat only fills a LOGFONTW; DrawTextInFormat creates the
// font, selects it and deletes it again within the call. Scoped owners hold the GDI objects and
// the device context's state, so early returns release them too.
constexpr long long kTwipsPerInch = 1440;

template <typename Handle>
struct GdiObjectDeleter {
  void operator()(Handle object) const { DeleteObject(object); }
};
template <typename Handle>
using ScopedGdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter<Handle>>;

// Restores the device context's selections, colours and modes when it leaves scope.
class SavedDc {
 public:
  explicit SavedDc(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  ~SavedDc() {
    if (saved_ != 0) RestoreDC(dc_, saved_);
  }
  SavedDc(const SavedDc&) = delete;
  SavedDc& operator=(const SavedDc&) = delete;

 private:
  HDC dc_;
  int saved_;
};

}  // namespace

LOGFONTW FontOfCharFormat(const CHARFORMATW& format, int dpi_y) {
  LOGFONTW font = {};
  // Twips to pixels in 64 bits: the height comes from markup and may be anything.
  const long long pixels = static_cast<long long>(format.yHeight) * dpi_y / kTwipsPerInch;
  // A negative height asks GDI for the character height rather than the cell height: 240 twips at
  // 96 dpi give 16 pixels, so -16.
  font.lfHeight = static_cast<LONG>(-std::clamp<long long>(pixels, 0, INT_MAX));
  LONG weight = (format.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
  // Only a structure as large as CHARFORMAT2W holds wWeight, so cbSize is checked before the
  // downcast.
  if (format.cbSize >= sizeof(CHARFORMAT2W) && (format.dwMask & CFM_WEIGHT)) {
    const auto& format2 = static_cast<const CHARFORMAT2W&>(format);
    if (format2.wWeight != 0) weight = format2.wWeight;
  }
  font.lfWeight = weight;
  font.lfItalic = (format.dwEffects & CFE_ITALIC) ? TRUE : FALSE;
  font.lfUnderline = (format.dwEffects & CFE_UNDERLINE) ? TRUE : FALSE;
  font.lfStrikeOut = (format.dwEffects & CFE_STRIKEOUT) ? TRUE : FALSE;
  font.lfCharSet = format.bCharSet;
  font.lfPitchAndFamily = format.bPitchAndFamily;
  // The last place is left unwritten, so the zeroed structure supplies the terminator for a long
  // name.
  std::wcsncpy(font.lfFaceName, format.szFaceName, LF_FACESIZE - 1);
  return font;
}

void FillBackground(HDC dc, const RECT& rect, COLORREF color) {
  const ScopedGdiObject<HBRUSH> brush(CreateSolidBrush(color));
  if (brush) FillRect(dc, &rect, brush.get());
}

int DrawTextInFormat(HDC dc, std::wstring_view text, const TextDrawFormat& format, RECT* rect) {
  if (text.size() > INT_MAX) return 0;
  const ScopedGdiObject<HFONT> font(CreateFontIndirectW(&format.font));
  if (!font) return 0;
  // Declared after the font and so destroyed first: the font is out of the context before it is
  // deleted.
  const SavedDc saved(dc);
  SelectObject(dc, font.get());
  SetTextColor(dc, format.color);
  SetBkMode(dc, TRANSPARENT);
  return DrawTextW(dc, text.data(), static_cast<int>(text.size()), rect, format.flags);
}

}  // namespace win_richedit
