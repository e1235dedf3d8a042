// One fallback list per font: every size of it gets the list fontconfig would sort for it.
#include "fonts/fallback_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "fonts/font_config.h"

namespace platform_fonts {
namespace {

std::atomic<int> sorts{0};

FcFontSet* CountedSort(FcConfig* config, FcFontSet** sets, int count, FcPattern* pattern,
                       FcBool trim, FcCharSet** coverage, FcResult* result) {
  ++sorts;
  return FcFontSetSort(config, sets, count, pattern, trim, coverage, result);
}

// A font as Pango asks for it: a face name in a size, for a language.
PatternPtr FontPattern(const char* family, double pixels, const char* language,
                       FcValueBinding binding = FcValueBindingWeak) {
  PatternPtr pattern(FcPatternCreate());
  FcValue name = {};
  name.type = FcTypeString;
  name.u.s = reinterpret_cast<const FcChar8*>(family);
  if (binding == FcValueBindingStrong) {
    FcPatternAdd(pattern.get(), FC_FAMILY, name, FcTrue);
  } else {
    FcPatternAddWeak(pattern.get(), FC_FAMILY, name, FcTrue);
  }
  FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixels);
  FcPatternAddDouble(pattern.get(), FC_SIZE, pixels * 0.75);
  FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language));
  FcConfigSubstitute(FontConfig(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

std::vector<FcPattern*> FontsIn(const FcFontSet* set) {
  return set ? std::vector<FcPattern*>(set->fonts, set->fonts + set->nfont)
             : std::vector<FcPattern*>();
}

std::string FamilyOf(FcPattern* font) {
  FcChar8* family = nullptr;
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(family);
}

// The fonts fontconfig itself sorts for `pattern` from all but the last-resort fonts, then the
// last-resort ones in their order: they hold characters that no other font holds.
std::vector<FcPattern*> SortedByFontconfig(FcFontSet* fonts, FcPattern* pattern) {
  FontSetPtr others(FcFontSetCreate());
  std::vector<FcPattern*> last_resorts;
  for (FcPattern* font : FontsIn(fonts)) {
    if (LastResortRank(FamilyOf(font)) > 0) {
      last_resorts.push_back(font);
    } else {
      FcPatternReference(font);
      FcFontSetAdd(others.get(), font);
    }
  }
  FcFontSet* sortable = others.get();
  FcResult result = FcResultNoMatch;
  FontSetPtr sorted(FcFontSetSort(FontConfig(), &sortable, 1, pattern, FcTrue, nullptr, &result));
  std::vector<FcPattern*> list = FontsIn(sorted.get());
  std::stable_sort(last_resorts.begin(), last_resorts.end(), [](FcPattern* a, FcPattern* b) {
    return LastResortRank(FamilyOf(a)) < LastResortRank(FamilyOf(b));
  });
  list.insert(list.end(), last_resorts.begin(), last_resorts.end());
  return list;
}

std::vector<FcPattern*> SortedByLists(FallbackLists& lists, FcFontSet* fonts, FcPattern* pattern) {
  FcResult result = FcResultNoMatch;
  FontSetPtr sorted(lists.Sort(FontConfig(), &fonts, 1, pattern, FcTrue, &result));
  EXPECT_EQ(result, FcResultMatch);
  return FontsIn(sorted.get());
}

TEST(FallbackListsTest, EachFontIsSortedOnceForEverySizeAsFontconfigSortsIt) {
  FcFontSet* fonts = FcConfigGetFonts(FontConfig(), FcSetSystem);
  ASSERT_NE(fonts, nullptr);
  struct Case {
    const char* family;
    const char* language;
    FcValueBinding binding;
  };
  // Face names with their own lists, and a language or a binding that changes a list.
  const Case cases[] = {
      {"Arial", "en", FcValueBindingWeak},       {"Arial", "zh-cn", FcValueBindingWeak},
      {"微软雅黑", "zh-cn", FcValueBindingWeak}, {"Tahoma", "en", FcValueBindingWeak},
      {"Courier New", "en", FcValueBindingWeak}, {"Courier New", "en", FcValueBindingStrong},
  };
  FallbackLists lists(CountedSort);
  sorts = 0;
  for (double pixels : {12.0, 16.0, 21.5}) {
    for (const Case& c : cases) {
      const PatternPtr pattern = FontPattern(c.family, pixels, c.language, c.binding);
      const std::vector<FcPattern*> expected = SortedByFontconfig(fonts, pattern.get());
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(SortedByLists(lists, fonts, pattern.get()), expected)
          << c.family << " " << c.language << " " << pixels;
    }
  }
  EXPECT_EQ(sorts, static_cast<int>(std::size(cases)));
}

TEST(FallbackListsTest, OtherFontsAreSortedAnew) {
  // As when the process adds a font: the same pattern over another set of fonts.
  FcFontSet* all = FcConfigGetFonts(FontConfig(), FcSetSystem);
  ASSERT_NE(all, nullptr);
  ASSERT_GT(all->nfont, 2);
  FontSetPtr fewer(FcFontSetCreate());
  for (int i = 0; i < all->nfont; i += 2) {
    FcPatternReference(all->fonts[i]);
    FcFontSetAdd(fewer.get(), all->fonts[i]);
  }
  const PatternPtr pattern = FontPattern("Arial", 16, "zh-cn");
  FallbackLists lists(CountedSort);
  sorts = 0;
  for (FcFontSet* fonts : {all, fewer.get(), all}) {
    EXPECT_EQ(SortedByLists(lists, fonts, pattern.get()), SortedByFontconfig(fonts, pattern.get()));
  }
  EXPECT_EQ(sorts, 3);
}

// The family of the first font of the list that holds the character, as Pango picks it.
std::string FamilyFor(const std::vector<FcPattern*>& list, FcChar32 character) {
  for (FcPattern* font : list) {
    FcCharSet* characters = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
        FcCharSetHasChar(characters, character)) {
      return FamilyOf(font);
    }
  }
  return {};
}

// A character in a face asked for at 16 pixels in a language, and the family that draws it.
struct FallbackCase {
  const char* family;
  const char* language;
  FcChar32 character;
  const char* expected;
};

std::vector<FcPattern*> FallbackListFor(FallbackLists& lists, FcFontSet* fonts,
                                        const FallbackCase& c) {
  const PatternPtr pattern = FontPattern(c.family, 16, c.language);
  return SortedByLists(lists, fonts, pattern.get());
}

TEST(FallbackListsTest, TheLastResortFacesTakeOnlyWhatNoOtherFontHolds) {
  FcFontSet* fonts = FcConfigGetFonts(FontConfig(), FcSetSystem);
  ASSERT_NE(fonts, nullptr);
  // Fontconfig sorts the symbol face ahead of some faces of other names, which also hold a few
  // of its characters (a curly loop, a mathematical digamma); the colour emoji face comes after
  // the symbol face, which holds the older emoji of both.
  const FallbackCase cases[] = {
      {"微软雅黑", "zh-cn", 0x27BF, "DejaVu Sans Mono"},
      {"Arial", "en", 0x27BF, "DejaVu Sans Mono"},
      {"Tahoma", "en", 0x1D7CB, "DejaVu Serif"},
      {"微软雅黑", "zh-cn", 0x1F44D, "Symbola"},
      {"Tahoma", "en", 0x1F642, "Symbola"},
      {"Tahoma", "en", 0x6587, "Noto Sans CJK SC"},
      {"微软雅黑", "zh-cn", 0x1F970, "Noto Color Emoji"},
      {"Arial", "en", 0x1FAF6, "Noto Color Emoji"},
  };
  FallbackLists lists(CountedSort);
  for (const FallbackCase& c : cases) {
    const std::vector<FcPattern*> list = FallbackListFor(lists, fonts, c);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(FamilyFor(list, c.character), c.expected)
        << c.family << " " << std::hex << c.character;
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(FamilyOf(list[list.size() - 2]), "Symbola") << c.family;
    EXPECT_EQ(FamilyOf(list.back()), "Noto Color Emoji") << c.family;
  }
}

TEST(FallbackListsTest, ScriptsFallBackToFacesOfTheirOwn) {
  FcFontSet* fonts = FcConfigGetFonts(FontConfig(), FcSetSystem);
  ASSERT_NE(fonts, nullptr);
  // Tahoma's own Thai letters are looped; other faces link to a loopless UI face.
  const FallbackCase cases[] = {
      {"Tahoma", "zh-cn", 0x0E2A, "Noto Looped Thai UI"},
      {"Tahoma", "th", 0x0E2A, "Noto Looped Thai UI"},
      {"微软雅黑", "zh-cn", 0x0E2A, "Noto Sans Thai UI"},
      {"Arial", "en", 0x0E2A, "Noto Sans Thai UI"},
      {"Arial", "en", 0x0928, "Noto Sans Devanagari UI"},
      {"宋体", "zh-cn", 0x0928, "Noto Sans Devanagari UI"},
      {"Arial", "en", 0x0995, "Noto Sans Bengali UI"},
      {"Arial", "en", 0x0A15, "Noto Sans Gurmukhi UI"},
      {"Arial", "en", 0x0A95, "Noto Sans Gujarati UI"},
      {"Arial", "en", 0x0B15, "Noto Sans Oriya UI"},
      {"Arial", "en", 0x0B95, "Noto Sans Tamil UI"},
      {"Arial", "en", 0x0C15, "Noto Sans Telugu UI"},
      {"Arial", "en", 0x0C95, "Noto Sans Kannada UI"},
      {"Arial", "en", 0x0D15, "Noto Sans Malayalam UI"},
      {"Arial", "en", 0x0D9A, "Noto Sans Sinhala UI"},
      {"Arial", "en", 0x1780, "Noto Sans Khmer UI"},
      {"Arial", "en", 0x1000, "Noto Sans Myanmar UI"},
      {"Arial", "en", 0x1200, "Abyssinica SIL"},
      {"Arial", "en", 0x10D0, "DejaVu Sans"},
      {"Arial", "en", 0x0531, "DejaVu Sans"},
      {"微软雅黑", "zh-cn", 0x0E81, "DejaVu Sans"},
      {"Tahoma", "en", 0x0E81, "DejaVu Sans"},
  };
  FallbackLists lists(CountedSort);
  for (const FallbackCase& c : cases) {
    EXPECT_EQ(FamilyFor(FallbackListFor(lists, fonts, c), c.character), c.expected)
        << c.family << " " << c.language << " " << std::hex << c.character;
  }
}

TEST(FallbackListsTest, ThreadsShareOneList) {
  FcFontSet* fonts = FcConfigGetFonts(FontConfig(), FcSetSystem);
  ASSERT_NE(fonts, nullptr);
  const PatternPtr pattern = FontPattern("Arial", 16, "zh-cn");
  const std::vector<FcPattern*> expected = SortedByFontconfig(fonts, pattern.get());
  FallbackLists lists(CountedSort);
  sorts = 0;
  std::vector<std::vector<FcPattern*>> seen(8);
  std::vector<std::thread> threads;
  for (std::vector<FcPattern*>& list : seen) {
    threads.emplace_back([&] { list = SortedByLists(lists, fonts, pattern.get()); });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::vector<FcPattern*>& list : seen) EXPECT_EQ(list, expected);
  EXPECT_EQ(sorts, 1);
}

}  // namespace
}  // namespace platform_fonts
