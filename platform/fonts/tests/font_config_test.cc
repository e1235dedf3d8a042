// Windows face names resolve to the installed fonts our own configuration maps them to.
#include "fonts/font_config.h"

#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace platform_fonts {
namespace {

// Checks the path from a Windows face name to an installed font: the family, file and face index
// that MatchFace picks, the widths that file gives, and the fonts left in the configuration behind
// it. The tests are mostly tables of cases run through MatchFace, while two query fontconfig
// directly for the set of fonts and for the fallback order. The last one calls in from several
// threads at once. The expected values depend on the font packages installed on the machine.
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
      {"宋体", 400, false, "Noto Sans Mono CJK SC"},
      {"SimSun", 700, false, "Noto Sans Mono CJK SC"},
      {"新宋体", 400, false, "Noto Sans Mono CJK SC"},
      {"楷体", 400, false, "Noto Serif CJK SC"},
      {"Tahoma", 400, false, "Tahoma"},
      {"Tahoma", 700, true, "Tahoma"},
      {"Verdana", 400, false, "DejaVu Sans"},
      {"Arial", 700, false, "Liberation Sans"},
      {"Segoe UI", 400, true, "Liberation Sans"},
      {"MS Shell Dlg", 400, false, "Liberation Sans"},
      {"Times New Roman", 400, false, "Liberation Serif"},
      {"Courier New", 400, false, "Liberation Mono"},
      {"Consolas", 400, false, "Liberation Mono"},
      {"No Such Face", 400, false, "Liberation Sans"},
      {"", 400, false, "Liberation Sans"},
  };
  // The last two rows, an unknown name and an empty one, must still give a usable file, so a
  // caller gets a font for them too.
  for (const Case& c : cases) {
    const FaceMatch match = MatchFace(c.face, c.weight, c.italic);
    EXPECT_EQ(match.family, c.family) << c.face;
    EXPECT_FALSE(match.file.empty()) << c.face;
    EXPECT_GE(match.index, 0) << c.face;
  }
}

// The width of a UTF-32 text in the face's own advances, each rounded to whole pixels as Windows
// sets glyphs at these sizes: FreeType on the face file alone, with nothing of our text layout.
int AdvanceWidth(const FaceMatch& match, int pixels, std::u32string_view text) {
  struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
  };
  struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
  };
  FT_Library raw_library = nullptr;
  // No expected width is negative, so -1 from this or a later failure fails the comparison in the
  // caller's table.
  if (FT_Init_FreeType(&raw_library) != 0) return -1;
  const std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(raw_library);
  FT_Face raw_face = nullptr;
  if (FT_New_Face(library.get(), match.file.c_str(), match.index, &raw_face) != 0) return -1;
  // Declared after the library so that it is destroyed first: closing the library also frees its
  // faces, and FT_Done_Face would then work on freed memory.
  const std::unique_ptr<FT_FaceRec_, FaceDeleter> face(raw_face);
  int width = 0;
  for (char32_t c : text) {
    FT_Fixed units = 0;
    const FT_UInt glyph = FT_Get_Char_Index(face.get(), c);
    // Glyph 0 stands for a character the face lacks, whose box would otherwise add a plausible
    // width. FT_LOAD_NO_SCALE gives the advance in font units, so no pixel size has to be set on
    // the face.
    if (glyph == 0 || FT_Get_Advance(face.get(), glyph, FT_LOAD_NO_SCALE, &units) != 0) return -1;
    // Rounding each glyph rather than the sum matters: in a face of 1000 units per em, an advance
    // of 500 at 12 pixels is 500 * 12 / 1000 = 6, and ten such glyphs make 60.
    width +=
        static_cast<int>(std::lround(static_cast<double>(units) * pixels / face->units_per_EM));
  }
  return width;
}

TEST(FontConfigTest, SubstitutesKeepTheWindowsAdvanceWidths) {
  struct Case {
    const char* face;
    int pixels;
    int weight;
    std::u32string_view text;
    int width;
  };
  constexpr std::u32string_view kFox = U"The quick brown fox jumps";
  const Case cases[] = {
      // SimSun: every ASCII character half an em wide, every ideograph a whole em.
      {"宋体", 12, 400, U"iiiiiiiiii", 60},
      {"宋体", 12, 400, U"WWWWWWWWWW", 60},
      {"宋体", 12, 400, U"中文中文", 48},
      {"宋体", 14, 400, U"iiiiiiiiii", 70},
      {"宋体", 14, 400, U"中文中文", 56},
      {"新宋体", 12, 400, U"Wi中", 24},
      {"NSimSun", 14, 400, U"WWWWWWWWWW", 70},
      // Tahoma and Tahoma Bold, and Arial through its metric-compatible face.
      {"Tahoma", 12, 400, kFox, 148},
      {"Tahoma", 12, 700, kFox, 166},
      {"Tahoma", 14, 400, kFox, 167},
      {"Tahoma", 14, 700, kFox, 189},
      {"Arial", 12, 400, kFox, 145},
      {"Arial", 12, 700, kFox, 152},
      {"Arial", 14, 400, kFox, 170},
      // Verdana's broad letters.
      {"Verdana", 12, 400, kFox, 164},
      {"Verdana", 12, 700, kFox, 184},
      {"Verdana", 14, 400, kFox, 190},
  };
  for (const Case& c : cases) {
    const FaceMatch match = MatchFace(c.face, c.weight, false);
    EXPECT_EQ(AdvanceWidth(match, c.pixels, c.text), c.width)
        << c.face << " " << c.pixels << " " << c.weight << " " << match.file;
  }
  // Verdana sets the same text clearly wider than Arial.
  for (int pixels : {12, 14}) {
    const int verdana = AdvanceWidth(MatchFace("Verdana", 400, false), pixels, kFox);
    const int arial = AdvanceWidth(MatchFace("Arial", 400, false), pixels, kFox);
    // Verdana must be at least 8 percent wider, compared in whole numbers: at 12 pixels the widths
    // in the table above give 164 * 100 = 16400 against 145 * 108 = 15660.
    EXPECT_GE(verdana * 100, arial * 108) << pixels;
  }
}

