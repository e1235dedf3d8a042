// The renderer fed hostile markup in a bounded process: small inputs that would take minutes or
// gigabytes, and resource names that reach outside the resource folder, end with a PNG or the
// error exit well inside the bounds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "app/tests/skinshot_test_util.h"

namespace app {
namespace {

// Far above a normal rendering, far below what the inputs cost without their bounds.
RunOptions Bounded() {
  RunOptions options;
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // A sanitized build reserves terabytes of shadow space: there only CPU time is bounded.
  options.max_address_space = uint64_t{3} << 30;
#endif
  options.max_cpu_seconds = 120;
  return options;
}

Image RenderBounded(const std::string& input, RunOptions options) {
  const RunResult run = RunSkinshot(input, options);
  EXPECT_EQ(run.exit_code, 0) << run.out.substr(0, 100);
  EXPECT_EQ(run.err, "");
  return DecodeBase64Png(run.out);
}

TEST(SkinshotHostileTest, HugeIncludeCountsAndSelfInclusionAreBounded) {
  const TempFolder temp;
  const std::string& skin = temp.path();
  // Three copies of itself on every level: 3^16 documents within the nesting bound.
  WriteFile(skin + "/self.xml",
            "<Window><Control/><Include source=\"SELF.xml\" count=\"3\"/></Window>");
  RunOptions options = Bounded();
  options.args = {"--skin_path=" + skin};
  const std::string inputs[] = {
      "<Window size=\"40,20\"><VerticalLayout bkcolor=\"#FF00FF00\"><Include "
      "source=\"&lt;Window&gt;&lt;Label/&gt;&lt;/Window&gt;\" count=\"1000000\"/>"
      "</VerticalLayout></Window>",
      "<Window size=\"40,20\"><VerticalLayout bkcolor=\"#FF00FF00\"><Include source=\"self.xml\" "
      "count=\"3\"/></VerticalLayout></Window>",
  };
  for (const std::string& input : inputs) {
    const Image image = RenderBounded(input, options);
    ASSERT_EQ(image.width, 40) << input;
    const Image::Pixel p = image.At(20, 10);
    EXPECT_EQ(p.g, 255) << input;
    EXPECT_EQ(p.a, 255) << input;
  }
}

TEST(SkinshotHostileTest, BitmapsAboveTheBoundsAreRefused) {
  struct Case {
    const char* size;
    bool refused;
  };
  const Case cases[] = {
      {"16384,16384", true}, {"16385,8", true},  {"8,16385", true},
      {"8193,8192", true},   {"16384,8", false}, {"8,16384", false},
  };
  for (const Case& c : cases) {
    const std::string input = std::string("<Window size=\"") + c.size +
                              "\"><VerticalLayout bkcolor=\"#FFFF0000\"/></Window>";
    const RunResult run = RunSkinshot(input, Bounded());
    if (c.refused) {
      EXPECT_EQ(run.out, "error!") << c.size;
      EXPECT_EQ(run.exit_code, 1) << c.size;
    } else {
      EXPECT_EQ(run.exit_code, 0) << c.size;
      EXPECT_GT(DecodeBase64Png(run.out).width, 0) << c.size;
    }
    EXPECT_EQ(run.err, "") << c.size;
  }
}

// Text paddings at the ends of the int range reach every text-bearing control's layout and paint
// sums; each renders (a sanitizer build halts on any overflow they would cause).
TEST(SkinshotHostileTest, ExtremeTextPaddingsRender) {
  const char* const paddings[] = {"2147483647,2147483647,2147483647,2147483647",
                                  "-2147483648,-2147483648,-2147483648,-2147483648"};
  const char* const controls[] = {
      "<Label text=\"x\" autocalcwidth=\"true\" textpadding=\"%s\"/>",
      "<Text text=\"x\" textpadding=\"%s\"/>",
      "<Edit text=\"x\" textpadding=\"%s\"/>",
      "<Combo textpadding=\"%s\"><ListLabelElement text=\"x\" selected=\"true\"/></Combo>",
      "<List><ListHeader><ListHeaderItem text=\"x\" textpadding=\"%s\"/></ListHeader>"
      "<ListTextElement text=\"x\"/></List>",
      "<Button text=\"x\" textpadding=\"%s\"/>",
  };
  for (const char* control : controls) {
    for (const char* padding : paddings) {
      char element[512];
      std::snprintf(element, sizeof element, control, padding);
      const std::string input =
          std::string("<Window size=\"60,40\"><VerticalLayout bkcolor=\"#FF00FF00\">") + element +
          "<Control height=\"10\"/></VerticalLayout></Window>";
      const Image image = RenderBounded(input, Bounded());
      ASSERT_EQ(image.width, 60) << element;
      // The spacer at the bottom keeps the layout's own colour.
      const Image::Pixel p = image.At(30, 35);
      EXPECT_EQ(p.g, 255) << element;
      EXPECT_EQ(p.a, 255) << element;
    }
  }
}

// An image outside the resource folder is not drawn, as a missing one; the same file inside is.
TEST(SkinshotHostileTest, ImagesOutsideTheResourceFolderAreNotRead) {
  const TempFolder temp;
  const std::string& root = temp.path();
  const std::string skin = root + "/skin";
  ASSERT_EQ(mkdir(skin.c_str(), 0755), 0);
  WriteFile(root + "/blue.png", SolidPng(4, 4, 0, 0, 255, 255));
  WriteFile(skin + "/blue.png", SolidPng(4, 4, 0, 0, 255, 255));
  RunOptions options = Bounded();
  options.args = {"--skin_path=" + skin};
  struct Case {
    std::string image;
    bool drawn;
  };
  const Case cases[] = {
      {"blue.png", true},          {"file='BLUE.PNG'", true},
      {"../blue.png", false},      {"file='..\\blue.png'", false},
      {root + "/blue.png", false}, {"file='" + skin + "/blue.png'", false},
  };
  for (const Case& c : cases) {
    const std::string input =
        "<Window size=\"20,20\"><VerticalLayout bkcolor=\"#FFFFFFFF\" bkimage=\"" + c.image +
        "\"/></Window>";
    const Image image = RenderBounded(input, options);
    ASSERT_EQ(image.width, 20) << c.image;
    const Image::Pixel p = image.At(10, 10);
    EXPECT_EQ(p.b, 255) << c.image;
    EXPECT_EQ(p.r, c.drawn ? 0 : 255) << c.image;
  }
}

}  // namespace
}  // namespace app
