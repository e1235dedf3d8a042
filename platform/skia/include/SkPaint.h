// SkPaint: how a draw looks (colour, style, effects) and how its text is set and measured.
#ifndef SKINSHOT_PLATFORM_SKIA_SKPAINT_H_
#define SKINSHOT_PLATFORM_SKIA_SKPAINT_H_

#include <vector>

#include "SkColor.h"
#include "SkFilterQuality.h"
#include "SkImageFilter.h"
#include "SkMaskFilter.h"
#include "SkPathEffect.h"
#include "SkRect.h"
#include "SkRefCnt.h"
#include "SkShader.h"
#include "SkTypeface.h"

class SkPaint {
 public:
  enum Style {
    kFill_Style,
    kStroke_Style,
    kStrokeAndFill_Style,
  };
  // Where a drawn text run sits relative to its x.
  enum Align {
    kLeft_Align,
    kCenter_Align,
    kRight_Align,
  };
  enum TextEncoding {
    kUTF8_TextEncoding,
    kUTF16_TextEncoding,
  };
  // The end of the text that breakText measures from.
  enum TextBufferDirection {
    kForward_TextBufferDirection,
  };
  // Distances from the baseline, negative above it.
  struct FontMetrics {
    SkScalar fTop;      // highest extent of any glyph of the face
    SkScalar fAscent;   // recommended distance above the baseline
    SkScalar fDescent;  // recommended distance below the baseline
    SkScalar fBottom;   // lowest extent of any glyph of the face
    SkScalar fLeading;  // recommended gap between lines
  };

  SkPaint() = default;

  bool isAntiAlias() const { return anti_alias_; }
  void setAntiAlias(bool aa) { anti_alias_ = aa; }
  Style getStyle() const { return style_; }
  void setStyle(Style style) { style_ = style; }
  // 0 strokes a hairline one device pixel wide; negative widths are ignored.
  SkScalar getStrokeWidth() const { return stroke_width_; }
  void setStrokeWidth(SkScalar width);
  SkColor getColor() const { return color_; }
  void setColor(SkColor color) { color_ = color; }
  U8CPU getAlpha() const { return SkColorGetA(color_); }
  // Only the low 8 bits count.
  void setAlpha(U8CPU a) { color_ = SkColorSetA(color_, a & 0xFF); }
  SkFilterQuality getFilterQuality() const { return filter_quality_; }
  void setFilterQuality(SkFilterQuality quality) { filter_quality_ = quality; }

  // The setters of effects take a reference of their own and return their argument.
  SkShader* getShader() const { return shader_.get(); }
  SkShader* setShader(SkShader* shader);
  SkPathEffect* getPathEffect() const { return path_effect_.get(); }
  SkPathEffect* setPathEffect(SkPathEffect* effect);
  SkMaskFilter* getMaskFilter() const { return mask_filter_.get(); }
  SkMaskFilter* setMaskFilter(SkMaskFilter* filter);
  SkImageFilter* getImageFilter() const { return image_filter_.get(); }
  SkImageFilter* setImageFilter(SkImageFilter* filter);
  SkTypeface* getTypeface() const { return typeface_.get(); }
  SkTypeface* setTypeface(SkTypeface* typeface);

  TextEncoding getTextEncoding() const { return text_encoding_; }
  void setTextEncoding(TextEncoding encoding) { text_encoding_ = encoding; }
  SkScalar getTextSize() const { return text_size_; }
  // Pixels per em; negative sizes are ignored.
  void setTextSize(SkScalar size);
  Align getTextAlign() const { return text_align_; }
  void setTextAlign(Align align) { text_align_ = align; }
  bool isUnderlineText() const { return underline_; }
  void setUnderlineText(bool underline) { underline_ = underline; }
  // Accepted; text renders grayscale, as sub-pixel text cannot show on a transparent target.
  bool isLCDRenderText() const { return lcd_text_; }
  void setLCDRenderText(bool lcd) { lcd_text_ = lcd; }
  // Accepted; glyphs keep their hinted advances.
  bool isDevKernText() const { return dev_kern_text_; }
  void setDevKernText(bool kern) { dev_kern_text_ = kern; }

  // The advance width of the text (length in bytes, in the paint's encoding); bounds, when
  // given, receives the ink box relative to the start of the baseline.
  SkScalar measureText(const void* text, size_t length, SkRect* bounds = nullptr) const;
  // How many bytes of whole characters fit in maxWidth (surrogate pairs are never split);
  // measuredWidth, when given, receives their width.
  size_t breakText(const void* text, size_t length, SkScalar maxWidth,
                   SkScalar* measuredWidth = nullptr,
                   TextBufferDirection direction = kForward_TextBufferDirection) const;
  // Fills metrics (when given) and returns the line spacing; scale 0 means 1.
  SkScalar getFontMetrics(FontMetrics* metrics, SkScalar scale = 0) const;

 private:
  friend class SkCanvas;
  struct Glyph {
    unsigned long index;
    SkScalar x;        // from the start of the run
    SkScalar advance;  // hinted, a whole number of pixels
    size_t end_byte;   // first byte after the character
  };
  struct GlyphRun {
    std::vector<Glyph> glyphs;
    SkScalar width = 0;
  };

  SkTypeface* typefaceOrDefault() const;
  // Glyphs and hinted advances of the text, without shaping.
  GlyphRun layoutText(const void* text, size_t length) const;

  sk_sp<SkShader> shader_;
  sk_sp<SkPathEffect> path_effect_;
  sk_sp<SkMaskFilter> mask_filter_;
  sk_sp<SkImageFilter> image_filter_;
  sk_sp<SkTypeface> typeface_;
  SkColor color_ = SK_ColorBLACK;
  SkScalar stroke_width_ = 0;
  SkScalar text_size_ = 12;
  Style style_ = kFill_Style;
  Align text_align_ = kLeft_Align;
  TextEncoding text_encoding_ = kUTF8_TextEncoding;
  SkFilterQuality filter_quality_ = kNone_SkFilterQuality;
  bool anti_alias_ = false;
  bool underline_ = false;
  bool lcd_text_ = false;
  bool dev_kern_text_ = false;
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKPAINT_H_
