// DrawTextW's layout over Pango-shaped lines. A paragraph is shaped once; its lines are measured
// from the advances of its characters, so work grows with the text's length, not its square.
#include "gdi/text_box.h"

#include <algorithm>
#include <atomic>

#include "gdi/mark_run_cap.h"

namespace win_gdi {
namespace {

constexpr size_t kNone = std::wstring_view::npos;

// Lines up to this many characters are always shaped whole.
constexpr size_t kShortLine = 4096;

// Paragraphs up to this many characters are measured whole; longer ones a window of about this
// many characters at a time.
constexpr size_t kMeasureWindow = 16384;

// Characters of a window before and after the part whose break opportunities are read, so that
// the rules see what stands around each one.
constexpr size_t kBreakContext = 64;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == 0x3000; }

std::wstring_view TrimTrailingBlanks(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsAsciiLetterOrDigit(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

// Whether no break opportunity can stand before `p` (0 < p), whatever stands further around:
// between two ASCII letters or digits, or before a mark on anything but a space or a break.
bool JoinsThePrevious(std::wstring_view text, size_t p) {
  const wchar_t previous = text[p - 1];
  if (IsAsciiLetterOrDigit(text[p])) return IsAsciiLetterOrDigit(previous);
  return IsNonStarter(text[p]) && previous > 0x20 && previous != 0x85 && previous != 0x200B &&
         previous != 0x2028 && previous != 0x2029;
}

// "&x" shows x underlined and "&&" shows "&"; returns the shown text and the underlined index.
std::wstring StripPrefixes(std::wstring_view text, size_t* underlined) {
  std::wstring shown;
  shown.reserve(text.size());
  *underlined = kNone;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'&') {
      shown += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == L'&') {
      shown += L'&';
      ++i;
    } else if (i + 1 < text.size()) {
      *underlined = shown.size();
    }
  }
  return shown;
}

// Leaves out the marks past the cap, which draw nothing, so that every scan of the layout is
// bounded by what can show; false, with `out` untouched, when there are none.
bool LeaveOutCappedMarks(std::wstring_view text, size_t* underlined, std::wstring* out) {
  MarkRunCap marks;
  size_t first = 0;
  while (first < text.size() && marks.Keeps(text[first])) ++first;
  if (first == text.size()) return false;
  out->assign(text.substr(0, first));
  const size_t shown_underlined = *underlined;
  if (shown_underlined != kNone && shown_underlined >= first) *underlined = kNone;
  for (size_t i = first; i < text.size(); ++i) {
    if (!marks.Keeps(text[i])) continue;
    if (i == shown_underlined) *underlined = out->size();
    *out += text[i];
  }
  return true;
}

}  // namespace

TextBox::TextBox(DeviceContext& dc, std::wstring_view text, const RECT& rect, UINT format)
    : dc_(dc), font_(dc.font()), rect_(rect), format_(format), cache_(TextCache::ForThread()) {
  if (!Measuring() && dc_.ClipBox(&shown_) > NULLREGION && !(format & DT_NOCLIP)) {
    shown_ = RECT{std::max(shown_.left, rect.left), std::max(shown_.top, rect.top),
                  std::min(shown_.right, rect.right), std::min(shown_.bottom, rect.bottom)};
  }
  size_t underlined = kNone;
  // The lines keep their own copies: the text itself is not copied.
  std::wstring stripped;
  if (!(format & DT_NOPREFIX) && text.find(L'&') != kNone) {
    stripped = StripPrefixes(text, &underlined);
    text = stripped;
  }
  std::wstring capped;
  if (LeaveOutCappedMarks(text, &underlined, &capped)) text = capped;
  const std::wstring_view rest = text;
  if (PastShownBottom()) return;
  if (format & DT_SINGLELINE) {
    AddParagraph(Span{rest, underlined});
    return;
  }
  // Paragraphs end at CR LF, LF or CR.
  size_t start = 0;
  while (!PastShownBottom()) {
    const size_t end = rest.find_first_of(L"\r\n", start);
    const std::wstring_view paragraph = rest.substr(start, end == kNone ? kNone : end - start);
    const bool owns_underline =
        underlined != kNone && underlined >= start && underlined < start + paragraph.size();
    AddParagraph(Span{paragraph, owns_underline ? underlined - start : kNone});
    if (end == kNone) break;
    start = end + ((rest[end] == L'\r' && end + 1 < rest.size() && rest[end + 1] == L'\n') ? 2 : 1);
  }
}

std::shared_ptr<const TextLine> TextBox::Shape(std::wstring_view text, size_t underlined) const {
  return cache_.Line(font_, text, (format_ & DT_RTLREADING) != 0, underlined);
}

