// Skia text with the meaning of the Win32 DrawText flags.
#include "uiextension/views/skiacontrol/skia_text.h"

#include <stddef.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiextension/views/skiacontrol/skia_control_attributes.h"
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"

namespace uiext {

namespace {

constexpr UINT kEllipsisFlags = DT_PATH_ELLIPSIS | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
constexpr char16_t kEllipsis[] = u"...";
constexpr size_t kEllipsisLength = 3;
// The width limit of lines measured in a rectangle without width.
constexpr SkScalar kMeasureWidthLimit = 10000;
// Code units first handed to the line breaking.
constexpr size_t kFirstBreakChunk = 256;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code units of the character that starts at index, never beyond end.
size_t CharacterLength(const std::u16string& text, size_t index, size_t end) {
  if (index + 1 < end && IsHighSurrogate(text[index]) && IsLowSurrogate(text[index + 1])) return 2;
  return 1;
}

struct LineBreak {
  size_t count;         // code units of the line
  size_t break_length;  // code units of the line end that follows it
};

// The next line of the count units at text: as many whole characters as fit width, cut before
// the first CR or LF. No line (count and break length 0) when not even one character fits.
LineBreak BreakTextLine(const SkPaint& paint, const char16_t* text, size_t count, SkScalar width) {
  // Measuring costs as much as the text handed over, and a line is short: the text goes in
  // growing chunks, each ending between characters, until one holds more than fits.
  auto chunk_of = [text, count](size_t units) {
    if (units >= count) return count;
    return IsHighSurrogate(text[units - 1]) ? units + 1 : units;
  };
  size_t chunk = chunk_of(kFirstBreakChunk);
  size_t fit = 0;
  while (true) {
    fit = paint.breakText(text, chunk * sizeof(char16_t), width) / sizeof(char16_t);
    if (fit < chunk || chunk == count) break;
    chunk = chunk_of(chunk * 2);
  }
  if (fit == 0) return {0, 0};
  size_t line = 0;
  while (line < fit && text[line] != u'\r' && text[line] != u'\n') ++line;
  size_t break_length = 0;
  if (line < count && text[line] == u'\r') {
    break_length = line + 1 < count && text[line + 1] == u'\n' ? 2 : 1;
  } else if (line < count && text[line] == u'\n') {
    break_length = 1;
  }
  return {line, break_length};
}

// The working state of one DrawFormattedText call.
class TextLayout {
 public:
  TextLayout(const char16_t* text, size_t length, const SkRect& rect, const SkPaint& paint,
             UINT format)
      : format_(format), rect_(rect), paint_(paint) {
    TakeText(text, length);
    BuildLines();
  }

  SkRect Draw(SkCanvas* canvas);

 private:
  // Copies the text; unless DT_NOPREFIX, an "&" before a character is dropped and marks that
  // character, "&&" stands for one "&", and a last "&" stays.
  void TakeText(const char16_t* text, size_t length);
  void BuildLines();
  // Draws units start..end on the baseline y, placed at x by the paint's alignment, with the
  // underlines of its mnemonics; returns the width of the run.
  SkScalar DrawLine(SkCanvas* canvas, SkScalar x, SkScalar y, size_t start, size_t end);
  // As DrawLine when the run fits the rectangle; else as many whole characters as fit
  // maxWidth together with "...", which follows them.
  SkScalar DrawLineWithEllipsis(SkCanvas* canvas, SkScalar x, SkScalar y, size_t start, size_t end,
                                SkScalar maxWidth);
  void DrawRun(SkCanvas* canvas, const char16_t* run, size_t count, SkScalar x, SkScalar y) const;
  SkScalar Measure(size_t start, size_t end) const;
  SkScalar MeasureUnits(const char16_t* units, size_t count) const {
    return paint_.measureText(units, count * sizeof(char16_t));
  }
  bool Drawing() const { return (format_ & DT_CALCRECT) == 0; }

