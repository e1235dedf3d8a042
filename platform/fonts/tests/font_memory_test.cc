// Tests of fonts added from memory: the same bytes added again are held once.
#include "fonts/font_memory.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

TEST(FontMemoryTest, SameBytesAddedAgainAreHeldOnce) {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  std::vector<char> font(std::istreambuf_iterator<char>(in), {});
  ASSERT_FALSE(font.empty());
  const int before = OpenFontFiles();
  const int faces = AddFontBytes(font.data(), font.size());
  ASSERT_EQ(faces, 1);
  EXPECT_EQ(OpenFontFiles(), before + 1);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(AddFontBytes(font.data(), font.size()), faces);
  EXPECT_EQ(OpenFontFiles(), before + 1);
  // Other bytes of the same size are another file: here no font at all, so nothing is kept.
  std::vector<char> other(font.size(), 'x');
  EXPECT_EQ(AddFontBytes(other.data(), other.size()), 0);
  font.back() ^= 1;
  EXPECT_EQ(AddFontBytes(font.data(), font.size()), 1);
  EXPECT_EQ(OpenFontFiles(), before + 2);
}

}  // namespace
}  // namespace platform_fonts
