// Font and FontFamily: GDI fonts taken over by GDI+.
#include "gdiplus/font.h"

#include "gdi/device_context.h"
#include "gdi/gdi_object.h"
#include "gp_font.h"
#include "last_status.h"

namespace Gdiplus {

// A GDI font, found by its handle or made from a device context's LOGFONT, becomes a shared GpFont
// that the getters read. If no font is found, native_ stays null, and GetFamily, GetStyle and
// GetSize then record InvalidParameter.
FontFamily::FontFamily() = default;
FontFamily::~FontFamily() = default;

Status FontFamily::GetLastStatus() const { return TakeLastStatus(&last_status_); }

Font::Font(HDC hdc, HFONT hfont) {
  std::shared_ptr<const win_gdi::Font> gdi_font;
  if (hfont) {
    // A non-null handle that yields no font fails below; the device context is not tried in its
    // place.
    gdi_font = win_gdi::ObjectTable::Get().Find<win_gdi::Font>(hfont);
  } else if (win_gdi::DeviceContext* dc = win_gdi::DeviceContext::FromHandle(hdc)) {
    gdi_font = std::make_shared<win_gdi::Font>(dc->font().logfont());
  }
  if (!gdi_font) {
    last_status_ = InvalidParameter;
    return;
  }
  auto native = std::make_shared<GpFont>();
  const LOGFONTW& logfont = gdi_font->logfont();
  native->em_pixels = static_cast<REAL>(gdi_font->em_pixels());
  native->style = (gdi_font->bold() ? FontStyleBold : 0) |
                  (gdi_font->italic() ? FontStyleItalic : 0) |
                  (logfont.lfUnderline ? FontStyleUnderline : 0) |
                  (logfont.lfStrikeOut ? FontStyleStrikeout : 0);
  // Moved only after the last read through gdi_font, which is null from here on.
  native->gdi_font = std::move(gdi_font);
  native_ = std::move(native);
}

Font::~Font() = default;

Status Font::SetStatus(Status status) const {
  // Ok leaves an earlier failure recorded, so a later success does not hide it.
  if (status != Ok) last_status_ = status;
  return status;
}

Status Font::GetFamily(FontFamily* family) const {
  if (!native_ || !family) return SetStatus(InvalidParameter);
  // The family shares ownership of the data, so it stays valid after this Font is destroyed.
  family->native_ = native_;
  return Ok;
}

INT Font::GetStyle() const {
  if (!native_) return SetStatus(InvalidParameter), FontStyleRegular;
  return native_->style;
}

REAL Font::GetSize() const {
  if (!native_) return SetStatus(InvalidParameter), 0.0f;
  return native_->em_pixels;
}

Status Font::GetLastStatus() const { return TakeLastStatus(&last_status_); }

}  // namespace Gdiplus
