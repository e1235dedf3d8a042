// Fallback lists of fonts, sorted once for the process whatever size a font is asked in.
#pragma once

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "fonts/fontconfig_handles.h"

namespace platform_fonts {

// A font's fallback list (every font, ordered by how well it stands in for the one asked) weighs
// only what the fonts themselves carry: family, style, language, coverage. None of the mapped faces
// carries a size, so one list serves every size of a font; Pango would sort anew for each size of
// each font, in each of its font maps. The last-resort families (LastResortRank) end every
// list in their order, so that they take only characters no other font holds.
class FallbackLists {
 public:
  using SortFunction = FcFontSet* (*)(FcConfig*, FcFontSet**, int, FcPattern*, FcBool, FcCharSet**,
                                      FcResult*);

  // `sort` is fontconfig's FcFontSetSort, or what stands for it.
  explicit FallbackLists(SortFunction sort);
  ~FallbackLists();
  FallbackLists(const FallbackLists&) = delete;
  FallbackLists& operator=(const FallbackLists&) = delete;

  // What sort(config, sets, count, pattern, trim, nullptr, result) gives with the last-resort
  // fonts moved behind the others before the list is trimmed, sorted only the first time a
  // pattern differs in what the fonts carry. The caller owns the set. Thread-safe.
  FcFontSet* Sort(FcConfig* config, FcFontSet** sets, int count, FcPattern* pattern, FcBool trim,
                  FcResult* result);

 private:
  struct List {
    FcConfig* config;
    PatternPtr key;
    FcBool trim;
    FcResult result;
    FontSetPtr fonts;
  };

  // Starts over when other fonts are sorted (fonts were added).
  void UseFonts(std::vector<FcPattern*> fonts);
  FontSetPtr SortLastResortsLast(FcConfig* config, FcFontSet** sets, int count, FcPattern* pattern,
                                 FcBool trim, FcResult* result) const;

  const SortFunction sort_;
  std::mutex mutex_;
  std::vector<FcPattern*> fonts_;                  // each referenced while it is here
  ObjectSetPtr carried_;                           // every object some font carries
  std::unordered_multimap<FcChar32, List> lists_;  // by the hash of the key
};

}  // namespace platform_fonts
