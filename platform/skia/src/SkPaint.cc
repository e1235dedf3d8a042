// SkPaint: effect references, and text laid out glyph by glyph at hinted advances (no shaping).
#include "SkPaint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>

#include "cairo_handles.h"
#include "fonts/windows_face_metrics.h"

namespace {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

struct CodePoint {
  uint32_t value;
  // Offset just past this character in the input bytes; breakText returns it as the place to cut.
  size_t end_byte;
};

// Bytes that follow a UTF-8 lead byte, or -1 for a byte that cannot start a character.
int TrailingBytes(uint8_t lead) {
  if (lead < 0x80) return 0;
  if ((lead & 0xE0) == 0xC0) return 1;
  if ((lead & 0xF0) == 0xE0) return 2;
  if ((lead & 0xF8) == 0xF0) return 3;
  return -1;
}

// A malformed sequence reads as U+FFFD and costs one byte.
std::vector<CodePoint> DecodeUtf8(const uint8_t* s, size_t length) {
  std::vector<CodePoint> out;
  size_t i = 0;
  while (i < length) {
    int extra = TrailingBytes(s[i]);
    // Checks that the whole sequence lies inside the text; the loop below tests valid before it
    // reads, so it cannot run past the end.
    bool valid = extra >= 0 && i + extra < length;
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 trailing bytes. E2
    // 82 AC starts as 2, then becomes 0x82 and finally 0x20AC.
    uint32_t value = extra > 0 ? s[i] & (0x7F >> (extra + 1)) : s[i];
    for (int k = 1; valid && k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) valid = false;
      value = (value << 6) | (s[i + k] & 0x3F);
    }
    if (!valid) {
      // Decoding resumes at the very next byte, so a good character after a broken lead survives:
      // C3 41 yields U+FFFD ending at 1 and then A ending at 2.
      out.push_back({kReplacementCharacter, i + 1});
      i += 1;
      continue;
    }
    i += extra + 1;
    out.push_back({value, i});
  }
  return out;
}

