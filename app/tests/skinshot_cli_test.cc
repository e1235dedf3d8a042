// The renderer run as a user runs it: each outcome of the main road, sizes, DPI, button states,
// resource folders, languages and a quiet standard error, checked on the decoded PNG.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/tests/skinshot_test_util.h"

namespace app {
namespace {

const std::string kRedWindow =
    "<Window size=\"200,100\"><VerticalLayout bkcolor=\"#FFFF0000\"/></Window>";

// The tolerance of 2 per channel absorbs rounding in blending and in the conversion to straight
// alpha.
void ExpectColor(const Image& image, int x, int y, int r, int g, int b, int a) {
  const Image::Pixel p = image.At(x, y);
  EXPECT_NEAR(p.r, r, 2) << "at " << x << "," << y;
  EXPECT_NEAR(p.g, g, 2) << "at " << x << "," << y;
  EXPECT_NEAR(p.b, b, 2) << "at " << x << "," << y;
  EXPECT_NEAR(p.a, a, 2) << "at " << x << "," << y;
}

// Renders and decodes, expecting success and a quiet standard error.
Image Render(const std::string& input, const RunOptions& options = {}) {
  // The checks here do not stop the test, and decoding goes on after a failed run. Callers that
  // read fixed pixels therefore assert the image size first.
  const RunResult run = RunSkinshot(input, options);
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.out.empty() || run.out.back() != '\n');
  return DecodeBase64Png(run.out);
}

// The message goes to standard output, where the picture would be, and standard error stays empty.
// Texts are compared whole, line end included: "error!" is the one without it.
TEST(SkinshotCliTest, FailuresPrintTheirMessageAndExitWithOne) {
  struct Case {
    const char* name;
    std::string input;
    bool close_stdin;
    const char* message;
  };
  // A closed input and an empty one are told apart. A byte-order mark alone counts as empty,
  // whereas blanks alone do not: those render the error window, as a later test shows.
  const Case cases[] = {
      {"no standard input", "", true, "no stdin data\n"},
      {"empty input", "", false, "UI XML data is empty!\n"},
      {"only a byte-order mark", "\xEF\xBB\xBF", false, "UI XML data is empty!\n"},
      {"unclosed tag", "<Window", false, "UI XML Data parse error\n"},
      {"crossed tags", "<Window><a></Window></a>", false, "UI XML Data parse error\n"},
      // Wider than any bitmap can be.
      {"window too wide", "<Window size=\"40000,10\"><VerticalLayout/></Window>", false, "error!"},
      {"root too wide", "<Window><VerticalLayout width=\"40000\" height=\"10\"/></Window>", false,
       "error!"},
  };
  for (const Case& c : cases) {
    RunOptions options;
    options.close_stdin = c.close_stdin;
    const RunResult run = RunSkinshot(c.input, options);
    EXPECT_EQ(run.out, c.message) << c.name;
    EXPECT_EQ(run.exit_code, 1) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
  }
}

// A closed standard stream is never taken by a file the renderer opens (the log, say), and output
// that cannot be written fails the run with a line in the log, never with exit 0.
TEST(SkinshotCliTest, StandardStreamsThatAreClosedOrFailEndAsTheirRowsSay) {
  const ScopedTempFolder temp;
  const std::string log = temp.path().string() + "/debug.log";
  RunOptions base;
  // The log is written beside the executable, so running a copy puts debug.log into the temporary
  // folder, away from the logs of other runs.
  base.program = CopyRenderer(temp.path().string());
  struct Case {
    const char* name;
    bool close_stdout;
    bool close_stderr;
    const char* stdout_file;
    int exit_code;
    const char* log_line;  // null: the run logs nothing
  };
  // Writing to /dev/full fails with "No space left on device", which gives a write error without
  // filling a disk. Losing standard error costs nothing: that run still delivers its picture and
  // exits with 0.
  const Case cases[] = {
      {"standard output closed", true, false, "", 1, "standard output is closed at start"},
      {"standard output on a full device", false, false, "/dev/full", 1,
       "standard output could not be written: No space left on device"},
      {"standard error closed", false, true, "", 0, nullptr},
  };
  for (const Case& c : cases) {
    // The rows share one log path. A line left by the row before would break both the one-line
    // check and the check that nothing was logged.
    unlink(log.c_str());
    RunOptions options = base;
    options.close_stdout = c.close_stdout;
    options.close_stderr = c.close_stderr;
    options.stdout_file = c.stdout_file;
    const RunResult run = RunSkinshot(kRedWindow, options);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
    const std::string text = ReadFile(log);
    if (c.log_line == nullptr) {
      EXPECT_EQ(text, "") << c.name;
      EXPECT_EQ(DecodeBase64Png(run.out).width, 200) << c.name;
    } else {
      // One line, and none of the picture.
      EXPECT_NE(text.find(c.log_line), std::string::npos) << c.name << ": " << text;
      // The first line end being the last character means exactly one line. An empty log would
      // pass this comparison too, as both sides are then npos, so the search for the expected text
      // above is needed as well.
      EXPECT_EQ(text.find('\n'), text.size() - 1) << c.name << ": " << text;
    }
  }
}

// The first and the last pixel are opposite corners, so the background has to fill the whole
// window and not just its middle.
TEST(SkinshotCliTest, RendersTheWindowAsBase64PngWithoutLineEnd) {
  const Image image = Render(kRedWindow);
  ASSERT_EQ(image.width, 200);
  ASSERT_EQ(image.height, 100);
  ExpectColor(image, 0, 0, 255, 0, 0, 255);
  ExpectColor(image, 199, 99, 255, 0, 0, 255);
}

// The mark is dropped before blanks are skipped, so the third prefix, a mark followed by a line
// end and a tab, works like the other two.
TEST(SkinshotCliTest, LeadingBlanksAndByteOrderMarkStillRenderTheMarkup) {
  for (const std::string prefix : {"\n\n   ", "\xEF\xBB\xBF", "\xEF\xBB\xBF\r\n\t"}) {
    const Image image = Render(prefix + kRedWindow);
    EXPECT_EQ(image.width, 200);
    EXPECT_EQ(image.height, 100);
  }
}

// The rendering holds premultiplied colour, here red 128 at alpha 128. The PNG needs it divided by
// alpha again: 128 * 255 / 128 = 255.
TEST(SkinshotCliTest, SemiTransparentPixelsCarryStraightColour) {
  const Image image =
      Render("<Window size=\"20,20\"><VerticalLayout bkcolor=\"#80FF0000\"/></Window>");
  ASSERT_EQ(image.width, 20);
  ExpectColor(image, 10, 10, 255, 0, 0, 128);
}

// These inputs are not failures: each parses, or is blank, but yields no control to show. The run
// exits with 0 and draws the 390 x 272 error window, whatever size the markup asked for.
TEST(SkinshotCliTest, InputThatBuildsNoRootRendersTheErrorWindow) {
  for (const char* input : {"<Window size=\"100,50\"/>", "   \n", "<!-- only a comment -->",
                            "<?xml version=\"1.0\"?>", "<Window><NoSuchControl/></Window>"}) {
    const Image image = Render(input);
    ASSERT_EQ(image.width, 390) << input;
    ASSERT_EQ(image.height, 272) << input;
    // Row 136 is half of 272, so this point near the left edge lies clear of the rounded corners.
    ExpectColor(image, 20, 136, 255, 0, 0, 255);
    // The rounded corner leaves the very corner clear.
    EXPECT_EQ(image.At(0, 0).a, 0) << input;
  }
}

// The root's name is matched without regard to case. No window size is given, so the template's
// 1200 x 800 applies. Its two children get 400 rows each, and rows 200 and 600 are their middles.
TEST(SkinshotCliTest, ContainRootRendersInsideTheTemplateWindow) {
  for (const char* name : {"Contain", "contain", "CONTAIN"}) {
    const std::string input = std::string("<") + name +
                              "><VerticalLayout bkcolor=\"#FF00FF00\"/>"
                              "<VerticalLayout bkcolor=\"#FF0000FF\"/></" +
                              name + ">";
    const Image image = Render(input);
    ASSERT_EQ(image.width, 1200) << name;
    ASSERT_EQ(image.height, 800) << name;
    // The two children share the template's vertical layout.
    ExpectColor(image, 600, 200, 0, 255, 0, 255);
    ExpectColor(image, 600, 600, 0, 0, 255, 255);
  }
}

// The scale is DPI / 96, so 144 gives 1.5: the template grows from 1200 x 800 to 1800 x 1200 and
// the error window from 390 x 272 to 585 x 408. At 288 the cap of 192 gives 2, not 3, and 200 x
// 100 becomes 400 x 200.
TEST(SkinshotCliTest, MonitorDpiScalesTheRendering) {
  struct Case {
    const char* dpi;
    std::string input;
    int width;
    int height;
  };
  const Case cases[] = {
      {"96", "<Contain/>", 1200, 800},
      {"144", "<Contain/>", 1800, 1200},
      {"144", "<Window size=\"100,50\"/>", 585, 408},
      {"144", kRedWindow, 300, 150},
      // Monitors above 192 DPI are treated as 192.
      {"288", kRedWindow, 400, 200},
      // Without a window size the root keeps the markup's fixed size at any scale.
      {"96", "<Window><VerticalLayout width=\"300\" height=\"200\"/></Window>", 300, 200},
      {"144", "<Window><VerticalLayout width=\"300\" height=\"200\"/></Window>", 300, 200},
      {"144", "<Window><VerticalLayout/></Window>", 1200, 800},
  };
  for (const Case& c : cases) {
    RunOptions options;
    // The variable stands in for the monitor, so each row sets its own DPI whatever machine runs
    // the test.
    options.env = {std::string("SKINSHOT_DPI=") + c.dpi};
    const Image image = Render(c.input, options);
    EXPECT_EQ(image.width, c.width) << c.dpi << " " << c.input;
    EXPECT_EQ(image.height, c.height) << c.dpi << " " << c.input;
  }
}

// Buttons side by side, 50 pixels each: a round button, a framework button, a disabled round
// button, and a framework option.
const std::string kButtonRow =
    "<Window size=\"200,40\"><HorizontalLayout>"
    "<RoundButton width=\"50\" bkcolor=\"#FF0000FF\" hotbkcolor=\"#FFFF0000\" "
    "pushedbkcolor=\"#FF00FF00\" disabledbkcolor=\"#FF808080\"/>"
    "<Button width=\"50\" bkcolor=\"#FF0000FF\" hotbkcolor=\"#FFFF0000\" "
    "pushedbkcolor=\"#FF00FF00\" disabledbkcolor=\"#FF808080\"/>"
    "<RoundButton width=\"50\" enabled=\"false\" bkcolor=\"#FF0000FF\" hotbkcolor=\"#FFFF0000\" "
    "pushedbkcolor=\"#FF00FF00\" disabledbkcolor=\"#FF808080\"/>"
    "<Option width=\"50\" bkcolor=\"#FF0000FF\" hotbkcolor=\"#FFFF0000\" "
    "pushedbkcolor=\"#FF00FF00\" selectedbkcolor=\"#FFFFFF00\"/>"
    "</HorizontalLayout></Window>";

TEST(SkinshotCliTest, ButtonStateRepaintsEveryButtonBelowTheRoot) {
  struct Color {
    int r, g, b;
  };
  const Color blue = {0, 0, 255}, red = {255, 0, 0}, green = {0, 255, 0}, grey = {128, 128, 128},
              yellow = {255, 255, 0};
  struct Case {
    const char* state;
    // The expected colours run from left to right, in the order of the controls in kButtonRow.
    Color round, plain, disabled_round, option;
  };
  // "normal" and unknown names apply no state at all, so the disabled round button stays grey; a
  // real state overwrites its disabled bit and it changes colour. The option has no disabled
  // colour in its markup, so "disable" leaves it blue. "select" changes only the option, since the
  // buttons cannot be selected.
  const Case cases[] = {
      {"normal", blue, blue, grey, blue},
      {"hover", red, red, red, red},
      // The state replaces every bit, the disabled one too.
      {"push", green, green, green, green},
      {"disable", grey, grey, grey, blue},
      {"select", blue, blue, grey, yellow},
      // Names are compared with their case.
      {"HOVER", blue, blue, grey, blue},
      {"pressed", blue, blue, grey, blue},
  };
  for (const Case& c : cases) {
    RunOptions options;
    options.args = {std::string("--button_state=") + c.state};
    const Image image = Render(kButtonRow, options);
    ASSERT_EQ(image.width, 200) << c.state;
    const Color expected[] = {c.round, c.plain, c.disabled_round, c.option};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(std::string(c.state) + " control " + std::to_string(i));
      // Controls are 50 pixels wide, so 25 + 50 * i hits their middles at 25, 75, 125 and 175,
      // away from any edge.
      ExpectColor(image, 25 + 50 * i, 20, expected[i].r, expected[i].g, expected[i].b, 255);
    }
  }
}

