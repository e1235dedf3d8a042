// DrawTextW's layout: mnemonic prefixes, paragraphs, word breaking, end ellipsis, alignment
// and measuring, with lines of the font's cell height.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gdi/device_context.h"
#include "gdi/text_line.h"

namespace win_gdi {

class TextBox {
 public:
  // Lays `text` out for `rect` (logical coordinates) with the DT_* `format`.
  TextBox(DeviceContext& dc, std::wstring_view text, const RECT& rect, UINT format);

  // What DrawTextW returns: the text's height, or with DT_VCENTER or DT_BOTTOM the offset from
  // the rectangle's top to the text's bottom.
  int Result() const;
  // DT_CALCRECT: the rectangle the text needs.
  RECT MeasuredRect() const;
  void Draw();

 private:
  struct Span {
    std::wstring_view text;
    size_t underlined;  // index into `text`, or npos
  };
  void AddParagraph(Span paragraph);
  void AddLine(std::wstring_view text, size_t underlined);
  int MeasureWidth(std::wstring_view text) const;
  int LineHeight() const;
  int TextTop() const;

  DeviceContext& dc_;
  const Font& font_;
  const RECT rect_;
  const UINT format_;
  GObjectPtr<PangoContext> context_;
  std::wstring shown_;
  std::vector<TextLine> lines_;
};

}  // namespace win_gdi