bool TextBox::PastShownBottom() const {
  if (Measuring()) return false;
  if (shown_.right <= shown_.left || shown_.bottom <= shown_.top) return true;
  return TextTop() + TextHeight() > shown_.bottom + Reach();
}

int64_t TextBox::Reach() const { return 2 * static_cast<int64_t>(font_.em_pixels()) + 16; }

int64_t TextBox::ShownWidth() const {
  if (ShowsLineStarts()) return std::max<int64_t>(int64_t{shown_.right} - rect_.left, 0) + Reach();
  return std::max(MaxWidth(), int64_t{shown_.right} - shown_.left) + 2 * Reach();
}

size_t TextBox::ShownEnd(std::wstring_view text, size_t from, int64_t width) {
  // Marks past the cap draw nothing and do not count.
  const uint64_t most =
      static_cast<uint64_t>(std::max<int64_t>(width, 0) + 1) * (MarkRunCap::kMaxNonStarters + 1);
  MarkRunCap marks;
  uint64_t counted = 0;
  size_t end = from;
  while (end < text.size() && counted < most) {
    if (marks.Keeps(text[end])) ++counted;
    ++end;
  }
  return end;
}

void TextBox::NoteCut(const TextLine& start) const {
  if (ShowsLineStarts() && start.left_to_right()) return;
  static std::atomic<bool> logged{false};
  if (logged.exchange(true)) return;
  g_log("text", G_LOG_LEVEL_WARNING,
        "a line wider than its rectangle is laid out only to %lld pixels; centred, "
        "right-aligned and right-to-left lines show that part of it",
        static_cast<long long>(ShownWidth()));
}

std::shared_ptr<const TextLine> TextBox::ShapeShown(std::wstring_view text,
                                                    size_t underlined) const {
  const int64_t shown = ShownWidth();
  const size_t most = ShownEnd(text, 0, shown);
  for (size_t count = kShortLine; count < text.size(); count *= 2) {
    const size_t end = std::min(count, most);
    auto start = Shape(text.substr(0, end), underlined < end ? underlined : kNone);
    if (start->width() > shown || end == most) {
      NoteCut(*start);
      return start;
    }
  }
  return Shape(text, underlined);
}

void TextBox::Measure(const Paragraph& paragraph, size_t from, size_t to,
                      MeasuredWindow* window) const {
  if (window->line && from >= window->from && to <= window->to) return;
  const std::wstring_view text = paragraph.text;
  if (text.size() <= kMeasureWindow) {
    *window = MeasuredWindow{Shape(text, paragraph.underlined), 0, text.size()};
    return;
  }
  // From the line's start to the end of a blank run some way on (twice as far as asked, for a
  // line longer than a window), where shaping starts afresh anyway, or else to a character that
  // is no mark; always past what is asked, whose break opportunities then lie inside.
  const size_t far = std::min(text.size(), from + std::max(kMeasureWindow, 2 * (to - from)));
  size_t end = far;
  if (end < text.size()) {
    while (end > to && !(IsBlank(text[end - 1]) && !IsBlank(text[end]))) --end;
    if (end == to) {
      end = far;
      while (end > to && g_unichar_ismark(static_cast<gunichar>(text[end]))) --end;
    }
    if (end == to) end = far;
  }
  const size_t underlined = paragraph.underlined >= from && paragraph.underlined < end
                                ? paragraph.underlined - from
                                : kNone;
  // Shaped past the cache: a window serves one paragraph only.
  const bool right_to_left = (format_ & DT_RTLREADING) != 0;
  *window =
      MeasuredWindow{std::make_shared<const TextLine>(cache_.Context(font_, right_to_left), font_,
                                                      text.substr(from, end - from), underlined),
                     from, end};
}

size_t TextBox::NextBreak(const Paragraph& paragraph, size_t p) const {
  const std::wstring_view text = paragraph.text;
  if (!paragraph.attrs.empty()) {
    while (p < text.size() && !paragraph.attrs[p].is_line_break) ++p;
    return std::min(p, text.size());
  }
  std::vector<PangoLogAttr> attrs;
  while (true) {
    while (p < text.size() && p > 0 && JoinsThePrevious(text, p)) ++p;
    if (p >= text.size()) return text.size();
    const size_t begin = p > kBreakContext ? p - kBreakContext : 0;
    const size_t end = std::min(text.size(), p + kMeasureWindow);
    const std::string utf8 = WideToUtf8(text.substr(begin, end - begin));
    attrs.resize(end - begin + 1);
    pango_get_log_attrs(utf8.data(), static_cast<int>(utf8.size()), -1, font_.language(),
                        attrs.data(), static_cast<int>(attrs.size()));
    // Near the window's end the rules do not see what follows.
    const size_t valid = end == text.size() ? end : end - kBreakContext;
    for (; p < valid; ++p) {
      if (attrs[p - begin].is_line_break) return p;
    }
  }
}

