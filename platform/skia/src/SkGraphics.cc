// SkGraphics: the cache limits, remembered only (Cairo keeps its own glyph caches).
#include "SkGraphics.h"

#include <atomic>

namespace {

std::atomic<int> g_font_cache_count_limit{2048};

}  // namespace

int SkGraphics::SetFontCacheCountLimit(int count) {
  return g_font_cache_count_limit.exchange(count);
}
