// DrawTextW's layout: mnemonic prefixes, paragraphs, word breaking, end ellipsis, alignment
// and measuring, with lines of the font's cell height.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/device_context.h"
#include "gdi/text_cache.h"

namespace win_gdi {

class TextBox {
 public:
  // Lays `text` out for `rect` (logical coordinates) with the DT_* `format`.
  TextBox(DeviceContext& dc, std::wstring_view text, const RECT& rect, UINT format);

  // What DrawTextW returns: the text's height, or with DT_VCENTER or DT_BOTTOM the offset from
  // the rectangle's top to the text's bottom; at most INT_MAX.
  int Result() const;
  // DT_CALCRECT: the rectangle the text needs, its edges kept within the int range.
  RECT MeasuredRect() const;
  // Draws the lines the clip can show.
  void Draw();

 private:
  struct Span {
    std::wstring_view text;
    size_t underlined;  // index into `text`, or npos
  };
  struct Line {
    std::wstring text;
    size_t underlined;
    int64_t width;
  };
  // A paragraph being broken into lines.
  struct Paragraph {
    std::wstring_view text;
    size_t underlined;
    // Its break opportunities, before every character and at its end, when it is measured whole.
    std::vector<PangoLogAttr> attrs;
  };
  // Characters [from, to) of a paragraph shaped for their widths.
  struct MeasuredWindow {
    std::shared_ptr<const TextLine> line;
    size_t from = 0;
    size_t to = 0;
  };
  void AddParagraph(Span span);
  // Makes `window` hold [from, to): the whole paragraph when it is short, else a window from
  // `from`, so that a paragraph of millions of characters is shaped a window at a time (a line
  // longer than a window takes a window twice its length). The window is kept while it holds
  // what is asked.
  void Measure(const Paragraph& paragraph, size_t from, size_t to, MeasuredWindow* window) const;
  // The first break opportunity at or after `p`, found without shaping.
  size_t NextBreak(const Paragraph& paragraph, size_t p) const;
  // `measured`, when given, holds `text` from its character `offset` on.
  void AddLine(std::wstring_view text, size_t underlined, const TextLine* measured = nullptr,
               size_t offset = 0);
  std::shared_ptr<const TextLine> Shape(std::wstring_view text, size_t underlined) const;

  // Drawing lays out only what can show; measuring (DT_CALCRECT) lays out everything.
  bool Measuring() const { return (format_ & DT_CALCRECT) != 0; }
  // Whether the lines laid out already reach below what the drawing can show.
  bool PastShownBottom() const;
  // How far past their advances glyphs may reach.
  int64_t Reach() const;
  // Whether a line's start is what shows at the rectangle's left edge.
  bool ShowsLineStarts() const { return !(format_ & (DT_CENTER | DT_RIGHT | DT_RTLREADING)); }
  // The width from a line's start past which a drawn line is cut: what the rectangle shows of a
  // line that starts at its left edge, or, where alignment or direction decides what shows,
  // the width of the rectangle or the visible part, whichever is wider.
  int64_t ShownWidth() const;
  // The end of the longest start of `text` from `from` whose characters could all show within
  // `width`: a character that shows moves the pen a pixel at least or is a mark on one.
  static size_t ShownEnd(std::wstring_view text, size_t from, int64_t width);
  // The line shaped as far as it can show: a start of it when it is long.
  std::shared_ptr<const TextLine> ShapeShown(std::wstring_view text, size_t underlined) const;
  // Writes one line to the log the first time a line is cut where its start is not what shows.
  void NoteCut(const TextLine& start) const;
  int64_t MaxWidth() const { return int64_t{rect_.right} - rect_.left; }
  int LineHeight() const;
  int64_t TextTop() const;
  int64_t TextHeight() const { return static_cast<int64_t>(lines_.size()) * LineHeight(); }

  DeviceContext& dc_;
  const Font& font_;
  const RECT rect_;
  const UINT format_;
  TextCache& cache_;
  // What drawing can show: the clip box, cut to the rectangle unless DT_NOCLIP; logical.
  RECT shown_ = {0, 0, 0, 0};
  std::vector<Line> lines_;
};

}  // namespace win_gdi
