// Every reader of a font file, FreeType and HarfBuzz included, shares one mapping of it.
#include "fonts/font_files.h"

#include <dlfcn.h>
#include <ft2build.h>
#include <gtest/gtest.h>
#include <hb.h>
#include <unistd.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <string>

#include "fonts/font_config.h"
#include "platform/memory/tests/scoped_temp_folder_test_util.h"

namespace platform_fonts {
namespace {

// A new file at `path`, as an installer replaces one.
void ReplaceFile(const std::string& path, const std::string& bytes) {
  // Removing the name first makes the stream create a new file; opening the old one would truncate
  // the very file that earlier mappings still cover.
  unlink(path.c_str());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(FontFilesTest, EachFileIsMappedOnceAndAReplacedFileAnew) {
  const std::string font = MatchFace("Arial", 400, false).file;
  const std::span<const unsigned char> first = FontFileBytes(font);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(std::string(first.begin(), first.end()), ReadBytes(font));
  // Equal addresses, not just equal contents, show that the second call mapped nothing new.
  EXPECT_EQ(FontFileBytes(font).data(), first.data());

  const ScopedTempFolder folder;
  const std::string path = (folder.path() / "font_files").string();
  ReplaceFile(path, "first");
  const std::span<const unsigned char> old_bytes = FontFileBytes(path);
  EXPECT_EQ(std::string(old_bytes.begin(), old_bytes.end()), "first");
  // The path stays the same while the file behind it changes, so a lookup by path alone would
  // return the five old bytes instead of these fourteen.
  ReplaceFile(path, "second, longer");
  const std::span<const unsigned char> new_bytes = FontFileBytes(path);
  EXPECT_EQ(std::string(new_bytes.begin(), new_bytes.end()), "second, longer");
  // What was read before stays readable.
  EXPECT_EQ(std::string(old_bytes.begin(), old_bytes.end()), "first");

  // An empty file, a missing one and a directory all give an empty span, so one test for emptiness
  // covers them.
  ReplaceFile(path, "");
  EXPECT_TRUE(FontFileBytes(path).empty());
  EXPECT_TRUE(FontFileBytes("/no/such/font.ttf").empty());
  EXPECT_TRUE(FontFileBytes("/usr/share/fonts").empty());
}

TEST(FontFilesTest, FreeTypeAndHarfBuzzReadTheSharedMapping) {
  const FaceMatch match = MatchFace("微软雅黑", 400, false);
  const std::span<const unsigned char> bytes = FontFileBytes(match.file);
  ASSERT_FALSE(bytes.empty());

  // The opener every library of the process reaches.
  using Open = FT_Error (*)(FT_Library, const char*, FT_Long, FT_Face*);
  // The lookup by name takes the first definition in the process's default search order, so one
  // that stands in front of another is the one called.
  const auto open_face = reinterpret_cast<Open>(dlsym(RTLD_DEFAULT, "FT_New_Face"));
  ASSERT_NE(open_face, nullptr);
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(open_face(library, match.file.c_str(), match.index, &face), 0);
  // FreeType reads from the stream's base; a private copy or a second mapping would have another
  // address.
  EXPECT_EQ(face->stream->base, bytes.data());
  // Index 0 means that the face lacks the character.
  EXPECT_GT(FT_Get_Char_Index(face, U'中'), 0u);
  FT_Done_Face(face);
  // Files that cannot be mapped fail as FreeType reports them.
  EXPECT_NE(open_face(library, "/no/such/font.ttf", 0, &face), 0);
  FT_Done_FreeType(library);

  hb_blob_t* blob = hb_blob_create_from_file(match.file.c_str());
  unsigned int length = 0;
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(hb_blob_get_data(blob, &length)), bytes.data());
  EXPECT_EQ(length, bytes.size());
  hb_blob_destroy(blob);
  // HarfBuzz returns its empty blob, not null, for a file it cannot open, so the length tells of
  // the failure.
  blob = hb_blob_create_from_file("/no/such/font.ttf");
  EXPECT_EQ(hb_blob_get_length(blob), 0u);
  hb_blob_destroy(blob);
}

}  // namespace
}  // namespace platform_fonts
