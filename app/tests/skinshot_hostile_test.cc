// The renderer fed hostile input in a bounded process: small inputs that would take minutes or
// gigabytes, animations of many frames, huge menus, lists and control counts, and resource names
// that reach outside the resource folder end with a PNG or the error exit well inside the bounds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/run_renderer.h"
#include "app/tests/skinshot_test_util.h"
#include "baselib/tests/file_test_util.h"
#include "platform/fonts/tests/font_collection_test_util.h"
#include "platform/image/tests/image_files_test_util.h"
#include "uiframework/tests/gif_bytes.h"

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
#if defined(__SANITIZE_ADDRESS__)
  // The slow unwinder on malloc, which the leak suppressions of the font caches need, makes each
  // allocation of these huge documents costly enough to pass any CPU bound. Here only memory
  // errors, time and size are in question; the other renderer tests check for leaks.
  const char* inherited = std::getenv("ASAN_OPTIONS");
  options.env = {std::string("ASAN_OPTIONS=") + (inherited ? inherited : "") +
                 ":fast_unwind_on_malloc=1:detect_leaks=0"};
#endif
  return options;
}

// The bounds every input must stay within: 1.5 GB (of address space, which holds more than the
// memory used) and far more CPU time than the 5 s a rendering may take.
RunOptions WithinBudget() {
  RunOptions options = Bounded();
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  options.max_address_space = uint64_t{1536} << 20;
#endif
  return options;
}

std::string Repeat(int times, const std::function<std::string(int)>& item) {
  std::string text;
  for (int i = 0; i < times; ++i) text += item(i);
  return text;
}

// A GIF whose first frame fills the screen with red, followed by one-pixel frames.
std::string ManyFrameGif(int side, int frames) {
  std::vector<uifw::GifFrameSpec> specs = {{0, 10}};
  for (int i = 1; i < frames; ++i) {
    specs.push_back(
        {1, 10, static_cast<uint16_t>(i % side), static_cast<uint16_t>(i / side % side), 1, 1});
  }
  return uifw::GifBytes(side, side, {0xFF0000, 0x00FF00}, specs);
}

Image RenderBounded(const std::string& input, RunOptions options) {
  const RunResult run = RunSkinshot(input, options);
  EXPECT_EQ(run.exit_code, 0) << run.out.substr(0, 100);
  EXPECT_EQ(run.err, "");
  return DecodeBase64Png(run.out);
}

TEST(SkinshotHostileTest, HugeIncludeCountsAndSelfInclusionAreBounded) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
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
  const ScopedTempFolder temp;
  const std::string root = temp.path().string();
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

