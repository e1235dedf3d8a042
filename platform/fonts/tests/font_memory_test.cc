// Tests of fonts added from memory: the same bytes added again are held once.
#include "fonts/font_memory.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/memory/tests/fresh_process_test_util.h"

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
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  std::vector<char> font(std::istreambuf_iterator<char>(in), {});
  ASSERT_FALSE(font.empty());
  ExpectInAFreshProcess([&font] { return AddingAgain(font); },
                        "first 1 faces in 1 files, again 1 faces in 1 files, junk 0 faces in 1 "
                        "files, changed 1 faces in 2 files");
}

}  // namespace
}  // namespace platform_fonts
