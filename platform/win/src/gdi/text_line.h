// One line of text shaped by Pango in a logical font: its width in whole pixels, the advance of
// every character, and its drawing.
#pragma once

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/cairo_handles.h"
#include "gdi/font.h"
#include "gdi/saturate.h"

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
  int ascent;  // whole pixels of ink above the baseline
};

class TextLine {
 public:
  // `underlined` is the index of one character to underline (a mnemonic), or npos.
  TextLine(PangoContext* context, const Font& font, std::wstring_view text,
           size_t underlined = std::wstring_view::npos);

  // The sum of the hinted whole-pixel advances, at most INT_MAX.
  int width() const { return Pixels(offsets_.back()); }
  // The width of the characters [from, to) as if they were measured alone: glyph positions are
  // whole pixels and nothing kerns or ligates, so advances add up.
  int Width(size_t from, size_t to) const { return Pixels(offsets_[to] - offsets_[from]); }
  size_t size() const { return offsets_.size() - 1; }
  // Pango's break and cursor opportunities before every character and at the end.
  const PangoLogAttr* log_attrs() const;
  // Whether every run goes left to right, so that characters stand in their order on screen.
  bool left_to_right() const { return left_to_right_; }
  InkBox ink() const;
  // Draws with the baseline at `baseline`, starting at `x`. Only the part of a long line inside
  // the clip is drawn.
  void Draw(cairo_t* cr, int x, int baseline, COLORREF color) const;

 private:
  static int Pixels(int64_t units);
  // A layout of the characters [from, to).
  GObjectPtr<PangoLayout> Layout(size_t from, size_t to) const;
  // Characters [from, to) laid out together.
  struct Piece {
    size_t from;
    size_t to;
    GObjectPtr<PangoLayout> layout;
  };
  // Keeps the break opportunities of all `size` characters where some were left out of the
  // shaped text or the line is laid out in pieces.
  void KeepLogAttrs(size_t size);
  // Pango units from the line's left end to the piece's.
  int64_t PieceStart(const Piece& piece) const;

  GObjectPtr<PangoContext> context_;
  PangoFontDescriptionPtr description_;
  bool underline_ = false;
  bool strike_out_ = false;
  bool left_to_right_ = true;  // every run: only then do advances run left to right on screen
  size_t underlined_ = std::wstring_view::npos;
  std::string utf8_;
  std::vector<uint32_t> byte_starts_;  // of every character, and the text's length last
  std::vector<int64_t> offsets_;       // Pango units before every character, and the total last
  std::vector<PangoLogAttr> attrs_;    // only where KeepLogAttrs keeps them
  // In the line's order; one piece unless the line changes direction often.
  std::vector<Piece> pieces_;
  bool reversed_ = false;  // the line reads right to left: its first piece stands rightmost
};

}  // namespace win_gdi