void TextBox::AddParagraph(Span span) {
  const std::wstring_view text = span.text;
  if (!(format_ & DT_WORDBREAK) || (format_ & DT_SINGLELINE) || text.empty()) {
    AddLine(text, span.underlined);
    return;
  }
  const int64_t max_width = MaxWidth();
  Paragraph paragraph{text, span.underlined, {}};
  if (text.size() <= kMeasureWindow) {
    const std::string utf8 = WideToUtf8(text);
    paragraph.attrs.resize(text.size() + 1);
    pango_get_log_attrs(utf8.data(), static_cast<int>(utf8.size()), -1, font_.language(),
                        paragraph.attrs.data(), static_cast<int>(paragraph.attrs.size()));
  }
  // The line being broken starts at `from`; its width up to `end`.
  MeasuredWindow window;
  size_t from = 0;
  auto width = [&](size_t end) {
    Measure(paragraph, from, end, &window);
    return window.line->Width(from - window.from, end - window.from);
  };
  // Where the paragraph is measured in windows, Pango found its break opportunities while it
  // shaped the window that holds the position and the line's start.
  auto attr = [&](size_t p) -> const PangoLogAttr& {
    if (!paragraph.attrs.empty()) return paragraph.attrs[p];
    Measure(paragraph, from, std::min(p + 1, text.size()), &window);
    return window.line->log_attrs()[p - window.from];
  };
  auto can_break_before = [&](size_t p) { return p == text.size() || attr(p).is_line_break; };
  auto fits = [&](size_t end) {
    const size_t shown = TrimTrailingBlanks(text.substr(from, end - from)).size();
    return width(from + shown) <= max_width;
  };
  // A word too long to show is drawn cut where it stops showing, and the next line starts
  // after its end.
  bool cut = false;
  while (from < text.size() && !PastShownBottom()) {
    size_t end = kNone;
    size_t next_break = text.size();
    for (size_t p = from + 1; p <= text.size(); ++p) {
      if (can_break_before(p)) {
        if (!fits(p)) {
          if (end == kNone) next_break = p;
          break;
        }
        end = p;
      } else if (!IsBlank(text[p - 1]) && width(p) > max_width) {
        // Characters only add width, so no later break fits either. A word that stands alone
        // needs its end; an edit control breaks it before this point.
        if (end == kNone) {
          next_break = p;
          if (!(format_ & DT_EDITCONTROL)) {
            const int64_t shown = Measuring() ? INT64_MAX : ShownWidth();
            const size_t most = Measuring() ? text.size() : ShownEnd(text, from, shown);
            while (!can_break_before(next_break) && next_break < most &&
                   width(next_break) <= shown) {
              ++next_break;
            }
            cut = !can_break_before(next_break);
          }
        }
        break;
      }
    }
    if (end == kNone) {
      // A word longer than the line: an edit control breaks it where it fills the line,
      // otherwise it stands alone and overflows.
      end = next_break;
      if (format_ & DT_EDITCONTROL) {
        end = from + 1;
        for (size_t q = from + 2; q < next_break; ++q) {
          if (!attr(q).is_cursor_position) continue;
          if (!fits(q)) break;
          end = q;
        }
      }
    }
    const std::wstring_view line = TrimTrailingBlanks(text.substr(from, end - from));
    const size_t underlined = span.underlined;
    Measure(paragraph, from, from + line.size(), &window);
    AddLine(line,
            underlined != kNone && underlined >= from && underlined < from + line.size()
                ? underlined - from
                : kNone,
            window.line.get(), from - window.from);
    if (cut) {
      cut = false;
      NoteCut(*window.line);
      if (PastShownBottom()) return;
      end = NextBreak(paragraph, end);
    }
    from = end;
    while (from < text.size() && IsBlank(text[from])) ++from;
  }
}

