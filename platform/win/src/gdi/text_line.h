// One line of text shaped by Pango in a logical font: its width in whole pixels and its drawing.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "gdi/cairo_handles.h"
#include "gdi/font.h"

namespace win_gdi {

// Advanced whenever fonts are added to the configuration, so that Pango font maps made before
// are replaced.
std::atomic<unsigned>& FontGeneration();

// A Pango context for the font's language: the process's font configuration, grayscale
// anti-aliasing, hinted metrics and whole-pixel glyph positions, as the real system measures.
GObjectPtr<PangoContext> CreateTextContext(const Font& font, bool right_to_left);

struct InkBox {
  int left;   // from the pen position
  int width;  // of the ink
  int advance;
};

class TextLine {
 public:
  // `underlined` is the index of one character to underline (a mnemonic), or npos.
  TextLine(PangoContext* context, const Font& font, std::wstring_view text,
           size_t underlined = std::wstring_view::npos);

  // The sum of the hinted whole-pixel advances.
  int width() const { return width_; }
  InkBox ink() const;
  // Draws with the baseline at `baseline`, starting at `x`.
  void Draw(cairo_t* cr, int x, int baseline, COLORREF color) const;

 private:
  GObjectPtr<PangoLayout> layout_;
  int logical_x_ = 0;
  int width_ = 0;
};

}  // namespace win_gdi