// 60,000 frames of 64 x 64 (1.4 MB of file) would hold 983 MB of pixels: the image is refused
// and its control stays empty. 200,000 frames of 16 x 16 (4.6 MB) fit, and three controls naming
// the file share one decode: three decodes would not fit the bound of the pixels alive at once.
TEST(SkinshotHostileTest, AnimationsOfManyFramesAreDecodedOnceOrRefused) {
  const ScopedTempFolder temp;
  const std::string dir = temp.path().string();
  WriteFile(dir + "/long.gif", ManyFrameGif(64, 60'000));
  WriteFile(dir + "/wide.gif", ManyFrameGif(16, 200'000));
  RunOptions options = WithinBudget();
  options.args = {"--skin_path=" + dir};
  struct Case {
    const char* markup;
    bool drawn;
  } cases[] = {
      {"<GifAnim bkimage=\"long.gif\" width=\"20\"/><Control/>", false},
      {"<GifAnim bkimage=\"wide.gif\" width=\"20\"/><GifAnim bkimage=\"WIDE.GIF\" width=\"20\"/>"
       "<GifAnim bkimage=\"file='wide.gif' dest='0,0,16,16'\" width=\"20\"/>",
       true},
  };
  for (const Case& c : cases) {
    const Image image = RenderBounded(
        std::string("<Window size=\"60,20\"><HorizontalLayout bkcolor=\"#FF00FF00\">") + c.markup +
            "</HorizontalLayout></Window>",
        options);
    ASSERT_EQ(image.width, 60) << c.markup;
    for (int x : {10, 30, 50}) {
      const Image::Pixel p = image.At(x, 10);
      const bool red = p.r == 255 && p.g == 0 && p.a == 255;
      const bool green = p.r == 0 && p.g == 255 && p.a == 255;
      EXPECT_TRUE(c.drawn ? red : green) << c.markup << " at " << x;
    }
  }
}

// A menu of 200,000 items, a list of 1,000 rows of 1,000 labels and 1,000,000 controls build,
// lay out and paint: the first item, or the first row below the list's header, is drawn, and the
// last control is in its place.
TEST(SkinshotHostileTest, HugeMenusListsAndControlCountsRender) {
  struct Case {
    const char* name;
    std::string body;
    int x, y;
  } cases[] = {
      {"menu",
       "<Menu width=\"160\" itembkcolor=\"#FFFF0000\">" +
           Repeat(200'000,
                  [](int i) { return "<MenuElement text=\"Item " + std::to_string(i) + "\"/>"; }) +
           "</Menu>",
       5, 5},
      {"list",
       "<ListEx>" +
           Repeat(1'000,
                  [](int) {
                    return "<ListContainerElement height=\"20\">" +
                           Repeat(1'000, [](int) { return std::string("<Label/>"); }) +
                           "</ListContainerElement>";
                  }) +
           "</ListEx>",
       5, 25},
      {"controls",
       Repeat(999'998, [](int) { return std::string("<Control/>"); }) +
           "<Control height=\"10\" bkcolor=\"#FFFF0000\"/>",
       5, 95},
  };
  for (const Case& c : cases) {
    const Image image = RenderBounded(
        "<Window size=\"200,100\"><Default name=\"Label\" "
        "value=\"width=&quot;1&quot; bkcolor=&quot;#FFFF0000&quot;\"/>"
        "<VerticalLayout bkcolor=\"#FF00FF00\">" +
            c.body + "</VerticalLayout></Window>",
        WithinBudget());
    ASSERT_EQ(image.width, 200) << c.name;
    const Image::Pixel p = image.At(c.x, c.y);
    EXPECT_EQ(p.r, 255) << c.name;
    EXPECT_EQ(p.g, 0) << c.name;
    EXPECT_EQ(p.a, 255) << c.name;
  }
}

// The markup ends at the first NUL byte: what follows it is read but not parsed, and input of
// NUL bytes only is markup that builds no root, which renders the error window.
TEST(SkinshotHostileTest, MarkupEndsAtTheFirstNulByte) {
  using namespace std::string_literals;
  struct Case {
    std::string input;
    int width;
  } cases[] = {
      {"\0\0\0"s, 390},
      {"<Window size=\"10,10\"><VerticalLayout bkcolor=\"#FFFF0000\"/></Window>\0<<<not markup"s,
       10},
  };
  for (const Case& c : cases) {
    const Image image = RenderBounded(c.input, Bounded());
    EXPECT_EQ(image.width, c.width) << c.width;
  }
}

// Hostile skin files: images and fonts.

// Within the budget, with the 5 s of CPU time a rendering may take where no sanitizer slows it,
// and the skin folder `skin`.
RunOptions WithinBudgetForSkin(const std::string& skin) {
  RunOptions options = WithinBudget();
  options.args = {"--skin_path=" + skin};
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  options.max_cpu_seconds = 5;
#endif
  return options;
}

// Renders `body` in a 100 x 20 window over a green layout, with the skin folder `skin`.
Image RenderWithSkin(const std::string& skin, const std::string& body) {
  return RenderBounded("<Window size=\"100,20\"><HorizontalLayout bkcolor=\"#FF00FF00\">" + body +
                           "</HorizontalLayout></Window>",
                       WithinBudgetForSkin(skin));
}

// Files that declare pictures of 16384 x 16384 in a few bytes, other formats named as images, a
// JPEG whose Huffman tables overflow and an SVG of 32767 x 8192 at its own size end within 5 s
// and 1.5 GB: the image stays empty and the layout's colour shows.
TEST(SkinshotHostileTest, HostileImageFilesLeaveTheirControlEmpty) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  auto le = [](uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i));
    return out;
  };
  std::string jpeg = ReadFile(std::string(SKINSHOT_TEST_DATA_DIR) +
                              "/../../../uiframework/tests/data/magenta.jpg");
  const size_t table = jpeg.find("\xFF\xC4");
  ASSERT_NE(table, std::string::npos);
  jpeg.replace(table + 5, 16, std::string(16, '\xFF'));
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"hdr.png",
       std::string("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 8\n\x02\x02\0\x08\0", 50)},
      {"huffman.jpg", jpeg},
      {"big.bmp", "BM" + le(54, 4) + le(0, 4) + le(54, 4) + le(40, 4) + le(16384, 4) +
                      le(16384, 4) + le(1, 2) + le(24, 2) + std::string(24, '\0')},
      {"big.tga", std::string("\0\0\x0a\0\0\0\0\0\0\0\0\0", 12) + le(16384, 2) + le(16384, 2) +
                      "\x18" + std::string(6, '\0')},
      {"big.ppm", "P6\n16384 16384\n255\n"},
      {"zero.png", image_files::ZeroPng(16384, 0, 8, "")},
      {"wide.svg",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32767\" height=\"8192\">"
       "<rect width=\"32767\" height=\"8192\" fill=\"red\"/></svg>"},
  };
  for (const auto& file : files) {
    WriteFile(skin + "/" + file.name, file.bytes);
    const std::string image = std::string(file.name).find(".svg") != std::string::npos
                                  ? std::string("file='") + file.name + "' usesvgsrcsize='true'"
                                  : file.name;
    const Image rendered = RenderWithSkin(
        skin, "<Control bkimage=\"" + image + "\"/><GifAnim bkimage=\"" + file.name + "\"/>");
    ASSERT_EQ(rendered.width, 100) << file.name;
    for (int x : {25, 75}) {
      const Image::Pixel p = rendered.At(x, 10);
      EXPECT_TRUE(p.r == 0 && p.g == 255 && p.a == 255) << file.name << " at " << x;
    }
  }
}

// Long texts built a piece at a time, and tiles by the million, end well inside the budget: a
// style of 20,000 items (its last item colours the layout), a password edit of 300,000
// characters, a one-pixel image tiled over 8192 x 8192 (opaque, and translucent over blue), and
// corners at the end of the int range, which are cut to the image: only its corners draw.
TEST(SkinshotHostileTest, LongTextsAndManyTilesStayWithinTheBudget) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  WriteFile(skin + "/red.png", SolidPng(1, 1, 255, 0, 0, 255));
  WriteFile(skin + "/half.png", SolidPng(1, 1, 255, 0, 0, 128));
  RunOptions options = WithinBudget();
  options.args = {"--skin_path=" + skin};
  struct Probe {
    int x, y;
    int r, g, b;
  };
  struct Case {
    const char* name;
    std::string input;
    std::vector<Probe> probes;
  };
  const std::string style_items = Repeat(19'999,
                                         [](int i) {
                                           return "<item name=\"custom" + std::to_string(i) +
                                                  "\" value=\"value " + std::to_string(i) + "\"/>";
                                         }) +
                                  "<item name=\"bkcolor\" value=\"#FFFF0000\"/>";
  const Case cases[] = {
      {"style2",
       "<Window size=\"40,20\"><style2 name=\"big\">" + style_items +
           "</style2><VerticalLayout bkcolor=\"#FF00FF00\" style=\"big\"/></Window>",
       {{20, 10, 255, 0, 0}}},
      {"password",
       "<Window size=\"200,30\"><VerticalLayout bkcolor=\"#FFFFFFFF\"><Edit password=\"true\" "
       "text=\"" +
           std::string(300'000, 'x') + "\"/><Control height=\"4\"/></VerticalLayout></Window>",
       {{100, 28, 255, 255, 255}}},
      {"tiles",
       "<Window size=\"8192,8192\"><VerticalLayout bkimage=\"file='red.png' "
       "xtiled='true' ytiled='true'\"/></Window>",
       {{0, 0, 255, 0, 0}, {8191, 8191, 255, 0, 0}, {4000, 77, 255, 0, 0}}},
      {"translucent tiles",
       "<Window size=\"8192,8192\"><VerticalLayout bkcolor=\"#FF0000FF\" bkimage=\"file='half.png' "
       "xtiled='true' ytiled='true'\"/></Window>",
       {{0, 0, 128, 0, 127}, {8191, 8191, 128, 0, 127}}},
      {"corners",
       "<Window size=\"40,20\"><VerticalLayout bkcolor=\"#FF00FF00\" "
       "bkimage=\"file='red.png' corner='2147483647,2147483647,2147483647,2147483647'"
       "\"/></Window>",
       {{0, 0, 255, 0, 0}, {39, 19, 255, 0, 0}, {20, 10, 0, 255, 0}}},
  };
  for (const Case& c : cases) {
    const Image image = RenderBounded(c.input, options);
    ASSERT_GT(image.width, 0) << c.name;
    for (const Probe& probe : c.probes) {
      const Image::Pixel p = image.At(probe.x, probe.y);
      EXPECT_NEAR(p.r, probe.r, 1) << c.name << " at " << probe.x << "," << probe.y;
      EXPECT_NEAR(p.g, probe.g, 1) << c.name << " at " << probe.x << "," << probe.y;
      EXPECT_NEAR(p.b, probe.b, 1) << c.name << " at " << probe.x << "," << probe.y;
      EXPECT_EQ(p.a, 255) << c.name;
    }
  }
}

// One file of 4096 x 4096 (128 MiB decoded and as a bitmap) under five spellings is decoded once:
// five decodes would not fit the bound of the pixels alive at once, and every control shows it.
TEST(SkinshotHostileTest, OneFileUnderManySpellingsIsDecodedOnce) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  ASSERT_EQ(mkdir((skin + "/x").c_str(), 0755), 0);
  WriteFile(skin + "/a.png", image_files::ZeroPng(4096, 3, 1, std::string("\xFF\0\0", 3)));
  const Image image = RenderWithSkin(
      skin,
      "<Control bkimage=\"a.png\"/><Control bkimage=\"A.png\"/><Control bkimage=\"./a.png\"/>"
      "<Control bkimage=\"x/../a.png\"/><Control bkimage=\"file='.\\A.PNG'\"/>");
  ASSERT_EQ(image.width, 100);
  for (int x = 10; x < 100; x += 20) {
    const Image::Pixel p = image.At(x, 10);
    EXPECT_TRUE(p.r == 255 && p.g == 0 && p.a == 255) << x;
  }
}

