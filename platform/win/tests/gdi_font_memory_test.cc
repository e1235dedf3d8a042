// Fonts registered from memory with AddFontMemResourceEx.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gdi_test_util.h"
#include "windows.h"

namespace {

// The bytes of an installed font file.
std::vector<char> ReadFontFile(const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  // Fontconfig expects both substitutions before matching. The match is the closest installed
  // font, not necessarily the family asked for.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* font = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  FcPatternGetString(font, FC_FILE, 0, &file);
  // The path belongs to the matched pattern, so the file has to be opened before that pattern is
  // destroyed.
  std::ifstream in(reinterpret_cast<const char*>(file), std::ios::binary);
  FcPatternDestroy(font);
  FcPatternDestroy(pattern);
  // Stream buffer iterators keep every byte, whitespace included. A file that did not open yields
  // an empty vector, which the caller checks.
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

TEST(GdiFontMemoryTest, RegistersTheFacesOfAFontFile) {
  std::vector<char> bytes = ReadFontFile("DejaVu Sans");
  ASSERT_FALSE(bytes.empty());
  DWORD count = 0;
  HANDLE fonts =
      AddFontMemResourceEx(bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &count);
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(count, 1u);
  // The bytes may go at once; text still measures afterwards.
  bytes.clear();
  EXPECT_GT(gdi_test::TextExtentIn(L"DejaVu Sans", -16, L"abc").cx, 0);
  EXPECT_TRUE(RemoveFontMemResourceEx(fonts));
  // The handle is spent after the first removal, so a second one must fail.
  EXPECT_FALSE(RemoveFontMemResourceEx(fonts));
}

TEST(GdiFontMemoryTest, RefusesBytesThatHoldNoFont) {
  char garbage[64] = "not a font at all";
  DWORD count = 7;
  EXPECT_EQ(AddFontMemResourceEx(garbage, sizeof(garbage), nullptr, &count), nullptr);
  // Missing data is refused even with a non-zero size; the next call shows that the count pointer
  // is required too.
  EXPECT_EQ(AddFontMemResourceEx(nullptr, 10, nullptr, &count), nullptr);
  EXPECT_EQ(AddFontMemResourceEx(garbage, sizeof(garbage), nullptr, nullptr), nullptr);
  EXPECT_FALSE(RemoveFontMemResourceEx(nullptr));
}

}  // namespace
