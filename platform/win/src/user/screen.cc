// The one primary monitor: its size and DPI, from SKINSHOT_SCREEN ("WxH") and SKINSHOT_DPI.
#include "user/screen.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace win_stand_in {

namespace {

constexpr Screen kDefaultScreen = {1920, 1080, 96};

// A whole decimal number in [low, high], nothing else.
std::optional<long> ParseNumber(const std::string& text, long low, long high) {
  // std::stol throws on empty text and on overflow; nine digits fit even a 32-bit long.
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  long value = std::stol(text);
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Only the address of this variable is used, as a unique handle value that stays the same while
// the program runs.
char g_primary_monitor;

}  // namespace

Screen PrimaryScreen() {
  Screen screen = kDefaultScreen;
  if (const char* size = std::getenv("SKINSHOT_SCREEN")) {
    std::string text = size;
    size_t x = text.find_first_of("xX");
    if (x != std::string::npos) {
      auto width = ParseNumber(text.substr(0, x), 1, 32767);
      auto height = ParseNumber(text.substr(x + 1), 1, 32767);
      // The size is taken as a pair: "800x" leaves both sides at their defaults instead of mixing
      // 800 with the default height. A second "x" ends up in the height text and makes it fail as
      // well.
      if (width && height) {
        screen.width = *width;
        screen.height = *height;
      }
    }
  }
  if (const char* dpi = std::getenv("SKINSHOT_DPI")) {
    if (auto value = ParseNumber(dpi, 24, 960)) screen.dpi = static_cast<UINT>(*value);
  }
  return screen;
}

HMONITOR PrimaryMonitor() { return reinterpret_cast<HMONITOR>(&g_primary_monitor); }

}  // namespace win_stand_in
