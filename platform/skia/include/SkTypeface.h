// SkTypeface: a font face found by family name and style, always with a fallback face.
#ifndef SKINSHOT_PLATFORM_SKIA_SKTYPEFACE_H_
#define SKINSHOT_PLATFORM_SKIA_SKTYPEFACE_H_

#include <memory>

#include "SkRefCnt.h"

struct _cairo_font_face;
namespace platform_fonts {
struct WindowsFaceMetrics;
}

class SkTypeface : public SkRefCnt {
 public:
  enum Style {
    kNormal = 0,
    kBold = 0x01,
    kItalic = 0x02,
    kBoldItalic = 0x03,
  };

  // The installed face that best matches the family (UTF-8; null or unknown gives a fallback
  // face, as GDI gives one); bold and italic are synthesised when the face has no such style.
  // A Windows face drawn with a substitute keeps the Windows face's line metrics.
  // Returns a new typeface owned by the caller, or null only when no font is installed at all.
  static SkTypeface* CreateFromName(const char familyName[], Style style);

  ~SkTypeface() override;

  Style style() const { return style_; }
  bool isBold() const { return (style_ & kBold) != 0; }
  bool isItalic() const { return (style_ & kItalic) != 0; }

  // Design-unit measures of the face, for metrics and underlines.
  struct FaceMetrics {
    double units_per_em;
    double ascender;
    double descender;
    double line_gap;
    double y_max;
    double y_min;
    double underline_position;
    double underline_thickness;
  };

 private:
  friend class SkPaint;
  friend class SkCanvas;
  struct FontFaceDeleter {
    void operator()(_cairo_font_face* face) const;
  };

  SkTypeface(Style style, _cairo_font_face* face, _cairo_font_face* drawn_face,
             const FaceMetrics& metrics, const platform_fonts::WindowsFaceMetrics* windows_metrics);
  // The face of paints without a typeface; lives as long as the process.
  static SkTypeface* Default();

  Style style_;
  // Glyphs are measured with face_ and drawn with drawn_face_: the same face, or, for a bold
  // file whose outlines are regular weight, that file emboldened on its own advances.
  std::unique_ptr<_cairo_font_face, FontFaceDeleter> face_;
  std::unique_ptr<_cairo_font_face, FontFaceDeleter> drawn_face_;
  FaceMetrics metrics_;
  // The Windows face whose ascent and descent the lines take, or null for the face's own.
  const platform_fonts::WindowsFaceMetrics* windows_metrics_;
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKTYPEFACE_H_
