// FontFamily and Font: a GDI font seen by GDI+, as a family, a style and an em size in pixels.
#pragma once

#include <memory>

#include "gdiplus/base.h"
#include "gdiplus/types.h"

namespace Gdiplus {

struct GpFont;

class FontFamily : public GdiplusBase {
 public:
  // An empty family, filled by Font::GetFamily.
  FontFamily();
  ~FontFamily();
  FontFamily(const FontFamily&) = delete;
  FontFamily& operator=(const FontFamily&) = delete;

  Status GetLastStatus() const;

 private:
  friend class Font;
  friend class GraphicsPath;

  // The GDI font whose face this family names; null for an empty family.
  std::shared_ptr<const GpFont> native_;
  mutable Status last_status_ = Ok;
};

class Font : public GdiplusBase {
 public:
  // The font `hfont` (or, when it is null, the font selected into `hdc`), sized in pixels.
  Font(HDC hdc, HFONT hfont);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  Status GetFamily(FontFamily* family) const;
  // FontStyle bits: bold, italic, underline, strike-out.
  INT GetStyle() const;
  // The em height in pixels.
  REAL GetSize() const;
  Status GetLastStatus() const;

 private:
  friend class Graphics;

  Status SetStatus(Status status) const;

  std::shared_ptr<const GpFont> native_;
  mutable Status last_status_ = Ok;
};

}  // namespace Gdiplus