  std::u16string text_;
  // Ascending indices into text_ of the characters that carried an "&".
  std::vector<size_t> mnemonics_;
  // (start, length) in code units.
  std::vector<std::pair<size_t, size_t>> lines_;
  UINT format_;
  SkRect rect_;
  const SkPaint& paint_;
};

void TextLayout::TakeText(const char16_t* text, size_t length) {
  if ((format_ & DT_NOPREFIX) != 0) {
    text_.assign(text, length);
    return;
  }
  text_.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == u'&' && i + 1 < length) {
      ++i;
      if (text[i] != u'&') mnemonics_.push_back(text_.size());
    }
    text_.push_back(text[i]);
  }
}

void TextLayout::BuildLines() {
  if ((format_ & DT_SINGLELINE) != 0) {
    lines_.emplace_back(0, text_.size());
    return;
  }
  SkScalar limit = rect_.width();
  if ((format_ & DT_CALCRECT) != 0 && limit < 1) limit = kMeasureWidthLimit;
  size_t position = 0;
  while (position < text_.size()) {
    const LineBreak next =
        BreakTextLine(paint_, text_.data() + position, text_.size() - position, limit);
    if (next.count + next.break_length == 0) break;
    lines_.emplace_back(position, next.count);
    position += next.count + next.break_length;
  }
}

SkRect TextLayout::Draw(SkCanvas* canvas) {
  SkPaint::FontMetrics metrics;
  paint_.getFontMetrics(&metrics);
  const SkScalar line_height = metrics.fBottom - metrics.fTop;
  SkScalar x = rect_.left();
  if (paint_.getTextAlign() == SkPaint::kCenter_Align) x += rect_.width() / 2;
  if (paint_.getTextAlign() == SkPaint::kRight_Align) x += rect_.width();
  SkScalar y = rect_.top() - metrics.fTop;
  const bool ellipsis = (format_ & kEllipsisFlags) != 0;

  canvas->save();
  canvas->clipRect(rect_, SkRegion::kIntersect_Op, false);
  SkRect result;
  if ((format_ & DT_SINGLELINE) != 0) {
    if ((format_ & DT_VCENTER) != 0) {
      y += (rect_.height() - line_height) / 2;
    } else if ((format_ & DT_BOTTOM) != 0) {
      y += rect_.height() - line_height;
    }
    const SkScalar width = ellipsis
                               ? DrawLineWithEllipsis(canvas, x, y, 0, text_.size(), rect_.width())
                               : DrawLine(canvas, x, y, 0, text_.size());
    result = SkRect::MakeLTRB(rect_.left(), rect_.top(), rect_.left() + width,
                              rect_.top() + line_height);
  } else {
    SkScalar widest = 0;
    for (const auto& [start, length] : lines_) {
      const bool fits = y + line_height + metrics.fTop <= rect_.bottom();
      // The first line that does not fit is drawn clipped, and ends the text.
      const SkScalar width = !fits && ellipsis ? DrawLineWithEllipsis(canvas, x, y, start,
                                                                      start + length, rect_.width())
                                               : DrawLine(canvas, x, y, start, start + length);
      widest = std::max(widest, width);
      y += line_height;
      if (!fits) break;
    }
    result = SkRect::MakeLTRB(rect_.left(), rect_.top(), rect_.left() + widest, y + metrics.fTop);
  }
  canvas->restore();
  return result;
}

SkScalar TextLayout::DrawLine(SkCanvas* canvas, SkScalar x, SkScalar y, size_t start, size_t end) {
  const SkScalar width = Measure(start, end);
  if (!Drawing()) return width;
  DrawRun(canvas, text_.data() + start, end - start, x, y);
  // The underlines are placed from the run's left edge, wherever the alignment put it.
  SkScalar left = x;
  if (paint_.getTextAlign() == SkPaint::kCenter_Align) left -= width / 2;
  if (paint_.getTextAlign() == SkPaint::kRight_Align) left -= width;
  for (size_t mnemonic : mnemonics_) {
    if (mnemonic < start || mnemonic >= end) continue;
    const size_t after = mnemonic + CharacterLength(text_, mnemonic, end);
    canvas->drawLine(left + Measure(start, mnemonic), y + 1, left + Measure(start, after), y + 1,
                     paint_);
  }
  return width;
}

