// Text lines through Pango over the process's own font configuration.
#include "gdi/text_line.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "fonts/font_config.h"

namespace win_gdi {
namespace {

// Pango font maps are not thread-safe: each thread keeps its own, rebuilt when fonts are added.
PangoFontMap* ThreadFontMap() {
  thread_local GObjectPtr<PangoFontMap> map;
  thread_local unsigned generation = 0;
  const unsigned current = FontGeneration().load();
  if (!map || generation != current) {
    map.reset(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
    if (map)
      pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map.get()), platform_fonts::FontConfig());
    generation = current;
  }
  return map.get();
}

// Line breaks and other control characters, which draw as nothing here, become zero-width
// spaces, so one line stays one line and character indexes stay valid.
std::wstring WithoutControls(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) {
    if ((c >= 0 && c < 0x20 && c != L'\t') || c == 0x7F || c == 0x2028 || c == 0x2029) {
      c = 0x200B;
    }
  }
  return out;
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
    : layout_(pango_layout_new(context)) {
  const std::wstring clean = WithoutControls(text);
  const std::string utf8 = WideToUtf8(clean);
  PangoLayout* layout = layout_.get();
  pango_layout_set_auto_dir(layout, pango_context_get_base_dir(context) != PANGO_DIRECTION_RTL);
  pango_layout_set_font_description(layout, font.description());
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));

  PangoAttrListPtr attributes(pango_attr_list_new());
  // The real system neither kerns nor forms optional ligatures, so a text is as wide as the sum
  // of its characters' advances.
  pango_attr_list_insert(attributes.get(), pango_attr_font_features_new("kern 0, liga 0, clig 0"));
  if (font.logfont().lfUnderline) {
    pango_attr_list_insert(attributes.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  }
  if (font.logfont().lfStrikeOut) {
    pango_attr_list_insert(attributes.get(), pango_attr_strikethrough_new(TRUE));
  }
  if (underlined < clean.size()) {
    PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    underline->start_index = static_cast<guint>(WideToUtf8(clean.substr(0, underlined)).size());
    underline->end_index =
        underline->start_index + static_cast<guint>(WideToUtf8(clean.substr(underlined, 1)).size());
    pango_attr_list_insert(attributes.get(), underline);
  }
  pango_layout_set_attributes(layout, attributes.get());

  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  logical_x_ = PANGO_PIXELS(logical.x);
  width_ = PANGO_PIXELS(logical.x + logical.width) - logical_x_;
}

InkBox TextLine::ink() const {
  PangoRectangle ink;
  pango_layout_get_extents(layout_.get(), &ink, nullptr);
  const int left = PANGO_PIXELS_FLOOR(ink.x);
  const int right = PANGO_PIXELS_CEIL(ink.x + ink.width);
  return InkBox{left - logical_x_, ink.width > 0 ? right - left : 0, width_};
}

void TextLine::Draw(cairo_t* cr, int x, int baseline, COLORREF color) const {
  cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                       GetBValue(color) / 255.0);
  cairo_move_to(cr, x - logical_x_, baseline);
  pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout_.get(), 0));
}

}  // namespace win_gdi
