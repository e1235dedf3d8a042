// Published vertical metrics of the Windows faces that markup names most.
#include "fonts/windows_face_metrics.h"

#include <array>
#include <cctype>

namespace platform_fonts {
namespace {

// Their line gaps are zero and their hhea ascent and descent equal the Windows ones, so these
// faces have no external leading on Windows.
constexpr std::array<WindowsFaceMetrics, 6> kFaces = {{
    {"SimSun", "宋体", "Noto Sans Mono CJK SC", 256, 220, 36},
    {"NSimSun", "新宋体", "Noto Sans Mono CJK SC", 256, 220, 36},
    {"Microsoft YaHei", "微软雅黑", "Noto Sans CJK SC", 2048, 2167, 536},
    {"Segoe UI", "", "Liberation Sans", 2048, 2210, 514},
    {"Tahoma", "", "Tahoma", 2048, 2049, 423},
    {"Verdana", "", "DejaVu Sans", 2048, 2059, 430},
}};

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::span<const WindowsFaceMetrics> AllWindowsFaceMetrics() { return kFaces; }

const WindowsFaceMetrics* FindWindowsFaceMetrics(std::string_view face_utf8) {
  for (const WindowsFaceMetrics& row : kFaces) {
    if (EqualIgnoringAsciiCase(face_utf8, row.face) ||
        (!row.local_name.empty() && face_utf8 == row.local_name)) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace platform_fonts
