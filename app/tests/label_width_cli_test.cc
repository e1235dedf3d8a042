// The renderer run on labels that take the width of their text: Windows face names set their
// text as wide as Windows sets it.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/skinshot_test_util.h"

namespace app {
namespace {

constexpr int kRowHeight = 24;

bool IsRed(const Image::Pixel& p) { return p.r == 255 && p.g == 0 && p.b == 0 && p.a == 255; }

TEST(LabelWidthCliTest, AutoWidthLabelsTakeTheWindowsWidthsOfTheirText) {
  struct Case {
    const char* face;
    int size;
    bool bold;
    const char* text;
    int width;  // 0: only compared with the others below
  };
  const Case cases[] = {
      {"宋体", 12, false, "iiiiiiiiii", 60},
      {"宋体", 12, false, "WWWWWWWWWW", 60},
      {"宋体", 12, false, "中文中文", 48},
      {"新宋体", 14, false, "iiiiiiiiii", 70},
      {"Tahoma", 12, false, "The quick brown fox jumps", 148},
      {"Tahoma", 12, true, "The quick brown fox jumps", 166},
      {"Verdana", 12, false, "The quick brown fox jumps", 0},
      {"Arial", 12, false, "The quick brown fox jumps", 145},
  };
  constexpr int kVerdana = 6;
  constexpr int kArial = 7;
  std::string fonts;
  std::string rows;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    fonts += "<Font id=\"" + std::to_string(i) + "\" name=\"" + c.face + "\" size=\"" +
             std::to_string(c.size) + "\" bold=\"" + (c.bold ? "true" : "false") + "\"/>";
    rows += "<HorizontalLayout height=\"" + std::to_string(kRowHeight) +
            "\"><Label autocalcwidth=\"true\" bkcolor=\"#FFFF0000\" font=\"" + std::to_string(i) +
            "\" text=\"" + c.text + "\"/></HorizontalLayout>";
  }
  const RunResult run = RunSkinshot(
      "<Window size=\"300," + std::to_string(kRowHeight * std::size(cases)) + "\">" + fonts +
      "<VerticalLayout bkcolor=\"#FFFFFFFF\">" + rows + "</VerticalLayout></Window>");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const Image image = DecodeBase64Png(run.out);
  ASSERT_EQ(image.width, 300);

  // The label's background, on a row of its own above the text, is as wide as the label.
  int widths[std::size(cases)] = {};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int y = static_cast<int>(i) * kRowHeight + 1;
    while (widths[i] < image.width && IsRed(image.At(widths[i], y))) ++widths[i];
    if (cases[i].width != 0) {
      EXPECT_EQ(widths[i], cases[i].width) << cases[i].face << " " << cases[i].text;
    }
  }
  // Verdana's broad letters.
  EXPECT_GE(widths[kVerdana] * 100, widths[kArial] * 108)
      << widths[kVerdana] << " " << widths[kArial];
}

}  // namespace
}  // namespace app