// 40 rings of one 4096 x 4096 image draw the window's decoded pixels rather than 40 copies of
// them (5 GiB).
TEST(SkinshotHostileTest, RingsOfOneLargeImageShareItsPixels) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  WriteFile(skin + "/a.png", image_files::ZeroPng(4096, 3, 1, std::string("\xFF\0\0", 3)));
  const Image image = RenderBounded(
      "<Window size=\"20,40\"><VerticalLayout bkcolor=\"#FF00FF00\">" +
          Repeat(40, [](int) { return std::string("<MYRing bkimage=\"a.png\" height=\"1\"/>"); }) +
          "</VerticalLayout></Window>",
      WithinBudgetForSkin(skin));
  ASSERT_EQ(image.width, 20);
  for (int y : {0, 20, 39}) {
    const Image::Pixel p = image.At(10, y);
    EXPECT_TRUE(p.r == 255 && p.g == 0 && p.a == 255) << y;
  }
}

// A 4 MB document included 40 times is parsed once and built until the included markup reaches
// its bound, with one line in the log; what follows the Include is still drawn.
TEST(SkinshotHostileTest, RepeatedLargeIncludesStopAtTheBoundOfMarkup) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  WriteFile(skin + "/big.xml",
            "<Window><Label height=\"1\" text=\"" + std::string(4'000'000, 'w') + "\"/></Window>");
  RunOptions options = WithinBudgetForSkin(skin);
  options.program = CopyRenderer(skin);
  const Image image = RenderBounded(
      "<Window size=\"40,40\"><VerticalLayout bkcolor=\"#FF00FF00\"><Include source=\"big.xml\" "
      "count=\"40\"/><Control bkcolor=\"#FFFF0000\"/></VerticalLayout></Window>",
      options);
  ASSERT_EQ(image.width, 40);
  // 16 copies fit the bound: one row each, then the control.
  EXPECT_EQ(image.At(20, 15).r, 0);
  const Image::Pixel below = image.At(20, 30);
  EXPECT_TRUE(below.r == 255 && below.g == 0 && below.a == 255);
  const std::string log = ReadFile(skin + "/debug.log");
  const std::string line =
      "markup builds at most 67108864 characters of included documents; the remaining ones are "
      "skipped";
  EXPECT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(log.find(line), log.rfind(line)) << log;
}

