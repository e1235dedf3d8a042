// Tests of fonts added from memory: the same bytes added again are held once, and a collection's
// faces are counted, and cut, before they are enumerated.
#include "fonts/font_memory.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "platform/memory/tests/fresh_process_test_util.h"
#include "platform/fonts/tests/font_collection_test_util.h"

namespace platform_fonts {
namespace {

// The in-memory font files the process holds open.
int OpenFontFiles() {
  int count = 0;
  DIR* fds = opendir("/proc/self/fd");
  while (dirent* entry = readdir(fds)) {
    char target[256] = {};
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    if (readlink(link.c_str(), target, sizeof(target) - 1) > 0 &&
        std::string(target).find("memfd:skinshot-font") != std::string::npos) {
      ++count;
    }
  }
  closedir(fds);
  return count;
}

std::string ReadFont() {
  std::ifstream in(kInstalledFontPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What adding the bytes of a font file shows, as one line: the faces each addition gives and the
// font files the process holds after it, counted from before the first.
std::string AddingAgain(std::vector<char> font) {
  const int before = OpenFontFiles();
  const auto add = [&](const std::vector<char>& bytes) {
    const int faces = AddFontBytes(bytes.data(), bytes.size());
    return std::to_string(faces) + " faces in " + std::to_string(OpenFontFiles() - before) +
           " files";
  };
  std::string seen = "first " + add(font);
  // Fifty more, each result written when it differs from the one before.
  std::string again;
  std::string last;
  for (int i = 0; i < 50; ++i) {
    const std::string each = add(font);
    if (each != last) again += (last.empty() ? "" : " then ") + each;
    last = each;
  }
  seen += ", again " + again;
  // Other bytes of the same size are another file: here no font at all, so nothing is kept.
  seen += ", junk " + add(std::vector<char>(font.size(), 'x'));
  font.back() ^= 1;
  return seen + ", changed " + add(font);
}

// The process holds what it added for the rest of its life, so the additions are seen in a fresh
// process.
TEST(FontMemoryTest, SameBytesAddedAgainAreHeldOnce) {
  const std::string read = ReadFont();
  std::vector<char> font(read.begin(), read.end());
  ASSERT_FALSE(font.empty());
  ExpectInAFreshProcess([&font] { return AddingAgain(font); },
                        "first 1 faces in 1 files, again 1 faces in 1 files, junk 0 faces in 1 "
                        "files, changed 1 faces in 2 files");
}

// The faces of a file that fit in the room left, from its first: a collection of many faces is
// counted no further than the first face that does not fit, and a variable face counts its named
// instances.
TEST(FontMemoryTest, LeadingFacesFitTheRoom) {
  const std::string font = ReadFont();
  ASSERT_FALSE(font.empty());
  struct Case {
    std::string bytes;
    int room;
    LeadingFaces fit;
  };
  const Case cases[] = {
      {font, 64, {1, 1, true}},
      {font, 0, {0, 0, false}},
      {FontCollection(font, 10), 64, {10, 10, true}},
      {FontCollection(font, 10), 10, {10, 10, true}},
      {FontCollection(font, 10), 9, {9, 9, false}},
      {FontCollection(font, 60000), 64, {64, 64, false}},
      {std::string(4096, 'x'), 64, {0, 0, true}},
      // A variable face comes with its default and variable forms besides its instances.
      {VariableFont(font, 10), 64, {1, 12, true}},
      {VariableFont(font, 100), 64, {0, 0, false}},
  };
  for (const Case& c : cases) {
    const LeadingFaces fit = FitFontFaces(c.bytes.data(), c.bytes.size(), c.room);
    EXPECT_EQ(fit.file_faces, c.fit.file_faces) << c.bytes.size() << " bytes, room " << c.room;
    EXPECT_EQ(fit.faces, c.fit.faces) << c.bytes.size() << " bytes, room " << c.room;
    EXPECT_EQ(fit.whole, c.fit.whole) << c.bytes.size() << " bytes, room " << c.room;
  }
}

// A collection cut to its first faces gives FontConfig those faces only; a file that is no
// collection, or has no more faces than asked, is left as it is.
TEST(FontMemoryTest, CutCollectionBringsItsFirstFacesOnly) {
  const std::string font = ReadFont();
  std::string collection = FontCollection(font, 1000);
  // Bytes of their own, so that no earlier test's file stands for them.
  collection.back() = 7;
  std::span<unsigned char> bytes(reinterpret_cast<unsigned char*>(collection.data()),
                                 collection.size());
  EXPECT_FALSE(KeepLeadingFaces(bytes, 1000));
  ASSERT_TRUE(KeepLeadingFaces(bytes, 64));
  EXPECT_EQ(AddFontBytes(collection.data(), collection.size()), 64);
  std::string plain = font;
  EXPECT_FALSE(KeepLeadingFaces(
      std::span<unsigned char>(reinterpret_cast<unsigned char*>(plain.data()), plain.size()), 0));
  EXPECT_EQ(plain, font);
}

}  // namespace
}  // namespace platform_fonts
