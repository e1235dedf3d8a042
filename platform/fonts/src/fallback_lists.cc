// Fallback lists of fonts, sorted once for the process whatever size a font is asked in.
#include "fonts/fallback_lists.h"

#include <algorithm>
#include <set>
#include <span>
#include <utility>

#include "fonts/font_config.h"

namespace platform_fonts {
namespace {

std::vector<FcPattern*> FontsOf(FcFontSet** sets, int count) {
  std::vector<FcPattern*> fonts;
  for (int i = 0; i < count; ++i) {
    if (sets[i]) fonts.insert(fonts.end(), sets[i]->fonts, sets[i]->fonts + sets[i]->nfont);
  }
  return fonts;
}

int LastResortRankOf(FcPattern* font) {
  FcChar8* family = nullptr;
  return FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch
             ? LastResortRank(reinterpret_cast<const char*>(family))
             : 0;
}

// Last-resort fonts end every list whatever they carry (the colour emoji face carries its bitmaps'
// pixel size), so what they alone carry changes no list.
ObjectSetPtr ObjectsCarriedBy(const std::vector<FcPattern*>& fonts) {
  // Object names are fontconfig's own, one string per object, kept for the life of the process.
  std::set<const char*> names;
  for (FcPattern* font : fonts) {
    if (LastResortRankOf(font) > 0) continue;
    FcPatternIter it;
    FcPatternIterStart(font, &it);
    for (bool more = FcPatternIterIsValid(font, &it); more; more = FcPatternIterNext(font, &it))
      names.insert(FcPatternIterGetObject(font, &it));
  }
  ObjectSetPtr objects(FcObjectSetCreate());
  for (const char* name : names) {
    if (!objects || !FcObjectSetAdd(objects.get(), name)) return nullptr;
  }
  return objects;
}

// Equal values alone do not make equal patterns: a family bound strongly weighs more.
bool SamePattern(const FcPattern* a, const FcPattern* b) {
  if (!FcPatternEqual(a, b)) return false;
  FcPatternIter ia, ib;
  FcPatternIterStart(a, &ia);
  FcPatternIterStart(b, &ib);
  // The iterator stays on the last element once it ends: what Next returns tells the end.
  for (bool more = FcPatternIterIsValid(a, &ia); more;
       more = FcPatternIterNext(a, &ia) && FcPatternIterNext(b, &ib)) {
    for (int i = 0; i < FcPatternIterValueCount(a, &ia); ++i) {
      FcValue value;
      FcValueBinding binding_a = FcValueBindingWeak, binding_b = FcValueBindingWeak;
      FcPatternIterGetValue(a, &ia, i, &value, &binding_a);
      FcPatternIterGetValue(b, &ib, i, &value, &binding_b);
      if (binding_a != binding_b) return false;
    }
  }
  return true;
}

// A set of the fonts, each referenced anew; null when memory runs out. With `trim`, as fontconfig
// trims a sorted list: fonts that carry no coverage are left out, and after the first font so is
// every font that covers no character the fonts before it leave uncovered.
FontSetPtr SetOf(std::span<FcPattern* const> fonts, FcBool trim) {
  FontSetPtr set(FcFontSetCreate());
  CharSetPtr covered(trim ? FcCharSetCreate() : nullptr);
  if (!set || (trim && !covered)) return nullptr;
  for (size_t i = 0; i < fonts.size(); ++i) {
    FcBool adds_characters = FcFalse;
    if (trim) {
      FcCharSet* characters = nullptr;
      if (FcPatternGetCharSet(fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch) continue;
      if (!FcCharSetMerge(covered.get(), characters, &adds_characters)) return nullptr;
      if (i != 0 && !adds_characters) continue;
    }
    FcPatternReference(fonts[i]);
    if (!FcFontSetAdd(set.get(), fonts[i])) {
      FcPatternDestroy(fonts[i]);
      return nullptr;
    }
  }
  return set;
}

FcFontSet* CopyOf(const FcFontSet& set) {
  return SetOf({set.fonts, static_cast<size_t>(set.nfont)}, FcFalse).release();
}

}  // namespace

FallbackLists::FallbackLists(SortFunction sort) : sort_(sort) {}

FallbackLists::~FallbackLists() { UseFonts({}); }

FontSetPtr FallbackLists::SortLastResortsLast(FcConfig* config, FcFontSet** sets, int count,
                                              FcPattern* pattern, FcBool trim,
                                              FcResult* result) const {
  // Untrimmed first: a last-resort font sorted early would trim away fonts it covers.
  FontSetPtr sorted(sort_(config, sets, count, pattern, FcFalse, nullptr, result));
  if (!sorted) return nullptr;
  std::vector<std::pair<int, FcPattern*>> ranked;
  ranked.reserve(static_cast<size_t>(sorted->nfont));
  for (int i = 0; i < sorted->nfont; ++i)
    ranked.emplace_back(LastResortRankOf(sorted->fonts[i]), sorted->fonts[i]);
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<FcPattern*> fonts;
  fonts.reserve(ranked.size());
  for (const auto& [rank, font] : ranked) fonts.push_back(font);
  return SetOf(fonts, trim);
}

void FallbackLists::UseFonts(std::vector<FcPattern*> fonts) {
  lists_.clear();
  for (FcPattern* font : fonts_) FcPatternDestroy(font);
  fonts_ = std::move(fonts);
  for (FcPattern* font : fonts_) FcPatternReference(font);
  carried_ = ObjectsCarriedBy(fonts_);
}

FcFontSet* FallbackLists::Sort(FcConfig* config, FcFontSet** sets, int count, FcPattern* pattern,
                               FcBool trim, FcResult* result) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<FcPattern*> fonts = FontsOf(sets, count);
  if (fonts != fonts_) UseFonts(std::move(fonts));
  PatternPtr key(carried_ ? FcPatternFilter(pattern, carried_.get()) : nullptr);
  if (!key) return SortLastResortsLast(config, sets, count, pattern, trim, result).release();
  const FcChar32 hash = FcPatternHash(key.get());
  for (auto [it, end] = lists_.equal_range(hash); it != end; ++it) {
    const List& list = it->second;
    if (list.config == config && list.trim == trim && SamePattern(list.key.get(), key.get())) {
      *result = list.result;
      return CopyOf(*list.fonts);
    }
  }
  FcResult sorted_result = FcResultNoMatch;
  FontSetPtr sorted = SortLastResortsLast(config, sets, count, pattern, trim, &sorted_result);
  *result = sorted_result;
  if (!sorted) return nullptr;
  FcFontSet* copy = CopyOf(*sorted);
  lists_.emplace(hash, List{config, std::move(key), trim, sorted_result, std::move(sorted)});
  return copy;
}

}  // namespace platform_fonts
