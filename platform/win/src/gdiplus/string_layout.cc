// StringLayout: GDI+ string layout over Pango.
#include "string_layout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <limits>

#include "gdi/mark_run_cap.h"
#include "gdi/text_line.h"

namespace Gdiplus {
namespace {

// Texts up to this many characters are laid out whole; longer ones a start of twice this, four
// times this and so on, until the start shows all that can show.
constexpr size_t kWholeText = 16384;

// Lines are cut no narrower than the largest window, which the renderer never exceeds.
constexpr double kLargestWindow = 16384;

// The exchange returns the earlier value, so one call in the whole process logs, even when several
// threads arrive together.
void LogFirstCut(double widest) {
  static std::atomic<bool> logged{false};
  if (logged.exchange(true)) return;
  g_log("text", G_LOG_LEVEL_WARNING,
        "a string line is laid out only to %.0f pixels; centred, far-aligned and "
        "right-to-left lines and path ellipses show that part of it",
        widest);
}

// Pango counts 1024 units to the pixel, so 1536 gives 1.5.
double Units(int pango_units) { return static_cast<double>(pango_units) / PANGO_SCALE; }

// The share of the free space that goes before the text: of 100 free pixels, Near puts 0 before
// it, Center 50 and Far 100.
double AlignmentFactor(StringAlignment alignment) {
  switch (alignment) {
    case StringAlignmentCenter:
      return 0.5;
    case StringAlignmentFar:
      return 1;
    case StringAlignmentNear:
      break;
  }
  return 0;
}

// Grid-fitted hints place glyphs on whole pixels with hinted advances; the others keep the
// font's own advances. The single-bit hints draw without anti-aliasing.
void ApplyHint(PangoContext* context, TextRenderingHint hint) {
  // Any hint but these two counts as grid-fitted, the system default included.
  bool grid_fit = hint != TextRenderingHintSingleBitPerPixel && hint != TextRenderingHintAntiAlias;
  bool single_bit = hint == TextRenderingHintSingleBitPerPixel ||
                    hint == TextRenderingHintSingleBitPerPixelGridFit;
  win_gdi::CairoFontOptionsPtr options(cairo_font_options_create());
  cairo_font_options_set_antialias(options.get(),
                                   single_bit ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options.get(),
                                    grid_fit ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(),
                                      grid_fit ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options.get());
  pango_context_set_round_glyph_positions(context, grid_fit);
}

}  // namespace

StringLayout::StringLayout(const GpFont& font, REAL em_pixels, INT style, TextRenderingHint hint,
                           std::wstring_view text, const RectF& layout_rect,
                           const StringFormat* format, cairo_t* cr, Extent extent)
    : context_(win_gdi::CreateTextContext(*font.gdi_font, false)), layout_rect_(layout_rect) {
  const StringFormat defaults;
  if (!format) format = &defaults;
  ApplyHint(context_.get(), hint);
  // Takes over the transform and the surface's font options. It comes before the layout is made,
  // as a layout that already exists would have to be told of the change.
  if (cr) pango_cairo_update_context(cr, context_.get());
  layout_.reset(pango_layout_new(context_.get()));
  // Glyphs reach a little past their advances and cells.
  const double reach = 2.0 * em_pixels + 16;
  double bottom = std::numeric_limits<double>::infinity();
  double clip_width = 0;
  if (cr) {
    double left = 0, top = 0, right = 0, end = 0;
    cairo_clip_extents(cr, &left, &top, &right, &end);
    // The clip's end is in world coordinates while line positions count from the layout's top, so
    // Y is taken off. Without a context or a height, the bottom stays infinite and no line counts
    // as below it.
    if (layout_rect_.Height <= 0) bottom = end - layout_rect_.Y + reach;
    clip_width = right - left;
  }
  if (layout_rect_.Height > 0) bottom = layout_rect_.Height;
  // For a width of 300, a clip of 800 and an em of 20, reach is 56 and the result is 16384 + 112 =
  // 16496.
  const double widest =
      std::max({static_cast<double>(layout_rect_.Width), clip_width, kLargestWindow}) + 2 * reach;
  // With kShown, 100,000 characters are tried as starts of 16,384, 32,768 and 65,536, and at a
  // count of 131,072 as the whole text, which ends the loop. With kWhole the first round is the
  // last. Each round replaces the layout's text, and lines are placed only once the text is final.
  for (size_t count = kWholeText;; count *= 2) {
    const bool whole = extent == Extent::kWhole || count >= text.size();
    SetText(font, em_pixels, style, whole ? text : text.substr(0, count));
    ApplyFormat(*format);
    if (whole) break;
    if (ShowsAsTheWhole(bottom, widest)) {
      PangoRectangle logical;
      pango_layout_get_extents(layout_.get(), nullptr, &logical);
      // A start that ended only by reaching the bottom is not logged; one that is too wide or ends
      // in an ellipsis is.
      if (Units(logical.width) > widest || pango_layout_is_ellipsized(layout_.get())) {
        LogFirstCut(widest);
      }
      break;
    }
  }
  PlaceShownLines(*format);
}

bool StringLayout::ShowsAsTheWhole(double bottom, double widest) const {
  if (pango_layout_is_ellipsized(layout_.get())) return true;
  LayoutIterPtr iter(pango_layout_get_iter(layout_.get()));
  // The empty loop leaves the iterator on the last line, since a failed step does not move it.
  while (pango_layout_iter_next_line(iter.get())) {
  }
  PangoRectangle logical;
  pango_layout_iter_get_line_extents(iter.get(), nullptr, &logical);
  // The top of the last line is compared, not its bottom: more text can change what the line
  // holds, but not where it starts. With a bottom of 600, a last line starting at 620 is enough,
  // one starting at 590 is not.
  return Units(logical.y) >= bottom || Units(logical.width) > widest;
}

void StringLayout::SetText(const GpFont& font, REAL em_pixels, INT style, std::wstring_view text) {
  PangoLayout* layout = layout_.get();
  win_gdi::PangoFontDescriptionPtr description(
      pango_font_description_copy(font.gdi_font->description()));
  // An absolute size is not scaled by the font resolution, as a size in points would be. An em of
  // 12.5 pixels is passed as 12800.
  pango_font_description_set_absolute_size(description.get(), em_pixels * PANGO_SCALE);
  pango_font_description_set_weight(
      description.get(), (style & FontStyleBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(
      description.get(), (style & FontStyleItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, description.get());
  // The text is kept in a member because PlaceShownLines needs it to turn Pango's byte positions
  // into code point counts. Characters that the loop leaves out are therefore not in
  // codepoints_fitted_.
  utf8_.clear();
  utf8_.reserve(text.size());
  win_gdi::MarkRunCap marks;
  for (wchar_t c : text) {
    if (marks.Keeps(c)) win_gdi::AppendUtf8(c, &utf8_);
  }
  pango_layout_set_text(layout, utf8_.data(), static_cast<int>(utf8_.size()));
  // A new attribute covers the whole text unless given a range. The list takes ownership of what
  // is inserted, and the layout holds its own reference to the list, so the local one may go.
  win_gdi::PangoAttrListPtr attributes(pango_attr_list_new());
  if (style & FontStyleUnderline) {
    pango_attr_list_insert(attributes.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  }
  if (style & FontStyleStrikeout) {
    pango_attr_list_insert(attributes.get(), pango_attr_strikethrough_new(TRUE));
  }
  pango_layout_set_attributes(layout, attributes.get());
}

void StringLayout::ApplyFormat(const StringFormat& format) {
  PangoLayout* layout = layout_.get();
  // A width or height of 0 leaves that direction unbounded.
  const bool bounded_width = layout_rect_.Width > 0;
  const bool bounded_height = layout_rect_.Height > 0;
  const bool wrap = !(format.flags_ & StringFormatFlagsNoWrap);
  const bool ellipsis = format.trimming_ == StringTrimmingEllipsisCharacter ||
                        format.trimming_ == StringTrimmingEllipsisWord ||
                        format.trimming_ == StringTrimmingEllipsisPath;
  // Unwrapped text without an ellipsis gets no Pango width, so its lines run on past the box and
  // PlaceShownLines must align them there. With a width, a word too long for a line is broken
  // between characters.
  if (bounded_width && (wrap || ellipsis)) {
    pango_layout_set_width(layout, static_cast<int>(layout_rect_.Width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  // Wrapped text is cut with "…" on the last line that fits; unwrapped text line by line.
  if (bounded_width && ellipsis && (!wrap || bounded_height)) {
    pango_layout_set_ellipsize(layout, format.trimming_ == StringTrimmingEllipsisPath
                                           ? PANGO_ELLIPSIZE_MIDDLE
                                           : PANGO_ELLIPSIZE_END);
    // A positive height is a limit in Pango units for the whole layout; -1 means one line for each
    // paragraph, so each unwrapped paragraph gets its own ellipsis.
    pango_layout_set_height(layout,
                            wrap ? static_cast<int>(layout_rect_.Height * PANGO_SCALE) : -1);
  }
  const double align = AlignmentFactor(format.alignment_);
  pango_layout_set_alignment(layout, align == 0     ? PANGO_ALIGN_LEFT
                                     : align == 0.5 ? PANGO_ALIGN_CENTER
                                                    : PANGO_ALIGN_RIGHT);
  // Clipping needs both sides, because a size of 0 means unbounded and would otherwise clip
  // everything away.
  clip_ = !(format.flags_ & StringFormatFlagsNoClip) && bounded_width && bounded_height;
}

void StringLayout::PlaceShownLines(const StringFormat& format) {
  PangoLayout* layout = layout_.get();
  const bool bounded_width = layout_rect_.Width > 0;
  const bool bounded_height = layout_rect_.Height > 0;
  // The lines shown: with LineLimit only whole lines, else every line that starts inside.
  const bool line_limit = format.flags_ & StringFormatFlagsLineLimit;
  double text_height = 0, text_left = 0, text_right = 0;
  LayoutIterPtr iter(pango_layout_get_iter(layout));
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter.get(), nullptr, &logical);
    double top = Units(logical.y), bottom = Units(logical.y + logical.height);
    // In a height of 50 with lines of 20, the third line spans 40 to 60: LineLimit leaves it out,
    // else it shows because it starts above 50. The 0.01 lets a line that ends right at the edge
    // pass despite rounding.
    if (bounded_height &&
        (line_limit ? bottom > layout_rect_.Height + 0.01 : top >= layout_rect_.Height)) {
      break;
    }
    double left = Units(logical.x), right = Units(logical.x + logical.width);
    // The first line sets both edges; starting from the initial 0 would stretch the box to the
    // layout's left edge.
    text_left = lines_filled_ ? std::min(text_left, left) : left;
    text_right = lines_filled_ ? std::max(text_right, right) : right;
    text_height = bottom;
    ++lines_filled_;
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter.get());
    // Start and length are in bytes, so the end of the line is converted to code points. Each line
    // shown overwrites the count, and the last one's end remains.
    codepoints_fitted_ = static_cast<int>(
        g_utf8_pointer_to_offset(utf8_.c_str(), utf8_.c_str() + line->start_index + line->length));
  } while (pango_layout_iter_next_line(iter.get()));

  // Without a Pango width, lines align within the widest one; the block then aligns in the box.
  PangoRectangle extents;
  pango_layout_get_extents(layout, nullptr, &extents);
  origin_x_ = layout_rect_.X;
  // A negative width means none was set. Where one was, Pango has already aligned the lines in the
  // box, and a second shift would misplace them. Centering a block 100 wide in a box of 300 moves
  // it by 100; its own left offset is then taken off.
  if (pango_layout_get_width(layout) < 0 && bounded_width) {
    origin_x_ += (layout_rect_.Width - Units(extents.width)) * AlignmentFactor(format.alignment_) -
                 Units(extents.x);
  }
  origin_y_ = layout_rect_.Y;
  if (bounded_height) {
    // Text taller than the box gives a negative shift: 60 in a height of 50, centered, starts 5
    // above the top.
    origin_y_ += (layout_rect_.Height - text_height) * AlignmentFactor(format.line_alignment_);
  }
  bounds_ = RectF(static_cast<REAL>(origin_x_ + text_left), static_cast<REAL>(origin_y_),
                  static_cast<REAL>(text_right - text_left), static_cast<REAL>(text_height));
}

// Draw and AppendOutlines share this walk, so both put the lines at the same places. Pango draws a
// line from the current point, which must lie on the baseline at its left end, not at its top.
// With no line shown, nothing is visited.
template <typename Visit>
void StringLayout::ForEachLine(cairo_t* cr, Visit visit) const {
  LayoutIterPtr iter(pango_layout_get_iter(layout_.get()));
  for (int i = 0; i < lines_filled_; ++i) {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter.get(), nullptr, &logical);
    cairo_move_to(cr, origin_x_ + Units(logical.x),
                  origin_y_ + Units(pango_layout_iter_get_baseline(iter.get())));
    visit(pango_layout_iter_get_line_readonly(iter.get()));
    if (!pango_layout_iter_next_line(iter.get())) break;
  }
}

void StringLayout::Draw(cairo_t* cr, const Color& color) const {
  cairo_save(cr);
  if (clip_) {
    // The clip is made from the current path, so anything left in it would widen the clip. The
    // path is not part of what cairo_save keeps: a caller's path is gone after a clipped draw.
    cairo_new_path(cr);
    cairo_rectangle(cr, layout_rect_.X, layout_rect_.Y, layout_rect_.Width, layout_rect_.Height);
    cairo_clip(cr);
  }
  cairo_set_source_rgba(cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0,
                        color.GetA() / 255.0);
  ForEachLine(cr, [cr](PangoLayoutLine* line) { pango_cairo_show_layout_line(cr, line); });
  cairo_restore(cr);
}

// Sets no clip, even where Draw would, and leaves the caller's earlier path in place.
void StringLayout::AppendOutlines(cairo_t* cr) const {
  ForEachLine(cr, [cr](PangoLayoutLine* line) { pango_cairo_layout_line_path(cr, line); });
}

}  // namespace Gdiplus
