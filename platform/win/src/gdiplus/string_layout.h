// StringLayout: a string laid out in a layout rectangle the way GDI+ lays it out for a
// StringFormat (wrapping, ellipsis trimming, alignment, line alignment, clipping).
#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

#include "gdi/cairo_handles.h"
#include "gdiplus/color.h"
#include "gdiplus/string_format.h"
#include "gp_font.h"

namespace Gdiplus {

class StringLayout {
 public:
  // What of the text is laid out: all of it, as measuring needs, or only what can show, for
  // drawing: the lines down to the rectangle's bottom (the clip's, when the height is unbounded)
  // and of a line no more than the largest window's width past what can show.
  enum class Extent { kWhole, kShown };

  // `cr`, when given, is the context the text will be drawn through, with the world transform
  // set, so that measuring and drawing agree.
  StringLayout(const GpFont& font, REAL em_pixels, INT style, TextRenderingHint hint,
               std::wstring_view text, const RectF& layout_rect, const StringFormat* format,
               cairo_t* cr, Extent extent);

  // The box of the lines shown, in world coordinates.
  const RectF& bounds() const { return bounds_; }
  int lines_filled() const { return lines_filled_; }
  int codepoints_fitted() const { return codepoints_fitted_; }

  // Draws the lines shown, clipped to the layout rectangle unless the format says NoClip.
  void Draw(cairo_t* cr, const Color& color) const;
  // Adds the outlines of the lines shown to the current path of `cr`.
  void AppendOutlines(cairo_t* cr) const;

 private:
  using LayoutIterPtr =
      std::unique_ptr<PangoLayoutIter,
                      win_gdi::HandleDeleter<PangoLayoutIter, pango_layout_iter_free>>;

  void SetText(const GpFont& font, REAL em_pixels, INT style, std::wstring_view text);
  // Wrapping, trimming, horizontal alignment and clipping.
  void ApplyFormat(const StringFormat& format);
  // Whether the layout of a start of the text shows what the whole text would: its last line,
  // the only one that more text could change, starts below `bottom` or is wider than `widest`,
  // or the text is cut with an ellipsis.
  bool ShowsAsTheWhole(double bottom, double widest) const;
  // Finds the lines shown and places them by alignment and line alignment.
  void PlaceShownLines(const StringFormat& format);
  // Moves to each line shown and calls `visit` with it.
  template <typename Visit>
  void ForEachLine(cairo_t* cr, Visit visit) const;

  win_gdi::GObjectPtr<PangoContext> context_;
  win_gdi::GObjectPtr<PangoLayout> layout_;
  std::string utf8_;
  RectF layout_rect_;
  bool clip_ = false;
  double origin_x_ = 0;  // where the layout's top left goes
  double origin_y_ = 0;
  int lines_filled_ = 0;
  int codepoints_fitted_ = 0;
  RectF bounds_;
};

}  // namespace Gdiplus
