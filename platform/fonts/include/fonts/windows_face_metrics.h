// The vertical metrics of Windows faces that are drawn with a substitute here, so that text takes
// the height it takes on Windows while its glyphs come from the installed substitute.
#pragma once

#include <span>
#include <string_view>

namespace platform_fonts {

struct WindowsFaceMetrics {
  std::string_view face;        // the Windows face name
  std::string_view local_name;  // the name a Chinese system also knows it by, or empty
  std::string_view substitute;  // the installed family that stands in for it
  int units_per_em;
  int win_ascent;   // the OS/2 table's usWinAscent
  int win_descent;  // the OS/2 table's usWinDescent
};

// Every Windows face whose metrics are known here.
std::span<const WindowsFaceMetrics> AllWindowsFaceMetrics();

// The row of a face name (UTF-8; Latin names match without regard to case), or null.
const WindowsFaceMetrics* FindWindowsFaceMetrics(std::string_view face_utf8);

}  // namespace platform_fonts