// Options are selected one after another in tree order, and each selection clears the others of
// its group, so the last one wins. A group reaches across containers: the nested "b" option clears
// the one outside its layout. An option without a group clears nobody and stays selected.
TEST(SkinshotCliTest, SelectLeavesTheLastOptionOfEachGroupSelected) {
  const std::string input =
      "<Window size=\"300,20\"><HorizontalLayout>"
      "<Option width=\"50\" group=\"a\" bkcolor=\"#FF0000FF\" selectedbkcolor=\"#FFFFFF00\"/>"
      "<Option width=\"50\" group=\"a\" bkcolor=\"#FF0000FF\" selectedbkcolor=\"#FFFFFF00\"/>"
      "<Option width=\"50\" group=\"a\" bkcolor=\"#FF0000FF\" selectedbkcolor=\"#FFFFFF00\"/>"
      "<Option width=\"50\" group=\"b\" bkcolor=\"#FF0000FF\" selectedbkcolor=\"#FFFFFF00\"/>"
      "<VerticalLayout width=\"50\">"
      "<Option group=\"b\" bkcolor=\"#FF0000FF\" selectedbkcolor=\"#FFFFFF00\"/>"
      "</VerticalLayout>"
      "<Option width=\"50\" bkcolor=\"#FF0000FF\" selectedbkcolor=\"#FFFFFF00\"/>"
      "</HorizontalLayout></Window>";
  RunOptions options;
  options.args = {"--button_state=select"};
  const Image image = Render(input, options);
  ASSERT_EQ(image.width, 300);
  // Group "a" holds the first three and keeps the third, group "b" holds the next two and keeps
  // the nested one, and the last has no group.
  const bool selected[] = {false, false, true, false, true, true};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("option " + std::to_string(i));
    if (selected[i]) {
      ExpectColor(image, 25 + 50 * i, 10, 255, 255, 0, 255);
    } else {
      ExpectColor(image, 25 + 50 * i, 10, 0, 0, 255, 255);
    }
  }
}