TEST(FontConfigTest, WeightAndSlantPickTheMatchingFile) {
  struct Case {
    int weight;
    bool italic;
    const char* file_suffix;
  };
  // The weights 699 and 700 sit on either side of the step to the bold file, and 1200, above the
  // usual range of 100 to 900, must still get bold.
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
  // The leading slash makes the suffix cover the whole file name, so a longer name that ends the
  // same way does not pass.
  EXPECT_TRUE(MatchFace("Tahoma", 400, false).file.ends_with("/tahoma.ttf"));
  EXPECT_TRUE(MatchFace("Tahoma", 700, false).file.ends_with("/tahomabd.ttf"));
}

TEST(FontConfigTest, EmboldensOnlyTheBoldFileWhoseOutlinesAreRegular) {
  // fonts-wine's Tahoma Bold carries its bold strokes as embedded bitmaps alone; the other bold
  // files draw bold outlines of their own.
  struct Case {
    const char* face;
    int weight;
    bool italic;
    bool embolden;
  };
  // The second Tahoma row shows that neither a heavier weight nor a slant turns emboldening off;
  // the third uses the regular file, which needs none.
  const Case cases[] = {
      {"Tahoma", 700, false, true}, {"Tahoma", 1000, true, true},   {"Tahoma", 400, false, false},
      {"Arial", 700, false, false}, {"Verdana", 700, false, false}, {"微软雅黑", 700, false, false},
      {"宋体", 700, false, false},
  };
  for (const Case& c : cases) {
    const FaceMatch match = MatchFace(c.face, c.weight, c.italic);
    EXPECT_EQ(match.embolden, c.embolden) << c.face << " " << c.weight << " " << match.file;
  }
}

TEST(FontConfigTest, HoldsOnlyTheFamiliesTheFaceNamesMapTo) {
  // The folders also hold the other regions' CJK faces, and bitmap faces and symbol sets beside
  // Tahoma, none of which a face name maps to: every match and fallback would weigh them too.
  FcFontSet* fonts = FcConfigGetFonts(FontConfig(), FcSetSystem);
  // The set belongs to the configuration, so it is only read here and must not be destroyed.
  ASSERT_NE(fonts, nullptr);
  int tahoma_files = 0;
  int chinese_faces = 0;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) {
      // A pattern without a file or family name cannot be checked against either rule, so it is
      // passed over.
      continue;
    }
    const std::string path = reinterpret_cast<const char*>(file);
    const std::string name = reinterpret_cast<const char*>(family);
    for (const char* region : {" JP", " KR", " HK"}) EXPECT_FALSE(name.ends_with(region)) << name;
    // Counts faces, not files, and must come before the folder check below, which skips every font
    // outside the Wine folder.
    if (name == "Noto Sans CJK SC") ++chinese_faces;
    if (!path.starts_with("/usr/share/wine/fonts/")) continue;
    EXPECT_TRUE(path.ends_with("/tahoma.ttf") || path.ends_with("/tahomabd.ttf")) << path;
    ++tahoma_files;
  }
  // The loop accepts either Tahoma file but does not notice a missing one; the exact count does.
  EXPECT_EQ(tahoma_files, 2);
  EXPECT_GE(chinese_faces, 2);
  // These two names have no font of their own here and end at the same family as the unknown name
  // in the first test.
  EXPECT_EQ(MatchFace("System", 400, false).family, "Liberation Sans");
  EXPECT_EQ(MatchFace("Small Fonts", 400, false).family, "Liberation Sans");
}

TEST(FontConfigTest, LatinFacesFallBackToCjkForChineseText) {
  // The font a Latin face falls back to for a Chinese character must be Noto CJK.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Tahoma"));
  FcCharSet* chars = FcCharSetCreate();
  FcCharSetAddChar(chars, 0x6587);  // 文
  FcPatternAddCharSet(pattern, FC_CHARSET, chars);
  // Substitution adds the configured families and the defaults fill in what is unset; fontconfig
  // expects both before a sort.
  FcConfigSubstitute(FontConfig(), pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  // Untrimmed, so fonts that add no new characters stay in the list too. The caller owns the
  // returned set.
  FcFontSet* sorted = FcFontSort(FontConfig(), pattern, FcFalse, nullptr, &result);
  ASSERT_NE(sorted, nullptr);
  std::string family;
  // The list runs from the closest font to the farthest, so the first one that holds the character
  // is the fallback; a filled family ends the loop.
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
    // The index is captured by value because the loop goes on changing it. Each thread writes its
    // own element of a vector sized beforehand, so the writes need no lock.
    threads.emplace_back([&seen, i] {
      seen[i] = FontConfig();
      MatchFace("Tahoma", 400, false);
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Equal pointers mean that all eight threads were given one configuration, even if they raced to
  // ask for it first.
  for (FcConfig* config : seen) EXPECT_EQ(config, seen[0]);
}

}  // namespace
}  // namespace platform_fonts