// A sparse file of 250 MB that holds no picture is judged by its first bytes and costs nothing
// of the window's 256 MiB of image files; of three images of 100 MB each (a small PNG and a
// hole) two are read and drawn, and the third is missing, with one line in the log.
TEST(SkinshotHostileTest, ImageFilesPastTheWindowsBoundAreMissing) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  auto write_sparse = [&skin](const std::string& name, const std::string& start, off_t size) {
    WriteFile(skin + "/" + name, start);
    ASSERT_EQ(truncate((skin + "/" + name).c_str(), size), 0);
  };
  write_sparse("junk.png", "no picture", 250'000'000);
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    write_sparse(name, SolidPng(4, 4, 255, 0, 0, 255), 100'000'000);
  }
  RunOptions options = WithinBudgetForSkin(skin);
  options.program = CopyRenderer(skin);
  const Image image = RenderBounded(
      "<Window size=\"80,20\"><HorizontalLayout bkcolor=\"#FF00FF00\">"
      "<Control bkimage=\"junk.png\"/><Control bkimage=\"a.png\"/><Control bkimage=\"b.png\"/>"
      "<Control bkimage=\"c.png\"/></HorizontalLayout></Window>",
      options);
  ASSERT_EQ(image.width, 80);
  const bool red[] = {false, true, true, false};
  for (int i = 0; i < 4; ++i) {
    const Image::Pixel p = image.At(10 + 20 * i, 10);
    EXPECT_EQ(p.r, red[i] ? 255 : 0) << i;
    EXPECT_EQ(p.g, red[i] ? 0 : 255) << i;
  }
  const std::string log = ReadFile(skin + "/debug.log");
  EXPECT_NE(log.find("resource file c.png is not read: a window reads at most 268435456 bytes of "
                     "resource files, and files past them count as missing"),
            std::string::npos)
      << log;
}