// The state is applied to what lies below the root. Here the button is the root, so "hover" leaves
// it in its normal blue.
TEST(SkinshotCliTest, RootButtonItselfKeepsItsState) {
  RunOptions options;
  options.args = {"--button_state=hover"};
  const Image image = Render(
      "<Window size=\"40,20\"><RoundButton bkcolor=\"#FF0000FF\" hotbkcolor=\"#FFFF0000\"/>"
      "</Window>",
      options);
  ASSERT_EQ(image.width, 40);
  ExpectColor(image, 20, 10, 0, 0, 255, 255);
}

TEST(SkinshotCliTest, SkinPathImagesInBackslashSubfoldersAreFound) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  // mkdir makes one level at a time, so Img has to exist before Sub.
  ASSERT_EQ(mkdir((skin + "/Img").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((skin + "/Img/Sub").c_str(), 0755), 0);
  WriteFile(skin + "/Img/Sub/Green.png", SolidPng(4, 4, 0, 255, 0, 255));
  const std::string input =
      "<Window size=\"100,20\"><HorizontalLayout>"
      "<VerticalLayout width=\"50\" bkimage=\"Img\\Sub\\Green.png\"/>"
      // The file system ignores case for resources.
      "<RoundButton width=\"50\" bkimage=\"img\\sub\\green.png\"/>"
      "</HorizontalLayout></Window>";
  // The folder is given with and without its closing slash, and both have to join correctly with
  // the image path.
  for (const std::string& folder : {skin, skin + "/"}) {
    RunOptions options;
    options.args = {"--skin_path=" + folder};
    const Image image = Render(input, options);
    ASSERT_EQ(image.width, 100);
    ExpectColor(image, 25, 10, 0, 255, 0, 255);
    ExpectColor(image, 75, 10, 0, 255, 0, 255);
  }
}