// UTF-16 in machine order; a lone surrogate reads as U+FFFD and an odd last byte is ignored.
std::vector<CodePoint> DecodeUtf16(const uint8_t* s, size_t length) {
  std::vector<CodePoint> out;
  size_t units = length / 2;
  auto unit = [s](size_t i) {
    uint16_t u;
    // Copied rather than cast, since the text pointer may be unaligned for 16-bit reads.
    std::memcpy(&u, s + 2 * i, 2);
    return u;
  };
  size_t i = 0;
  while (i < units) {
    uint16_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 &&
        unit(i + 1) <= 0xDFFF) {
      // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. Both units
      // become one entry, so a break cannot fall between them.
      uint32_t value = 0x10000 + ((uint32_t{u} - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      i += 2;
      out.push_back({value, 2 * i});
      continue;
    }
    bool lone = u >= 0xD800 && u <= 0xDFFF;
    i += 1;
    out.push_back({lone ? kReplacementCharacter : u, 2 * i});
  }
  return out;
}

// The face at size pixels per em, measured without any device transform.
sk_cairo::ScaledFontPtr MakeScaledFont(cairo_font_face_t* face, double size) {
  cairo_matrix_t font_matrix;
  cairo_matrix_t identity;
  cairo_matrix_init_scale(&font_matrix, size, size);
  cairo_matrix_init_identity(&identity);
  sk_cairo::FontOptionsPtr options = sk_cairo::TextFontOptions(true);
  sk_cairo::ScaledFontPtr font(
      cairo_scaled_font_create(face, &font_matrix, &identity, options.get()));
  // Cairo reports failure through an object in an error state, not through null, so the status has
  // to be checked.
  if (cairo_scaled_font_status(font.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return font;
}

}  // namespace

void SkPaint::setStrokeWidth(SkScalar width) {
  // Negative and NaN widths fail the test and leave the old width in place.
  if (width >= 0) stroke_width_ = width;
}

void SkPaint::setTextSize(SkScalar size) {
  if (size >= 0) text_size_ = size;
}

SkShader* SkPaint::setShader(SkShader* shader) {
  // The paint takes a reference of its own and releases the one it held before; the caller keeps
  // its reference and must still drop it. The setters below work the same way.
  shader_ = sk_ref_sp(shader);
  return shader;
}

SkPathEffect* SkPaint::setPathEffect(SkPathEffect* effect) {
  path_effect_ = sk_ref_sp(effect);
  return effect;
}

SkMaskFilter* SkPaint::setMaskFilter(SkMaskFilter* filter) {
  mask_filter_ = sk_ref_sp(filter);
  return filter;
}

SkImageFilter* SkPaint::setImageFilter(SkImageFilter* filter) {
  image_filter_ = sk_ref_sp(filter);
  return filter;
}

SkTypeface* SkPaint::setTypeface(SkTypeface* typeface) {
  typeface_ = sk_ref_sp(typeface);
  return typeface;
}

SkTypeface* SkPaint::typefaceOrDefault() const {
  // Still null when no default face could be loaded, so callers check the result.
  return typeface_ ? typeface_.get() : SkTypeface::Default();
}

// Turns text into one glyph per code point, placed left to right from x = 0 with each glyph's own
// advance. measureText and breakText both build on it, so they agree on widths. Anything that
// cannot be laid out gives an empty run of width 0.
SkPaint::GlyphRun SkPaint::layoutText(const void* text, size_t length) const {
  GlyphRun run;
  SkTypeface* typeface = typefaceOrDefault();
  if (!text || length == 0 || !typeface || !(text_size_ > 0) || !std::isfinite(text_size_)) {
    return run;
  }
  const auto* bytes = static_cast<const uint8_t*>(text);
  std::vector<CodePoint> chars = text_encoding_ == kUTF16_TextEncoding ? DecodeUtf16(bytes, length)
                                                                       : DecodeUtf8(bytes, length);
  sk_cairo::ScaledFontPtr font = MakeScaledFont(typeface->face_.get(), text_size_);
  if (!font || chars.empty()) return run;
  FT_Face face = cairo_ft_scaled_font_lock_face(font.get());
  if (!face) return run;
  run.glyphs.reserve(chars.size());
  for (const CodePoint& c : chars) {
    // A character the face lacks gets index 0, the face's missing glyph, and still takes up its
    // advance.
    run.glyphs.push_back({FT_Get_Char_Index(face, c.value), 0, 0, c.end_byte});
  }
  // The lock is dropped before the extents calls below, since Cairo may need to lock the face
  // itself there.
  cairo_ft_scaled_font_unlock_face(font.get());
  for (Glyph& g : run.glyphs) {
    cairo_glyph_t glyph = {g.index, 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(font.get(), &glyph, 1, &extents);
    // The glyph starts where the earlier advances end: advances of 6, 7 and 5 give x of 0, 6 and
    // 13 and a width of 18.
    g.x = run.width;
    g.advance = static_cast<SkScalar>(extents.x_advance);
    run.width += g.advance;
  }
  return run;
}

// Returns the sum of advances, while bounds receives the box of the ink, relative to the text
// origin on the baseline. The two can differ, as ink may overhang its advance or be missing.
SkScalar SkPaint::measureText(const void* text, size_t length, SkRect* bounds) const {
  GlyphRun run = layoutText(text, length);
  if (bounds) {
    bounds->setEmpty();
    // Ink is measured on the drawn face, which may be emboldened, but at the positions layoutText
    // took from the plain face, so bolder glyphs do not push the later ones along.
    sk_cairo::ScaledFontPtr font =
        run.glyphs.empty() ? nullptr
                           : MakeScaledFont(typefaceOrDefault()->drawn_face_.get(), text_size_);
    if (font) {
      std::vector<cairo_glyph_t> glyphs;
      for (const Glyph& g : run.glyphs) glyphs.push_back({g.index, g.x, 0});
      cairo_text_extents_t ink;
      cairo_scaled_font_glyph_extents(font.get(), glyphs.data(), static_cast<int>(glyphs.size()),
                                      &ink);
      // Text without ink, such as spaces, keeps the empty bounds set above although its width is
      // positive.
      if (ink.width > 0 && ink.height > 0) {
        *bounds = SkRect::MakeXYWH(
            static_cast<SkScalar>(ink.x_bearing), static_cast<SkScalar>(ink.y_bearing),
            static_cast<SkScalar>(ink.width), static_cast<SkScalar>(ink.height));
      }
    }
  }
  return run.width;
}

size_t SkPaint::breakText(const void* text, size_t length, SkScalar maxWidth,
                          SkScalar* measuredWidth, TextBufferDirection) const {
  SkScalar width = 0;
  size_t bytes = 0;
  if (maxWidth > 0) {
    for (const Glyph& g : layoutText(text, length).glyphs) {
      // An exact fit is accepted. With advances of 6, 6 and 6 and a maxWidth of 13, two glyphs
      // fit, the width is 12 and the result is the end byte of the second.
      if (width + g.advance > maxWidth) break;
      width += g.advance;
      bytes = g.end_byte;
    }
  }
  if (measuredWidth) *measuredWidth = width;
  return bytes;
}

SkScalar SkPaint::getFontMetrics(FontMetrics* metrics, SkScalar scale) const {
  SkTypeface* typeface = typefaceOrDefault();
  // A scale of 0 means unscaled.
  double size = text_size_ * (scale != 0 ? scale : 1);
  FontMetrics m = {0, 0, 0, 0, 0};
  if (typeface && typeface->windows_metrics_) {
    // As GDI reports a Windows face: ascent and descent each in whole pixels, no leading.
    const platform_fonts::WindowsFaceMetrics& windows = *typeface->windows_metrics_;
    const double per_unit = size / windows.units_per_em;
    // Y points down, so distances above the baseline are negative. At size 16 with 2048 units per
    // em, a win_ascent of 1854 is 14.48 pixels and gives -14.
    m.fTop = m.fAscent = static_cast<SkScalar>(-std::round(windows.win_ascent * per_unit));
    m.fBottom = m.fDescent = static_cast<SkScalar>(std::round(windows.win_descent * per_unit));
  } else if (typeface) {
    const SkTypeface::FaceMetrics& fm = typeface->metrics_;
    double per_unit = size / fm.units_per_em;
    // The face's values have y pointing up, with the descender normally below zero, so all four
    // are negated. They stay fractional here, unlike in the branch above.
    m.fTop = static_cast<SkScalar>(-fm.y_max * per_unit);
    m.fAscent = static_cast<SkScalar>(-fm.ascender * per_unit);
    m.fDescent = static_cast<SkScalar>(-fm.descender * per_unit);
    m.fBottom = static_cast<SkScalar>(-fm.y_min * per_unit);
    m.fLeading = static_cast<SkScalar>(fm.line_gap * per_unit);
  }
  if (metrics) *metrics = m;
  // The line spacing: an ascent of -16, a descent of 4 and a leading of 2 give 22. Without a
  // typeface it is 0.
  return m.fDescent - m.fAscent + m.fLeading;
}