// 5,000 imports of one 740 KB font file import it once: the window's bounds (64 files of 64 MiB
// together) still have room for another file, no import is refused, and the text still renders.
TEST(SkinshotHostileTest, ManyImportsOfOneFontFileImportItOnce) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string() + "/skin";
  ASSERT_EQ(mkdir(skin.c_str(), 0755), 0);
  const std::string fonts = "/usr/share/fonts/truetype/dejavu/";
  WriteFile(skin + "/font.ttf", ReadFile(fonts + "DejaVuSans.ttf"));
  WriteFile(skin + "/other.ttf", ReadFile(fonts + "DejaVuSerif.ttf"));
  RunOptions options = WithinBudgetForSkin(skin);
  options.program = CopyRenderer(temp.path().string());
  const Image image = RenderBounded(
      "<Window size=\"60,20\">" +
          Repeat(5000, [](int) { return std::string("<Import fontfile=\"font.ttf\"/>"); }) +
          "<Import fontfile=\"other.ttf\"/><VerticalLayout><Label bkcolor=\"#FF00FF00\" "
          "text=\"W\" font=\"-1\"/><Include source=\"none.xml\" count=\"99999\"/>"
          "</VerticalLayout></Window>",
      options);
  ASSERT_EQ(image.width, 60);
  const Image::Pixel p = image.At(55, 10);
  EXPECT_TRUE(p.r == 0 && p.g == 255 && p.a == 255);
  // The Include's count is logged, which shows where the log is.
  const std::string log = ReadFile(temp.path().string() + "/debug.log");
  EXPECT_NE(log.find("Include count 99999"), std::string::npos) << log.substr(0, 300);
  EXPECT_EQ(log.find("not imported"), std::string::npos) << log.substr(0, 300);
}

// Collections of thousands of faces bring the faces a window's bounds allow (64 of a file, 256 of
// the window) and no more: each run ends within 5 s and 1.5 GB, renders, and logs where the
// faces stopped.
TEST(SkinshotHostileTest, FontCollectionsOfThousandsOfFacesBringTheirFirst) {
  const ScopedTempFolder temp;
  const std::string dir = temp.path().string();
  const std::string skin = dir + "/skin";
  ASSERT_EQ(mkdir(skin.c_str(), 0755), 0);
  const std::string font = ReadFile(platform_fonts::kInstalledFontPath);
  WriteFile(skin + "/faces.ttc", platform_fonts::FontCollection(font, 60000));
  const std::string collection = platform_fonts::FontCollection(font, 1000);
  for (int i = 0; i < 64; ++i) {
    WriteFile(skin + "/faces" + std::to_string(i) + ".ttc", collection + std::to_string(i));
  }
  RunOptions options = WithinBudgetForSkin(skin);
  options.program = CopyRenderer(dir);
  struct Case {
    std::string imports;
    const char* line;
  };
  const Case cases[] = {
      {"<Import fontfile=\"faces.ttc\"/>", "faces.ttc brings only its first 64 faces"},
      {Repeat(64,
              [](int i) { return "<Import fontfile=\"faces" + std::to_string(i) + ".ttc\"/>"; }),
       "faces4.ttc and those after it are not imported"},
  };
  for (const Case& c : cases) {
    const Image image = RenderBounded("<Window size=\"60,20\">" + c.imports +
                                          "<Label bkcolor=\"#FF00FF00\" text=\"W\"/></Window>",
                                      options);
    ASSERT_EQ(image.width, 60) << c.line;
    EXPECT_EQ(image.At(55, 10).g, 255) << c.line;
    EXPECT_NE(ReadFile(dir + "/debug.log").find(c.line), std::string::npos) << c.line;
  }
}

// 30 float controls over a window of 8192 x 8192, each a faded stretched image or an image of
// 4700 x 4700, paint what fits four such windows of pixels (the root, the first control and its
// image, the second control) and no more: one faded layer shows over white, the run ends within
// 5 s and 1.5 GB, and the log says where painting stopped.
TEST(SkinshotHostileTest, StackedWindowSizedLayersStopAtThePaintBudget) {
  const ScopedTempFolder temp;
  const std::string dir = temp.path().string();
  const std::string skin = dir + "/skin";
  ASSERT_EQ(mkdir(skin.c_str(), 0755), 0);
  WriteFile(skin + "/red.png", SolidPng(1, 1, 255, 0, 0, 255));
  WriteFile(skin + "/large.png", image_files::ZeroPng(4700, 3, 1, std::string("\0\xC8\0", 3)));
  RunOptions options = WithinBudgetForSkin(skin);
  options.program = CopyRenderer(dir);
  struct Case {
    const char* image;
    Image::Pixel center;
  };
  const Case cases[] = {
      {"file='red.png' fade='128'", {255, 127, 127, 255}},
      {"large.png", {0, 200, 0, 255}},
  };
  for (const Case& c : cases) {
    const Image image =
        RenderBounded("<Window size=\"8192,8192\"><VerticalLayout bkcolor=\"#FFFFFFFF\">" +
                          Repeat(30,
                                 [&](int) {
                                   return std::string(
                                              "<Control float=\"true\" pos=\"0,0,8192,8192\" "
                                              "bkimage=\"") +
                                          c.image + "\"/>";
                                 }) +
                          "</VerticalLayout></Window>",
                      options);
    ASSERT_EQ(image.width, 8192) << c.image;
    const Image::Pixel p = image.At(4096, 4096);
    EXPECT_NEAR(p.r, c.center.r, 2) << c.image;
    EXPECT_NEAR(p.g, c.center.g, 2) << c.image;
    EXPECT_NEAR(p.b, c.center.b, 2) << c.image;
    const std::string log = ReadFile(dir + "/debug.log");
    EXPECT_NE(log.find("painting stops at 268435456 pixels"), std::string::npos) << c.image;
    unlink((dir + "/debug.log").c_str());
  }
}