void TextBox::AddLine(std::wstring_view text, size_t underlined, const TextLine* measured,
                      size_t offset) {
  std::shared_ptr<const TextLine> own;
  if (!measured) {
    // A long line that is drawn keeps only what can show of it: its width then is that part's,
    // which only the end ellipsis and the alignment read.
    own = text.size() > kShortLine && !Measuring() ? ShapeShown(text, underlined)
                                                   : Shape(text, underlined);
    text = text.substr(0, own->size());
    if (underlined >= text.size()) underlined = kNone;
    measured = own.get();
  }
  const int64_t width = measured->Width(offset, offset + text.size());
  const int64_t max_width = MaxWidth();
  if (!(format_ & DT_END_ELLIPSIS) || width <= max_width) {
    lines_.push_back(Line{std::wstring(text), underlined, width});
    return;
  }
  // The longest start of the text that leaves room for "...", cut between characters.
  static constexpr std::wstring_view kEllipsis = L"...";
  const int64_t room = max_width - Shape(kEllipsis, kNone)->width();
  size_t low = 0, high = text.size();
  while (low < high) {
    const size_t middle = (low + high + 1) / 2;
    if (measured->Width(offset, offset + middle) <= room) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  std::wstring cut(text.substr(0, low));
  cut += kEllipsis;
  const size_t cut_underlined = underlined < low ? underlined : kNone;
  const int cut_width = Shape(cut, cut_underlined)->width();
  lines_.push_back(Line{std::move(cut), cut_underlined, cut_width});
}

int TextBox::LineHeight() const {
  const TEXTMETRICW& metrics = font_.metrics();
  return metrics.tmHeight + ((format_ & DT_EXTERNALLEADING) ? metrics.tmExternalLeading : 0);
}

int64_t TextBox::TextTop() const {
  // Vertical placement applies to one line only.
  const int64_t top = rect_.top;
  if (!(format_ & DT_SINGLELINE)) return top;
  if (format_ & DT_VCENTER) return top + (int64_t{rect_.bottom} - top - LineHeight()) / 2;
  if (format_ & DT_BOTTOM) return int64_t{rect_.bottom} - LineHeight();
  return top;
}

int TextBox::Result() const {
  if ((format_ & DT_SINGLELINE) && (format_ & (DT_VCENTER | DT_BOTTOM)) &&
      !(format_ & DT_CALCRECT)) {
    return Saturate(TextTop() + TextHeight() - rect_.top);
  }
  return Saturate(TextHeight());
}

RECT TextBox::MeasuredRect() const {
  int64_t widest = 0;
  for (const Line& line : lines_) widest = std::max(widest, line.width);
  return RECT{rect_.left, rect_.top, Saturate(rect_.left + widest),
              Saturate(rect_.top + TextHeight())};
}

void TextBox::Draw() {
  DrawingContext cr = dc_.CreateCairo();
  if (!cr) return;
  if (!(format_ & DT_NOCLIP)) {
    cairo_rectangle(cr.get(), rect_.left, rect_.top, MaxWidth(),
                    static_cast<double>(int64_t{rect_.bottom} - rect_.top));
    cairo_clip(cr.get());
  }
  double clip_left = 0, clip_top = 0, clip_right = 0, clip_bottom = 0;
  cairo_clip_extents(cr.get(), &clip_left, &clip_top, &clip_right, &clip_bottom);
  // Glyphs may reach beyond their line's cell; lines further away cannot touch the clip.
  const double reach = static_cast<double>(Reach());
  const int line_height = LineHeight();
  const int64_t width = MaxWidth();
  const int ascent = font_.metrics().tmAscent;
  // A substitute's glyphs may rise above the Windows face's cell: when the first line's do, the
  // lines go that much lower, so that it keeps them whole inside the rectangle as Windows does.
  int rise = 0;
  if (!(format_ & DT_SINGLELINE) && font_.extra_ascent() > 0 && !lines_.empty()) {
    const int first_ascent = Shape(lines_[0].text, lines_[0].underlined)->ink().ascent;
    rise = std::clamp(first_ascent - ascent, 0, font_.extra_ascent());
  }
  int64_t top = TextTop();
  for (const Line& line : lines_) {
    const int64_t line_top = top;
    top += line_height;
    if (line_top > clip_bottom + reach) break;
    if (line_top + line_height < clip_top - reach) continue;
    int64_t x = rect_.left;
    if (format_ & DT_CENTER) {
      x += (width - line.width) / 2;
    } else if (format_ & DT_RIGHT) {
      x = rect_.right - line.width;
    }
    if (dc_.bk_mode() == OPAQUE) {
      const COLORREF bk = dc_.bk_color();
      cairo_set_source_rgb(cr.get(), GetRValue(bk) / 255.0, GetGValue(bk) / 255.0,
                           GetBValue(bk) / 255.0);
      cairo_rectangle(cr.get(), static_cast<double>(x), static_cast<double>(line_top),
                      static_cast<double>(line.width), line_height);
      cairo_fill(cr.get());
    }
    Shape(line.text, line.underlined)
        ->Draw(cr.get(), Saturate(x), Saturate(line_top + ascent + rise), dc_.text_color());
  }
}

}  // namespace win_gdi
