// One fallback list per font: every size of it gets the list fontconfig would sort for it.
#include "fonts/fallback_lists.h"

#include <gtest/gtest.h>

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

// The fonts fontconfig itself sorts for `pattern`.
std::vector<FcPattern*> SortedByFontconfig(FcFontSet* fonts, FcPattern* pattern) {
  FcResult result = FcResultNoMatch;
  FontSetPtr sorted(FcFontSetSort(FontConfig(), &fonts, 1, pattern, FcTrue, nullptr, &result));
  return FontsIn(sorted.get());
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
