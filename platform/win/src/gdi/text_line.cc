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

// A line is laid out in pieces of at most this many changes of direction: laying out a line
// costs the square of its direction runs.
constexpr int kMaxDirectionChanges = 128;

// Letters of the Hebrew, Arabic, Syriac, Thaana, NKo, Samaritan and Mandaic blocks, their
// presentation forms, and the right-to-left blocks beyond the basic plane.
bool IsRightToLeftLetter(wchar_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
         (c >= 0x1E800 && c <= 0x1EFFF);
}

// Letters by the direction they bring, 1 right to left and 2 left to right; digits 3, for among
// right-to-left letters they take a level of their own; 0 for the rest. The right-to-left mark
// and embeddings count as right-to-left letters.
int DirectionClass(wchar_t c) {
  const auto code = static_cast<gunichar>(c);
  if (code > 0x10FFFF) return 0;
  if (IsRightToLeftLetter(c) || c == 0x200F || c == 0x202B || c == 0x202E || c == 0x2067) {
    return 1;
  }
  if (g_unichar_isdigit(code)) return 3;
  return g_unichar_isalpha(code) ? 2 : 0;
}

// Where the pieces of a line start: at 0 only, unless its direction changes more often than a
// piece may hold; then a piece ends, once it holds that many changes, before a letter of the
// line's own direction that follows something else. Every piece then starts as the line does,
// its neutrals resolve as in the whole line, and the pieces stand side by side as the line's
// parts would.
std::vector<size_t> PieceStarts(std::wstring_view text, bool right_to_left, bool* reversed) {
  int base = right_to_left ? 1 : 0;
  for (size_t i = 0; i < text.size() && base == 0; ++i) {
    const int direction = DirectionClass(text[i]);
    if (direction != 3) base = direction;
  }
  *reversed = base == 1;
  if (base == 0) base = 2;
  std::vector<size_t> starts = {0};
  int changes = 0;
  int last = 0;
  bool right_to_left_letters = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const int direction = DirectionClass(text[i]);
    if (direction == 0) continue;
    right_to_left_letters = right_to_left_letters || direction == 1;
    if (last != 0 && direction != last && ++changes > kMaxDirectionChanges && direction == base) {
      starts.push_back(i);
      changes = 0;
    }
    last = direction;
  }
  // Digits among left-to-right letters stay on the line's level: one run.
  if (!right_to_left_letters) starts.resize(1);
  return starts;
}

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
  const std::vector<size_t> starts = PieceStarts(
      text, pango_context_get_base_dir(context_.get()) == PANGO_DIRECTION_RTL, &reversed_);
  for (size_t k = 0; k < starts.size(); ++k) {
    const size_t to = k + 1 < starts.size() ? starts[k + 1] : text.size();
    pieces_.push_back(Piece{starts[k], to, Layout(starts[k], to)});
  }
  if (left_out > 0 || pieces_.size() > 1) KeepLogAttrs(text.size());

  // Every glyph's advance goes to the first character of its cluster.
  std::vector<int64_t> advances(text.size() + 1, 0);
  for (const Piece& piece : pieces_) {
    PangoLayoutLine* line = pango_layout_get_line_readonly(piece.layout.get(), 0);
    const size_t begin = byte_starts_[piece.from];
    for (GSList* run = line ? line->runs : nullptr; run; run = run->next) {
      const auto* item = static_cast<const PangoGlyphItem*>(run->data);
      const PangoGlyphString* glyphs = item->glyphs;
      if (item->item->analysis.level % 2 != 0) left_to_right_ = false;
      for (int i = 0; i < glyphs->num_glyphs; ++i) {
        const size_t byte =
            begin + static_cast<size_t>(item->item->offset + glyphs->log_clusters[i]);
        advances[character_of_byte[byte]] += glyphs->glyphs[i].geometry.width;
      }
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
  const PangoLogAttr* shaped = nullptr;
  // Pieces see neither side of where they meet: the whole text's opportunities are found apart.
  std::vector<PangoLogAttr> whole;
  if (pieces_.size() > 1) {
    whole.resize(g_utf8_strlen(utf8_.data(), static_cast<gssize>(utf8_.size())) + 1);
    count = static_cast<gint>(whole.size());
    pango_get_log_attrs(utf8_.data(), static_cast<int>(utf8_.size()), -1,
                        pango_context_get_language(context_.get()), whole.data(), count);
    shaped = whole.data();
  } else {
    shaped = pango_layout_get_log_attrs_readonly(pieces_.front().layout.get(), &count);
  }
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
  return pango_layout_get_log_attrs_readonly(pieces_.front().layout.get(), &count);
}

int64_t TextLine::PieceStart(const Piece& piece) const {
  return reversed_ ? offsets_.back() - offsets_[piece.to] : offsets_[piece.from];
}

InkBox TextLine::ink() const {
  // The union of the pieces' ink, in Pango units from the line's left end.
  int64_t left = 0, right = 0;
  int ascent = 0;
  for (const Piece& piece : pieces_) {
    PangoRectangle ink;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(piece.layout.get(), 0), &ink,
                                  nullptr);
    if (ink.height > 0) ascent = std::max(ascent, PANGO_PIXELS_CEIL(-ink.y));
    const int64_t start = PieceStart(piece) + ink.x;
    if (&piece == &pieces_.front() || (ink.width > 0 && left == right)) {
      left = start;
      right = start + std::max(ink.width, 0);
    } else if (ink.width > 0) {
      left = std::min(left, start);
      right = std::max(right, start + ink.width);
    }
  }
  const int64_t first = left >> 10;                      // as PANGO_PIXELS_FLOOR
  const int64_t last = (right + PANGO_SCALE - 1) >> 10;  // as PANGO_PIXELS_CEIL
  return InkBox{Saturate(first), right > left ? Saturate(last - first) : 0, width(), ascent};
}

void TextLine::Draw(cairo_t* cr, int x, int baseline, COLORREF color) const {
  cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                       GetBValue(color) / 255.0);
  if (pieces_.size() > 1) {
    // Pieces that lie wholly beyond the clip, farther than glyphs reach, are not drawn.
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    const double reach =
        4.0 * pango_font_description_get_size(description_.get()) / PANGO_SCALE + 16;
    for (const Piece& piece : pieces_) {
      const double start = static_cast<double>(x) + Pixels(PieceStart(piece));
      const double end = start + Pixels(offsets_[piece.to] - offsets_[piece.from]);
      if (end < left - reach || start > right + reach) continue;
      cairo_move_to(cr, start, baseline);
      pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(piece.layout.get(), 0));
    }
    return;
  }
  size_t from = 0, to = size();
  GObjectPtr<PangoLayout> part;
  PangoLayout* layout = pieces_.front().layout.get();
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