SkScalar TextLayout::DrawLineWithEllipsis(SkCanvas* canvas, SkScalar x, SkScalar y, size_t start,
                                          size_t end, SkScalar maxWidth) {
  if (rect_.width() >= Measure(start, end)) return DrawLine(canvas, x, y, start, end);
  const SkScalar ellipsis_width = MeasureUnits(kEllipsis, kEllipsisLength);
  const SkScalar budget = maxWidth - ellipsis_width;
  SkScalar used = 0;
  size_t kept = start;
  while (kept < end) {
    const size_t next = kept + CharacterLength(text_, kept, end);
    const SkScalar width = Measure(kept, next);
    if (used + width > budget) break;
    used += width;
    kept = next;
  }
  if (Drawing()) {
    const std::u16string run = text_.substr(start, kept - start) + kEllipsis;
    DrawRun(canvas, run.data(), run.size(), x, y);
  }
  return used + ellipsis_width;
}

void TextLayout::DrawRun(SkCanvas* canvas, const char16_t* run, size_t count, SkScalar x,
                         SkScalar y) const {
  canvas->drawText(run, count * sizeof(char16_t), x, y, paint_);
}

SkScalar TextLayout::Measure(size_t start, size_t end) const {
  return MeasureUnits(text_.data() + start, end - start);
}

SkPaint::Align TextAlignOf(UINT format) {
  if ((format & DT_CENTER) != 0) return SkPaint::kCenter_Align;
  if ((format & DT_RIGHT) != 0) return SkPaint::kRight_Align;
  return SkPaint::kLeft_Align;
}

}  // namespace

SkRect DrawFormattedText(SkCanvas* canvas, const char16_t* text, int length, SkRect rect,
                         const SkPaint& paint, UINT format) {
  const size_t count =
      length < 0 ? std::char_traits<char16_t>::length(text) : static_cast<size_t>(length);
  TextLayout layout(text, count, rect, paint, format);
  return layout.Draw(canvas);
}

void SkiaDrawText(uifw::CPaintManagerUI* pm, const uifw::CUIString& text, RECT& rect, DWORD color,
                  int fontId, UINT format, sk_sp<SkShader> shader) {
  if (pm == nullptr) return;
  SkiaCanvasManager* manager = SkiaCanvasManager::GetInstance();
  SkCanvas* canvas = manager->GetCanvas(pm);
  // Without a window canvas, one without pixels still lets the text be measured.
  std::unique_ptr<SkCanvas> measuring;
  if (canvas == nullptr) {
    measuring = std::make_unique<SkCanvas>();
    canvas = measuring.get();
  }

  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setStyle(SkPaint::kStrokeAndFill_Style);
  paint.setStrokeWidth(0);
  paint.setTextEncoding(SkPaint::kUTF16_TextEncoding);
  if (shader) paint.setShader(shader.get());
  paint.setColor(color);
  paint.setTypeface(manager->GetTypeface(pm, fontId));
  if (const uifw::FontEntry* font = pm->GetFontInfo(fontId)) {
    paint.setUnderlineText(font->bUnderline);
    paint.setTextSize(DpiScaleFloat(pm, static_cast<float>(font->iSize)));
  }
  paint.setLCDRenderText(true);
  paint.setDevKernText(true);
  paint.setTextAlign(TextAlignOf(format));

  const std::u16string units = cr_base::WideToUTF16(std::wstring(text.GetData()));
  const SkRect area = DrawFormattedText(canvas, units.data(), static_cast<int>(units.size()),
                                        RectToSkRect(rect), paint, format);
  if ((format & DT_CALCRECT) != 0) {
    rect = RECT{static_cast<LONG>(area.left()), static_cast<LONG>(area.top()),
                static_cast<LONG>(area.right()), static_cast<LONG>(area.bottom())};
  }
}

}  // namespace uiext
