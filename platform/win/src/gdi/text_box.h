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
  // `measured`, when given, holds `text` from its character `offset` on.
  void AddLine(std::wstring_view text, size_t underlined, const TextLine* measured = nullptr,
               size_t offset = 0);
  std::shared_ptr<const TextLine> Shape(std::wstring_view text, size_t underlined) const;
  // Whether only the start of a line can show: it is drawn left-aligned, clipped to the
  // rectangle, on a transparent background, and nothing measures it.
  bool ShowsOnlyLineStarts() const;
  // The line shaped as far as the rectangle can show it: a start of it when it is long.
  std::shared_ptr<const TextLine> ShapeShownStart(std::wstring_view text, size_t underlined) const;
  int64_t MaxWidth() const { return int64_t{rect_.right} - rect_.left; }
  int LineHeight() const;
  int64_t TextTop() const;
  int64_t TextHeight() const { return static_cast<int64_t>(lines_.size()) * LineHeight(); }

  DeviceContext& dc_;
  const Font& font_;
  const RECT rect_;
  const UINT format_;
  TextCache& cache_;
  std::vector<Line> lines_;
};

}  // namespace win_gdi