// An image text of 1,000,000 pairs is read to its first 65,536 characters: the pairs there are
// applied, the last one, past them, is not, and the log says so.
TEST(SkinshotHostileTest, ImageTextOfAMillionPairsIsReadToItsBound) {
  const ScopedTempFolder temp;
  const std::string dir = temp.path().string();
  WriteFile(dir + "/red.png", SolidPng(1, 1, 255, 0, 0, 255));
  RunOptions options = WithinBudgetForSkin(dir);
  options.program = CopyRenderer(dir);
  const Image image = RenderBounded(
      "<Window size=\"40,40\"><VerticalLayout bkcolor=\"#FF00FF00\"><Control bkimage=\"file="
      "'red.png'" +
          Repeat(1'000'000, [](int) { return std::string(" dest='0,0,1,1'"); }) +
          " dest='0,0,40,40'\"/></VerticalLayout></Window>",
      options);
  ASSERT_EQ(image.width, 40);
  EXPECT_EQ(image.At(0, 0).r, 255);
  EXPECT_EQ(image.At(20, 20).r, 0);
  EXPECT_NE(ReadFile(dir + "/debug.log").find("an image text of more than 65536 characters"),
            std::string::npos);
}

// Standard input, special files, the log and long texts.

// Writes to a pipe that the renderer no longer reads fail instead of ending the test.
class ScopedIgnoredBrokenPipe {
 public:
  ScopedIgnoredBrokenPipe() : previous_(signal(SIGPIPE, SIG_IGN)) {}
  ~ScopedIgnoredBrokenPipe() { signal(SIGPIPE, previous_); }
  ScopedIgnoredBrokenPipe(const ScopedIgnoredBrokenPipe&) = delete;
  ScopedIgnoredBrokenPipe& operator=(const ScopedIgnoredBrokenPipe&) = delete;

 private:
  const sighandler_t previous_;
};

// Endless input, and a pipe of input above the bound, end with their own message at once; input
// at the bound is read to its end.
TEST(SkinshotHostileTest, StandardInputAboveTheBoundIsRefused) {
  struct Case {
    const char* name;
    std::string input;
    std::string file;
    const char* message;
  };
  std::string yes;
  while (yes.size() < kMaxInputBytes + (1 << 20)) yes += "y\n";
  // Markup that is not well-formed only at its very end.
  const std::string tail = "<Window size=\"10,10\"/><";
  const Case cases[] = {
      {"/dev/zero", "", "/dev/zero", "UI XML data is too large!\n"},
      {"a pipe of y lines", yes, "", "UI XML data is too large!\n"},
      {"input at the bound", std::string(kMaxInputBytes - tail.size(), ' ') + tail, "",
       "UI XML Data parse error\n"},
  };
  // The renderer stops reading a pipe that still has input to give.
  const ScopedIgnoredBrokenPipe ignored;
  for (const Case& c : cases) {
    RunOptions options = WithinBudget();
    options.stdin_file = c.file;
    const RunResult run = RunSkinshot(c.input, options);
    EXPECT_EQ(run.out, c.message) << c.name;
    EXPECT_EQ(run.exit_code, 1) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
  }
}

// Whether any pixel of columns [left, right) and rows [top, bottom) is dark: text in black.
bool HasInk(const Image& image, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (image.At(x, y).r < 128) return true;
    }
  }
  return false;
}

