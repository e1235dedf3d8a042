// Windows face names resolve to the installed fonts our own configuration maps them to.
#include "fonts/font_config.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace platform_fonts {
namespace {

TEST(FontConfigTest, MapsWindowsFaceNames) {
  struct Case {
    const char* face;
    int weight;
    bool italic;
    const char* family;
  };
  const Case cases[] = {
      {"微软雅黑", 400, false, "Noto Sans CJK SC"},
      {"Microsoft YaHei", 400, false, "Noto Sans CJK SC"},
      {"黑体", 400, false, "Noto Sans CJK SC"},
      {"宋体", 400, false, "Noto Serif CJK SC"},
      {"SimSun", 400, false, "Noto Serif CJK SC"},
      {"新宋体", 400, false, "Noto Serif CJK SC"},
      {"Tahoma", 400, false, "Liberation Sans"},
      {"Arial", 700, false, "Liberation Sans"},
      {"Segoe UI", 400, true, "Liberation Sans"},
      {"MS Shell Dlg", 400, false, "Liberation Sans"},
      {"Times New Roman", 400, false, "Liberation Serif"},
      {"Courier New", 400, false, "Liberation Mono"},
      {"Consolas", 400, false, "Liberation Mono"},
      {"No Such Face", 400, false, "Liberation Sans"},
      {"", 400, false, "Liberation Sans"},
  };
  for (const Case& c : cases) {
    const FaceMatch match = MatchFace(c.face, c.weight, c.italic);
    EXPECT_EQ(match.family, c.family) << c.face;
    EXPECT_FALSE(match.file.empty()) << c.face;
    EXPECT_GE(match.index, 0) << c.face;
  }
}

TEST(FontConfigTest, WeightAndSlantPickTheMatchingFile) {
  struct Case {
    int weight;
    bool italic;
    const char* file_suffix;
  };
  const Case cases[] = {
      {400, false, "LiberationSans-Regular.ttf"}, {699, false, "LiberationSans-Regular.ttf"},
      {700, false, "LiberationSans-Bold.ttf"},    {1200, false, "LiberationSans-Bold.ttf"},
      {400, true, "LiberationSans-Italic.ttf"},   {800, true, "LiberationSans-BoldItalic.ttf"},
  };
  for (const Case& c : cases) {
    const std::string file = MatchFace("Arial", c.weight, c.italic).file;
    EXPECT_TRUE(file.ends_with(c.file_suffix)) << c.weight << " " << c.italic << " " << file;
  }
  EXPECT_TRUE(MatchFace("微软雅黑", 700, false).file.ends_with("NotoSansCJK-Bold.ttc"));
}

TEST(FontConfigTest, LatinFacesFallBackToCjkForChineseText) {
  // The font a Latin face falls back to for a Chinese character must be Noto CJK.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Tahoma"));
  FcCharSet* chars = FcCharSetCreate();
  FcCharSetAddChar(chars, 0x6587);  // 文
  FcPatternAddCharSet(pattern, FC_CHARSET, chars);
  FcConfigSubstitute(FontConfig(), pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcFontSet* sorted = FcFontSort(FontConfig(), pattern, FcFalse, nullptr, &result);
  ASSERT_NE(sorted, nullptr);
  std::string family;
  for (int i = 0; i < sorted->nfont && family.empty(); ++i) {
    FcCharSet* font_chars = nullptr;
    FcChar8* name = nullptr;
    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &font_chars) == FcResultMatch &&
        FcCharSetHasChar(font_chars, 0x6587) &&
        FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch) {
      family = reinterpret_cast<const char*>(name);
    }
  }
  EXPECT_EQ(family, "Noto Sans CJK SC");
  FcFontSetDestroy(sorted);
  FcCharSetDestroy(chars);
  FcPatternDestroy(pattern);
}

TEST(FontConfigTest, BuiltOnceAcrossThreads) {
  std::vector<std::thread> threads;
  std::vector<FcConfig*> seen(8);
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] {
      seen[i] = FontConfig();
      MatchFace("Tahoma", 400, false);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (FcConfig* config : seen) EXPECT_EQ(config, seen[0]);
}

}  // namespace
}  // namespace platform_fonts