// The Image elements name files and take no room in the layout: the three panels still share the
// 90 pixels. A missing file neither fails the run nor leaves a hole, so the white of the parent
// shows through in the third panel.
TEST(SkinshotCliTest, ImageElementsPaintTheirFilesAndMissingOnesNothing) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  WriteFile(skin + "/green.png", SolidPng(4, 4, 0, 255, 0, 255));
  WriteFile(skin + "/blue.png", SolidPng(4, 4, 0, 0, 255, 255));
  const std::string input =
      "<Window size=\"90,20\"><Image name=\"green.png\"/>"
      "<Image name=\"blue.png\"/><Image name=\"missing.png\"/>"
      "<HorizontalLayout bkcolor=\"#FFFFFFFF\">"
      "<VerticalLayout width=\"30\" bkimage=\"green.png\"/>"
      "<VerticalLayout width=\"30\" bkimage=\"blue.png\"/>"
      "<VerticalLayout width=\"30\" bkimage=\"missing.png\"/>"
      "</HorizontalLayout></Window>";
  RunOptions options;
  options.args = {"--skin_path=" + skin};
  const Image image = Render(input, options);
  ASSERT_EQ(image.width, 90);
  ExpectColor(image, 15, 10, 0, 255, 0, 255);
  ExpectColor(image, 45, 10, 0, 0, 255, 255);
  ExpectColor(image, 75, 10, 255, 255, 255, 255);
}