// A FIFO (which would wait for a writer for ever), a device and a folder named as a resource are
// missing files: images stay undrawn, includes and fonts add nothing, and the texts come from the
// next language file. A symbolic link is followed to what it names.
TEST(SkinshotHostileTest, SpecialFilesAreMissingFiles) {
  const ScopedTempFolder temp;
  const std::string dir = temp.path().string();
  const std::string skin = dir + "/skin";
  for (const std::string& folder :
       {skin, skin + "/language", dir + "/language", skin + "/dir.png"}) {
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0) << folder;
  }
  for (const char* name : {"/skin/fifo.png", "/skin/fifo.xml", "/skin/fifo.ttf",
                           "/skin/language/fifo.xml", "/language/xx.xml"}) {
    ASSERT_EQ(mkfifo((dir + name).c_str(), 0644), 0) << name;
  }
  ASSERT_EQ(symlink("/dev/zero", (skin + "/zero.png").c_str()), 0);
  WriteFile(skin + "/red.png", SolidPng(4, 4, 255, 0, 0, 255));
  ASSERT_EQ(symlink((skin + "/red.png").c_str(), (skin + "/link.png").c_str()), 0);
  RunOptions options = WithinBudget();
  options.program = CopyRenderer(dir);
  options.args = {"--skin_path=" + skin};
  struct Case {
    std::string inside;  // the Window's markup before its green layout
    std::string image;
    bool red;
  };
  const Case cases[] = {
      {"", "red.png", true},
      {"", "link.png", true},
      {"", "fifo.png", false},
      {"", "zero.png", false},
      {"", "dir.png", false},
      {"<Include source=\"fifo.xml\"/>", "", false},
      {"<Import fontfile=\"fifo.ttf\"/>", "", false},
  };
  for (const Case& c : cases) {
    const Image image = RenderBounded("<Window size=\"20,20\">" + c.inside +
                                          "<VerticalLayout bkcolor=\"#FF00FF00\" bkimage=\"" +
                                          c.image + "\"/></Window>",
                                      options);
    ASSERT_EQ(image.width, 20) << c.inside << c.image;
    EXPECT_EQ(image.At(10, 10).r, c.red ? 255 : 0) << c.inside << c.image;
    EXPECT_EQ(image.At(10, 10).a, 255) << c.inside << c.image;
  }

  // The FIFO beside the executable is missing, so the resource folder's file gives the text; a
  // FIFO there gives none.
  WriteFile(skin + "/language/xx.xml",
            "<Language><Text id=\"t1\" value=\"WWWWWWWWWWWWWWWWWWWWWWWW\"/></Language>");
  for (const char* language : {"xx", "fifo"}) {
    RunOptions with_language = options;
    with_language.args.push_back(std::string("--language=") + language);
    const Image image = RenderBounded(
        "<Window size=\"400,30\"><VerticalLayout bkcolor=\"#FFFFFFFF\"><Label text=\"t1\" "
        "resourcetext=\"true\" textcolor=\"#FF000000\"/></VerticalLayout></Window>",
        with_language);
    ASSERT_EQ(image.width, 400) << language;
    // Only the long text reaches past the id's few pixels.
    EXPECT_EQ(HasInk(image, 100, 0, 400, 30), language == std::string("xx")) << language;
  }
}

