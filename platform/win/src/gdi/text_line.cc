// Text lines through Pango over the process's own font configuration.
#include "gdi/text_line.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "gdi/font_map.h"
#include "gdi/mark_run_cap.h"

namespace win_gdi {
namespace {

// Lines of more characters than this are drawn only where the clip can show them.
constexpr size_t kLongLine = 2048;

// Line breaks and other control characters, which draw as nothing here, become zero-width
// spaces, so one line stays one line and character indexes stay valid.
wchar_t WithoutControl(wchar_t c) {
  if ((c >= 0 && c < 0x20 && c != L'\t') || c == 0x7F || c == 0x2028 || c == 0x2029) return 0x200B;
  return c;
}

}  // namespace

std::atomic<unsigned>& FontGeneration() {
  static std::atomic<unsigned> generation{0};
  return generation;
}

GObjectPtr<PangoContext> CreateTextContext(const Font& font, bool right_to_left) {
  PangoFontMap* map = ThreadFontMap();
  GObjectPtr<PangoContext> context(pango_font_map_create_context(map));
  CairoFontOptionsPtr options(cairo_font_options_create());
  cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(context.get(), options.get());
  pango_context_set_round_glyph_positions(context.get(), TRUE);
  pango_context_set_language(context.get(), font.language());
  pango_context_set_base_dir(context.get(),
                             right_to_left ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
  return context;
}

TextLine::TextLine(PangoContext* context, const Font& font, std::wstring_view text,
                   size_t underlined)
    : context_(static_cast<PangoContext*>(g_object_ref(context))),
      description_(pango_font_description_copy(font.description())),
      underline_(font.logfont().lfUnderline != 0),
      strike_out_(font.logfont().lfStrikeOut != 0),
      underlined_(underlined < text.size() ? underlined : std::wstring_view::npos) {
  utf8_.reserve(text.size());
  byte_starts_.reserve(text.size() + 1);
  // The character each byte belongs to, for the clusters of the glyphs.
  std::vector<uint32_t> character_of_byte;
  character_of_byte.reserve(text.size());
  MarkRunCap marks;
  size_t left_out = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    byte_starts_.push_back(static_cast<uint32_t>(utf8_.size()));
    if (!marks.Keeps(text[i])) {
      ++left_out;
      continue;
    }
    AppendUtf8(WithoutControl(text[i]), &utf8_);
    character_of_byte.resize(utf8_.size(), static_cast<uint32_t>(i));
  }
  byte_starts_.push_back(static_cast<uint32_t>(utf8_.size()));
  layout_ = Layout(0, text.size());
  if (left_out > 0) KeepLogAttrs(text.size());

  // Every glyph's advance goes to the first character of its cluster.
  std::vector<int64_t> advances(text.size() + 1, 0);
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout_.get(), 0);
  for (GSList* run = line ? line->runs : nullptr; run; run = run->next) {
    const auto* item = static_cast<const PangoGlyphItem*>(run->data);
    const PangoGlyphString* glyphs = item->glyphs;
    if (item->item->analysis.level % 2 != 0) left_to_right_ = false;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
      const size_t byte = static_cast<size_t>(item->item->offset + glyphs->log_clusters[i]);
      advances[character_of_byte[byte]] += glyphs->glyphs[i].geometry.width;
    }
  }
  offsets_.resize(text.size() + 1);
  int64_t offset = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    offsets_[i] = offset;
    offset += advances[i];
  }
}

int TextLine::Pixels(int64_t units) {
  return Saturate((units + PANGO_SCALE / 2) >> 10);  // as PANGO_PIXELS rounds
}

GObjectPtr<PangoLayout> TextLine::Layout(size_t from, size_t to) const {
  GObjectPtr<PangoLayout> layout(pango_layout_new(context_.get()));
  const size_t begin = byte_starts_[from];
  const size_t end = byte_starts_[to];
  pango_layout_set_auto_dir(layout.get(),
                            pango_context_get_base_dir(context_.get()) != PANGO_DIRECTION_RTL);
  pango_layout_set_font_description(layout.get(), description_.get());
  pango_layout_set_text(layout.get(), utf8_.data() + begin, static_cast<int>(end - begin));

  PangoAttrListPtr attributes(pango_attr_list_new());
  // The real system neither kerns nor forms optional ligatures, so a text is as wide as the sum
  // of its characters' advances.
  pango_attr_list_insert(attributes.get(), pango_attr_font_features_new("kern 0, liga 0, clig 0"));
  if (underline_) {
    pango_attr_list_insert(attributes.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  }
  if (strike_out_) pango_attr_list_insert(attributes.get(), pango_attr_strikethrough_new(TRUE));
  if (underlined_ != std::wstring_view::npos && underlined_ >= from && underlined_ < to) {
    PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    underline->start_index = static_cast<guint>(byte_starts_[underlined_] - begin);
    underline->end_index = static_cast<guint>(byte_starts_[underlined_ + 1] - begin);
    pango_attr_list_insert(attributes.get(), underline);
  }
  pango_layout_set_attributes(layout.get(), attributes.get());
  return layout;
}

void TextLine::KeepLogAttrs(size_t size) {
  gint count = 0;
  const PangoLogAttr* shaped = pango_layout_get_log_attrs_readonly(layout_.get(), &count);
  // A character left out of the shaped text is like a mark: neither a break nor a cursor
  // position.
  attrs_.assign(size + 1, PangoLogAttr{});
  gint next = 0;
  for (size_t i = 0; i <= size && next < count; ++i) {
    if (i == size || byte_starts_[i + 1] != byte_starts_[i]) attrs_[i] = shaped[next++];
  }
}

const PangoLogAttr* TextLine::log_attrs() const {
  if (!attrs_.empty()) return attrs_.data();
  gint count = 0;
  return pango_layout_get_log_attrs_readonly(layout_.get(), &count);
}

InkBox TextLine::ink() const {
  PangoRectangle ink;
  pango_layout_line_get_extents(pango_layout_get_line_readonly(layout_.get(), 0), &ink, nullptr);
  const int left = PANGO_PIXELS_FLOOR(ink.x);
  const int right = PANGO_PIXELS_CEIL(ink.x + ink.width);
  return InkBox{left, ink.width > 0 ? right - left : 0, width()};
}

void TextLine::Draw(cairo_t* cr, int x, int baseline, COLORREF color) const {
  cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                       GetBValue(color) / 255.0);
  size_t from = 0, to = size();
  GObjectPtr<PangoLayout> part;
  PangoLayout* layout = layout_.get();
  if (size() > kLongLine && left_to_right_) {
    // Glyphs reach at most a few ems past their advances.
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    const double reach =
        4.0 * pango_font_description_get_size(description_.get()) / PANGO_SCALE + 16;
    const auto units = [&](double pixels) {
      return static_cast<int64_t>(std::clamp((pixels - x) * PANGO_SCALE, -1e18, 1e18));
    };
    from = std::upper_bound(offsets_.begin(), offsets_.end() - 1, units(left - reach)) -
           offsets_.begin();
    from = from > 0 ? from - 1 : 0;
    to = std::lower_bound(offsets_.begin() + from, offsets_.end() - 1, units(right + reach)) -
         offsets_.begin();
    if (from >= to) return;
    part = Layout(from, to);
    layout = part.get();
  }
  const int64_t start = static_cast<int64_t>(x) + Pixels(offsets_[from]);
  cairo_move_to(cr, static_cast<double>(start), baseline);
  pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout, 0));
}

}  // namespace win_gdi