// The share of the label's width that its text covers: the right-most column with ink.
int LastInkColumn(const Image& image) {
  // Stays -1 when there is no ink at all, so callers can tell an empty label from text in column
  // 0.
  int last = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Ink means mostly opaque and dark. The white background and the faint anti-aliased fringe
      // of the glyphs do not count.
      if (image.At(x, y).a > 128 && image.At(x, y).r < 100) last = std::max(last, x);
    }
  }
  return last;
}

// With resourcetext the text "t1" is an id to look up. Left alignment pins the start of the text,
// so its last ink column grows with its length.
const char kLanguageLabel[] =
    "<Window size=\"400,30\"><VerticalLayout bkcolor=\"#FFFFFFFF\">"
    "<Label text=\"t1\" resourcetext=\"true\" textcolor=\"#FF000000\" align=\"left\"/>"
    "</VerticalLayout></Window>";
// The value is far wider than the two letters of the id, so the ink alone shows which of the two
// was drawn.
const char kLanguageFile[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<Language><Text id=\"t1\" value=\"WWWWWWWWWWWWWWWWWWWWWWWW\"/></Language>";

TEST(SkinshotCliTest, LanguageFileBesideTheExecutableGivesTheTexts) {
  const ScopedTempFolder temp;
  const std::string folder = temp.path().string();
  // The language folder is looked up beside the executable, so the renderer is copied to where the
  // test can create one.
  const std::string program = CopyRenderer(folder);
  ASSERT_EQ(mkdir((folder + "/language").c_str(), 0755), 0);
  WriteFile(folder + "/language/ja.xml", kLanguageFile);
  // A byte-order mark does not hide the texts.
  WriteFile(folder + "/language/de.xml", std::string("\xEF\xBB\xBF") + kLanguageFile);

  RunOptions plain;
  plain.program = program;
  // Without a language the label shows the id itself. That width is the baseline, and it has to be
  // positive: a blank label would give -1 and make the later comparisons meaningless.
  const int id_width = LastInkColumn(Render(kLanguageLabel, plain));
  ASSERT_GT(id_width, 0);
  for (const char* language : {"ja", "de"}) {
    RunOptions options = plain;
    options.args = {std::string("--language=") + language};
    // A margin of 100 pixels is more than small differences in drawing could produce, so only the
    // looked-up text can pass.
    EXPECT_GT(LastInkColumn(Render(kLanguageLabel, options)), id_width + 100) << language;
  }
  // Codes that cannot name a file load nothing.
  for (const char* language : {"../language/ja", "ja.xml", "j a"}) {
    // The first code would lead back to the existing ja.xml if it were used as a path. The
    // unchanged width therefore shows that the code was refused, and not merely that a file was
    // missing.
    RunOptions options = plain;
    options.args = {std::string("--language=") + language};
    EXPECT_EQ(LastInkColumn(Render(kLanguageLabel, options)), id_width) << language;
  }
}

TEST(SkinshotCliTest, LanguageFileUnderTheResourceFolderGivesTheTexts) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  ASSERT_EQ(mkdir((skin + "/language").c_str(), 0755), 0);
  WriteFile(skin + "/language/fr.xml", kLanguageFile);
  RunOptions plain;
  plain.args = {"--skin_path=" + skin};
  // The baseline uses the same resource folder, so the language option is the only difference
  // between the two runs.
  const int id_width = LastInkColumn(Render(kLanguageLabel, plain));
  RunOptions options = plain;
  options.args.push_back("--language=fr");
  EXPECT_GT(LastInkColumn(Render(kLanguageLabel, options)), id_width + 100);
}