// A run adds at most 1 MiB to the log, then one line saying that the rest is dropped; a run that
// finds the log above 8 MiB keeps it as debug.log.old and starts afresh.
TEST(SkinshotHostileTest, TheLogGrowsBoundedlyAndStartsAfreshWhenFull) {
  const ScopedTempFolder temp;
  RunOptions options = WithinBudget();
  options.program = CopyRenderer(temp.path().string());
  const std::string log = temp.path().string() + "/debug.log";
  const std::string full(9 << 20, 'x');
  WriteFile(log, full);
  // Every Include count above the bound logs a line: these write 1.7 MB of lines.
  const std::string input =
      "<Window size=\"10,10\"><VerticalLayout>" +
      Repeat(20'000, [](int) { return "<Include source=\"none.xml\" count=\"99999\"/>"; }) +
      "</VerticalLayout></Window>";
  constexpr size_t kRunBound = (1 << 20) + 100;
  const std::string dropped = "further lines are dropped\n";

  ASSERT_EQ(DecodeBase64Png(RunSkinshot(input, options).out).width, 10);
  EXPECT_EQ(ReadFile(log + ".old"), full);
  const std::string first = ReadFile(log);
  EXPECT_GT(first.size(), size_t{1} << 19);
  EXPECT_LE(first.size(), kRunBound);
  EXPECT_TRUE(first.ends_with(dropped)) << first.substr(first.size() - 200);

  ASSERT_EQ(DecodeBase64Png(RunSkinshot(input, options).out).width, 10);
  const std::string second = ReadFile(log);
  EXPECT_TRUE(second.starts_with(first));
  EXPECT_LE(second.size(), 2 * kRunBound);
  EXPECT_TRUE(second.ends_with(dropped));
  EXPECT_EQ(ReadFile(log + ".old").size(), full.size());
}

// A word-wrapped multi-line rich edit of 10 MB, of words or of one word that breaks where it fills
// the line, fills its box with lines.
TEST(SkinshotHostileTest, TenMegabyteRichEditsRender) {
  std::string words;
  while (words.size() < 10'000'000) words += "lorem ipsum dolor sit amet ";
  for (const std::string& text : {words, std::string(10'000'000, 'a')}) {
    const Image image = RenderBounded(
        "<Window size=\"200,100\"><VerticalLayout bkcolor=\"#FFFFFFFF\"><RichEdit "
        "multiline=\"true\" textcolor=\"#FF000000\" text=\"" +
            text + "\"/></VerticalLayout></Window>",
        WithinBudget());
    ASSERT_EQ(image.width, 200) << text.substr(0, 10);
    EXPECT_TRUE(HasInk(image, 0, 0, 200, 20)) << text.substr(0, 10);
    EXPECT_TRUE(HasInk(image, 0, 60, 200, 80)) << text.substr(0, 10);
  }
}

// Texts far larger than what shows draw what shows and log the bounds they reach: a run of
// 65,536 marks, a megabyte of words that change direction every three characters, a word of
// 4 MB between two short ones, a million lines, and long texts measured for a width or centred.
// Lines of the default font are 12 pixels apart.
TEST(SkinshotHostileTest, HugeTextsDrawWhatShowsAndLogTheirBounds) {
  struct Region {
    int left, top, right, bottom;
    bool ink;
  };
  struct Case {
    const char* name;
    std::string body;
    std::vector<Region> regions;
    const char* logged;  // "" for nothing
  };
  std::string marks = "a";
  for (int i = 0; i < 65536; ++i) marks += "\xCC\x81";
  std::string mixed;
  while (mixed.size() < 1'000'000) mixed += "ab \xD7\x90\xD7\x91 ";
  std::string words;
  while (words.size() < 1'000'000) words += "lorem ipsum ";
  std::string lines;
  for (int i = 0; i < 1'000'000; ++i) lines += "a\n";
  const char* color = " textcolor=\"#FF000000\"";
  const Case cases[] = {
      {"marks",
       std::string("<Label height=\"30\"") + color + " text=\"" + marks + "b\"/>",
       {{0, 0, 30, 30, true}, {40, 0, 200, 100, false}},
       "combining marks"},
      {"mixed directions",
       std::string("<Text") + color + " text=\"" + mixed + "\"/>",
       {{0, 0, 200, 12, true}, {0, 36, 200, 48, true}},
       ""},
      {"huge word",
       std::string("<Text") + color + " text=\"one " + std::string(4 << 20, 'x') + " two\"/>",
       {{0, 0, 40, 12, true},
        {150, 12, 200, 24, true},
        {0, 24, 40, 36, true},
        {60, 24, 200, 100, false}},
       ""},
      {"a million lines",
       std::string("<RichEdit multiline=\"true\"") + color + " text=\"" + lines + "\"/>",
       {{0, 0, 20, 12, true}, {0, 36, 20, 48, true}},
       ""},
      {"measured width",
       std::string("<HorizontalLayout><Label autocalcwidth=\"true\"") + color + " text=\"" + words +
           "\"/></HorizontalLayout>",
       {{0, 0, 200, 100, true}},
       "passes the largest window"},
      {"centred",
       std::string("<Label align=\"center\"") + color + " text=\"" + words + "\"/>",
       {{0, 0, 200, 100, true}},
       "a line wider than its rectangle"},
  };
  for (const Case& c : cases) {
    const ScopedTempFolder temp;
    RunOptions options = WithinBudget();
    options.program = CopyRenderer(temp.path().string());
    const RunResult run =
        RunSkinshot("<Window size=\"200,100\"><VerticalLayout bkcolor=\"#FFFFFFFF\">" + c.body +
                        "</VerticalLayout></Window>",
                    options);
    EXPECT_EQ(run.exit_code, 0) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
    const Image image = DecodeBase64Png(run.out);
    ASSERT_EQ(image.width, 200) << c.name;
    for (const Region& r : c.regions) {
      EXPECT_EQ(HasInk(image, r.left, r.top, r.right, r.bottom), r.ink)
          << c.name << " at " << r.left << "," << r.top;
    }
    const std::string log = ReadFile(temp.path().string() + "/debug.log");
    if (*c.logged != '\0') {
      EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << ": " << log;
    }
  }
}

// Where memory runs out (in operator new, or in GLib, which ends the process when it cannot
// allocate), the run ends with the error exit, or renders what it could; it never aborts.
TEST(SkinshotHostileTest, AllocationFailuresEndWithTheErrorExit) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitized build cannot run in a small address space";
#endif
  const std::string text(10'000'000, 'w');
  struct Case {
    std::string control;
    uint64_t megabytes;
  };
  const Case cases[] = {
      {"<RichEdit multiline=\"true\" text=\"" + text + "\"/>", 64},
      {"<RichEdit multiline=\"true\" text=\"" + text + "\"/>", 192},
      // Measured as one line, which Pango shapes whole.
      {"<Label autocalcwidth=\"true\" text=\"" + text + "\"/>", 384},
  };
  for (const Case& c : cases) {
    RunOptions options = Bounded();
    options.max_address_space = c.megabytes << 20;
    const RunResult run = RunSkinshot(
        "<Window size=\"40,20\"><VerticalLayout>" + c.control + "</VerticalLayout></Window>",
        options);
    const std::string name = c.control.substr(0, 10) + " in " + std::to_string(c.megabytes);
    if (run.exit_code == 0) {
      EXPECT_EQ(DecodeBase64Png(run.out).width, 40) << name;
    } else {
      EXPECT_EQ(run.out, "error!") << name;
      EXPECT_EQ(run.exit_code, 1) << name;
    }
    EXPECT_EQ(run.err, "") << name;
  }
}

}  // namespace
}  // namespace app
