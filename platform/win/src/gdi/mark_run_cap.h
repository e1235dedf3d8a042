// Runs of combining marks cut before shaping, as the stream-safe text format cuts them: every
// mark of a run stacks on one base, and the shaper's work on one cluster grows with its square.
#pragma once

namespace win_gdi {

// A character of a non-zero combining class: it joins the character before it.
bool IsNonStarter(wchar_t c);

class MarkRunCap {
 public:
  // Non-starters past this many in a row are not drawn.
  static constexpr int kMaxNonStarters = 30;

  // Whether the next character of a text is shaped: false for a non-starter past the cap, which
  // is left out of the shaped text.
  bool Keeps(wchar_t c);

 private:
  int non_starters_ = 0;
};

}  // namespace win_gdi