// Image and font libraries may print warnings on input like this. Render expects an empty standard
// error, so such output fails the test even when the picture is right.
TEST(SkinshotCliTest, BrokenSvgAndUnknownFontLeaveStandardErrorEmpty) {
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  // The markup breaks off inside an attribute, so the file can be read but not parsed; empty.svg
  // covers a file with no content.
  WriteFile(skin + "/broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=");
  WriteFile(skin + "/empty.svg", "");
  const std::string input =
      "<Window size=\"200,40\">"
      "<Font id=\"0\" name=\"NoSuchFontFamilyAnywhere\" size=\"14\"/>"
      "<HorizontalLayout bkcolor=\"#FFFFFFFF\">"
      "<VerticalLayout width=\"50\" bkimage=\"broken.svg\"/>"
      "<RoundButton width=\"50\" bkimage=\"empty.svg\"/>"
      "<Label width=\"100\" font=\"0\" text=\"Hello\" textcolor=\"#FF000000\"/>"
      "</HorizontalLayout></Window>";
  RunOptions options;
  options.args = {"--skin_path=" + skin};
  const Image image = Render(input, options);
  ASSERT_EQ(image.width, 200);
  // An image that cannot be parsed paints nothing, which leaves the white of the layout.
  ExpectColor(image, 25, 20, 255, 255, 255, 255);
  // The two image panels take columns 0 to 99 and the label starts at 100. Ink beyond that shows
  // the text is still drawn, in another font than the unknown one.
  EXPECT_GT(LastInkColumn(image), 100);
}

}  // namespace
}  // namespace app
