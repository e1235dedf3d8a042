// Face metrics read from the font tables match what FreeType reports for the same face.
#include "fonts/font_file_metrics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include "fonts/font_config.h"
#include "platform/memory/tests/scoped_temp_folder_test_util.h"

namespace platform_fonts {
namespace {

// Compares two readers of the same face metrics, one that parses the font tables and one that asks
// FreeType, and checks ReadFontFileMetrics, which callers use. The installed fonts provide the
// faces on which both readers must agree. Damaged and foreign files are written to a temporary
// folder, where a reader may refuse a file but two results must not differ. The last test deletes
// a file between two reads to show that the first result is kept.
std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Writes a file of `bytes` into the folder; its path.
std::string WriteFileIn(const ScopedTempFolder& folder, const std::string& name,
                        const std::string& bytes) {
  const std::string path = (folder.path() / name).string();
  // The unnamed stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(FontFileMetricsTest, TablesAgreeWithFreeTypeOnEveryInstalledFace) {
  // Each face, and whether it has outlines.
  std::map<std::pair<std::string, int>, bool> faces;
  FcFontSet* fonts = FcConfigGetFonts(FontConfig(), FcSetSystem);
  ASSERT_NE(fonts, nullptr);
  for (int i = 0; i < fonts->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    // Stays true when the pattern does not say, so such a face is held to the stricter check
    // against FreeType.
    FcBool outline = FcTrue;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
    FcPatternGetBool(fonts->fonts[i], FC_OUTLINE, 0, &outline);
    // Keyed by file and index, so a face listed twice is checked once, with the outline flag seen
    // first.
    faces.emplace(std::make_pair(reinterpret_cast<const char*>(file), index), outline != FcFalse);
  }
  ASSERT_FALSE(faces.empty());
  int bitmap_faces = 0;
  for (const auto& [face, outline] : faces) {
    const auto& [file, index] = face;
    const std::optional<FontFileMetrics> tables = ReadSfntMetrics(file, index);
    const std::optional<FontFileMetrics> freetype = ReadFreeTypeMetrics(file, index);
    ASSERT_TRUE(freetype.has_value()) << file << " " << index;
    // Every face the packages install is an OpenType or TrueType face; the colour emoji face,
    // which has bitmaps alone, is left to FreeType.
    if (!outline) {
      ++bitmap_faces;
      EXPECT_FALSE(tables.has_value()) << file << " " << index;
      continue;
    }
    ASSERT_TRUE(tables.has_value()) << file << " " << index;
    EXPECT_TRUE(*tables == *freetype) << file << " " << index;
  }
  // An exact count, so that a second face without outlines cannot slip past the table reader
  // unnoticed.
  EXPECT_EQ(bitmap_faces, 1);
}

TEST(FontFileMetricsTest, KnownFaceHasItsPublishedMetrics) {
  const FaceMatch match = MatchFace("Arial", 400, false);
  const std::optional<FontFileMetrics> metrics = ReadFontFileMetrics(match.file, match.index);
  ASSERT_TRUE(metrics.has_value());
  EXPECT_EQ(metrics->units_per_em, 2048);
  ASSERT_TRUE(metrics->os2.has_value());
  // In font units: 1854 + 434 = 2288 on an em of 2048, a line of about 1.117 em.
  EXPECT_EQ(metrics->os2->win_ascent, 1854);
  EXPECT_EQ(metrics->os2->win_descent, 434);
  EXPECT_FALSE(metrics->fixed_pitch);
  const FaceMatch mono = MatchFace("Courier New", 400, false);
  EXPECT_TRUE(ReadFontFileMetrics(mono.file, mono.index)->fixed_pitch);
}

TEST(FontFileMetricsTest, CutAndForeignFilesNeverDisagreeWithFreeType) {
  const FaceMatch match = MatchFace("Arial", 400, false);
  const std::string font = ReadBytes(match.file);
  // An unreadable file would come back as an empty string and make every cut below the same empty
  // file.
  ASSERT_GT(font.size(), 1000u);
  const ScopedTempFolder folder;
  // Cut inside the header, the directory, the tables, and after them.
  for (size_t size : {size_t{0}, size_t{5}, size_t{40}, size_t{200}, size_t{700}, font.size() / 2,
                      font.size() - 1}) {
    const std::string path = WriteFileIn(folder, "cut_font", font.substr(0, size));
    const std::optional<FontFileMetrics> tables = ReadSfntMetrics(path, 0);
    const std::optional<FontFileMetrics> freetype = ReadFreeTypeMetrics(path, 0);
    // A cut may leave enough for one reader and not the other, so only two differing results count
    // as a failure.
    if (tables && freetype) {
      EXPECT_TRUE(*tables == *freetype) << size;
    }
    // The shorter cuts must be refused outright; from 700 bytes on, either outcome is accepted.
    if (size < 700) {
      EXPECT_FALSE(ReadFontFileMetrics(path, 0).has_value()) << size;
    }
    unlink(path.c_str());
  }
  const std::string text = WriteFileIn(folder, "not_a_font", "<svg/>");
  EXPECT_FALSE(ReadFontFileMetrics(text, 0).has_value());
  EXPECT_FALSE(ReadFontFileMetrics("/no/such/font.ttf", 0).has_value());
  // A face number a single-face file does not have.
  EXPECT_FALSE(ReadSfntMetrics(match.file, 1).has_value());
}

TEST(FontFileMetricsTest, EachFaceIsReadOncePerProcess) {
  const FaceMatch match = MatchFace("Arial", 700, false);
  const ScopedTempFolder folder;
  // A copy under a name used nowhere else in these tests, so that the first read really goes to
  // the file and the installed font is not the one deleted.
  const std::string path = WriteFileIn(folder, "read_once", ReadBytes(match.file));
  const std::optional<FontFileMetrics> first = ReadFontFileMetrics(path, 0);
  unlink(path.c_str());
  // The file is gone by now, so a result can come only from what the first call kept.
  const std::optional<FontFileMetrics> again = ReadFontFileMetrics(path, 0);
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(*first == *again);
}

}  // namespace
}  // namespace platform_fonts
