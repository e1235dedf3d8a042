// The renderer run on text whose face needs more than a name mapped to a file: the bold Tahoma
// whose file has regular-weight outlines, characters that no mapped face holds, and a substitute
// whose glyphs rise above the Windows face's cell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/tests/skinshot_test_util.h"
#include "platform/memory/tests/scoped_temp_folder_test_util.h"

namespace app {
namespace {

constexpr int kRowHeight = 40;

bool Same(const Image::Pixel& p, int r, int g, int b) { return p.r == r && p.g == g && p.b == b; }

bool White(const Image::Pixel& p) { return Same(p, 255, 255, 255); }

// The ink of a stretch of rows on white in groups of columns, apart from each other by columns
// without ink; each group's box, edges included.
struct InkGroup {
  int left, top, right, bottom;
};

std::vector<InkGroup> InkGroups(const Image& image, int top, int bottom) {
  std::vector<InkGroup> groups;
  bool open = false;
  for (int x = 0; x < image.width; ++x) {
    int first = -1, last = -1;
    for (int y = top; y < bottom; ++y) {
      if (White(image.At(x, y))) continue;
      if (first < 0) first = y;
      last = y;
    }
    if (first < 0) {
      open = false;
      continue;
    }
    if (!open) groups.push_back({x, first, x, last});
    InkGroup& group = groups.back();
    group.right = x;
    group.top = std::min(group.top, first);
    group.bottom = std::max(group.bottom, last);
    open = true;
  }
  return groups;
}

// A missing-glyph box is a frame around hex digits: its outer rows and columns are inked from
// end to end, which no glyph of a script's letters or an emoji is.
bool IsFramed(const Image& image, const InkGroup& group) {
  const auto inked_share = [&](int x0, int y0, int dx, int dy, int count) {
    int inked = 0;
    for (int i = 0; i < count; ++i) inked += White(image.At(x0 + i * dx, y0 + i * dy)) ? 0 : 1;
    return inked * 10 >= count * 9;
  };
  const int width = group.right - group.left + 1;
  const int height = group.bottom - group.top + 1;
  return inked_share(group.left, group.top, 1, 0, width) &&
         inked_share(group.left, group.bottom, 1, 0, width) &&
         inked_share(group.left, group.top, 0, 1, height) &&
         inked_share(group.right, group.top, 0, 1, height);
}

// The longest run of inked pixels in row `y` between columns `left` and `right` (excluded).
int LongestRun(const Image& image, int y, int left, int right) {
  int longest = 0, run = 0;
  for (int x = left; x < right; ++x) {
    run = White(image.At(x, y)) ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

// The first row of ink between columns `left` and `right` (excluded) from row `top` on; -1 when
// none before `bottom`.
int FirstInkRow(const Image& image, int left, int right, int top, int bottom) {
  for (int y = top; y < bottom; ++y) {
    if (LongestRun(image, y, left, right) > 0) return y;
  }
  return -1;
}

// The two roads of text in a label: GDI, and GDI+.
const char* const kTextRoads[] = {"LabelEx", "LabelEx gdiplustext=\"true\""};

// A window `width` wide of one row per text road on white, each row a label in font 1 with
// `attributes`; `font` declares font 1.
std::string RoadRows(int width, const std::string& font, const std::string& attributes) {
  std::string rows;
  for (const char* road : kTextRoads) {
    rows += "<HorizontalLayout height=\"" + std::to_string(kRowHeight) + "\"><" + road +
            " font=\"1\" " + attributes + "/></HorizontalLayout>";
  }
  return "<Window size=\"" + std::to_string(width) + "," +
         std::to_string(kRowHeight * std::size(kTextRoads)) + "\">" + font +
         "<VerticalLayout bkcolor=\"#FFFFFFFF\">" + rows + "</VerticalLayout></Window>";
}

// The pixels of one row of a window of rows kRowHeight markup units high.
struct Row {
  const Image& image;
  int top;
  int bottom;

  Row(const Image& image, int index, int dpi)
      : image(image),
        top(index * kRowHeight * dpi / 96),
        bottom((index + 1) * kRowHeight * dpi / 96) {}

  // Pixels of the row that are not the background colour.
  int Ink(int r, int g, int b) const {
    int ink = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < image.width; ++x) ink += Same(image.At(x, y), r, g, b) ? 0 : 1;
    }
    return ink;
  }
};

TEST(TextFacesCliTest, BoldTahomaDrawsBoldOnTheBoldAdvances) {
  // Each road draws the regular and the bold font, black on a red label as wide as its text.
  struct Road {
    const char* element;
    int widths[2][2];  // [96 DPI, 144 DPI][regular, bold]
  };
  const Road roads[] = {
      {"LabelEx", {{148, 166}, {217, 245}}},
      {"LabelEx gdiplustext=\"true\"", {{148, 166}, {217, 245}}},
      {"RoundButton skiatext=\"true\"", {{148, 166}, {217, 246}}},
  };
  std::string rows;
  for (const Road& road : roads) {
    for (const char* font : {"1", "2"}) {
      rows += "<HorizontalLayout height=\"" + std::to_string(kRowHeight) + "\"><" + road.element +
              " font=\"" + font +
              "\" autocalcwidth=\"true\" bkcolor=\"#FFFF0000\" textcolor=\"#FF000000\" "
              "text=\"The quick brown fox jumps\"/></HorizontalLayout>";
    }
  }
  const std::string markup =
      "<Window size=\"300," + std::to_string(kRowHeight * 2 * std::size(roads)) +
      "\"><Font id=\"1\" name=\"Tahoma\" size=\"12\"/><Font id=\"2\" name=\"Tahoma\" size=\"12\" "
      "bold=\"true\"/><VerticalLayout bkcolor=\"#FFFFFFFF\">" +
      rows + "</VerticalLayout></Window>";
  for (int scale = 0; scale < 2; ++scale) {
    const int dpi = scale == 0 ? 96 : 144;
    const Image image = RenderAtDpi(dpi, markup);
    ASSERT_EQ(image.width, 300 * dpi / 96);
    for (size_t i = 0; i < std::size(roads); ++i) {
      SCOPED_TRACE(testing::Message() << dpi << " " << roads[i].element);
      int ink[2] = {};
      for (int bold = 0; bold < 2; ++bold) {
        const Row row(image, static_cast<int>(i) * 2 + bold, dpi);
        // The label's background, on a row of its own above the text, is as wide as the text.
        int width = 0;
        while (width < image.width && Same(image.At(width, row.top + 1), 255, 0, 0)) ++width;
        EXPECT_EQ(width, roads[i].widths[scale][bold]) << bold;
        // Red and white are the backgrounds; every other pixel carries some of the glyphs.
        ink[bold] = row.Ink(255, 0, 0) - (image.width - width) * (row.bottom - row.top);
      }
      // Arial's bold, from a bold outline file, draws 30 % more than its regular weight.
      EXPECT_GE(ink[1] * 100, ink[0] * 125) << ink[0] << " " << ink[1];
    }
  }
}

TEST(TextFacesCliTest, SymbolsNoMappedFaceHoldsAreDrawnInTheTextColour) {
  // A thumbs-up in Microsoft YaHei, whose substitute has no such glyph, in GDI and GDI+ text.
  const std::string markup = RoadRows(100, "<Font id=\"1\" name=\"微软雅黑\" size=\"24\"/>",
                                      "textcolor=\"#FF2040C0\" text=\"\xF0\x9F\x91\x8D\"");
  for (int dpi : {96, 144}) {
    const Image image = RenderAtDpi(dpi, markup);
    ASSERT_EQ(image.width, 100 * dpi / 96);
    for (size_t i = 0; i < std::size(kTextRoads); ++i) {
      SCOPED_TRACE(testing::Message() << dpi << " " << kTextRoads[i]);
      const Row row(image, static_cast<int>(i), dpi);
      int left = image.width, top = row.bottom, right = -1, bottom = -1;
      for (int y = row.top; y < row.bottom; ++y) {
        for (int x = 0; x < image.width; ++x) {
          const Image::Pixel p = image.At(x, y);
          if (Same(p, 255, 255, 255)) continue;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          // White blended with the text colour: one colour, not a coloured emoji.
          EXPECT_TRUE(p.r <= p.g && p.g <= p.b) << x << "," << y;
        }
      }
      ASSERT_GE(right, left);
      EXPECT_GE(row.Ink(255, 255, 255), 40 * dpi * dpi / (96 * 96));
      // A missing-glyph box is a frame around hex digits: its ink box's top row is inked from
      // end to end. The glyph's is not.
      int top_edge = 0;
      for (int x = left; x <= right; ++x) top_edge += Same(image.At(x, top), 255, 255, 255) ? 0 : 1;
      EXPECT_LT(top_edge * 2, right - left + 1) << top_edge;
    }
  }
}

TEST(TextFacesCliTest, ScriptsNoMappedFaceHoldsDrawAsGlyphs) {
  // Texts of a language file in the faces that markup names for them, where the mapped faces
  // hold no such letters but Windows draws them from a face of its own.
  struct Case {
    const char* face;
    const char* text;
  };
  const Case cases[] = {
      {"Tahoma", "สวัสดีครับ"}, {"Arial", "नमस्ते दुनिया"}, {"Arial", "নমস্কার"},
      {"微软雅黑", "வணக்கம்"}, {"Arial", "ನಮಸ್ಕಾರ"},     {"Tahoma", "ສະບາຍດີ"},
      {"Arial", "សួស្តី"},      {"微软雅黑", "မင်္ဂလာပါ"}, {"Arial", "ආයුබෝවන්"},
      {"宋体", "ሰላም ዓለም"},   {"Arial", "გამარჯობა"},  {"Tahoma", "Բարեւ"},
  };
  const ScopedTempFolder temp;
  const std::string skin = temp.path().string();
  ASSERT_EQ(mkdir((skin + "/language").c_str(), 0755), 0);
  std::string texts = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Language>";
  std::string fonts, rows;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string id = std::to_string(i);
    texts += "<Text id=\"t" + id + "\" value=\"" + cases[i].text + "\"/>";
    fonts += "<Font id=\"" + id + "\" name=\"" + cases[i].face + "\" size=\"16\"/>";
    for (const char* road : kTextRoads) {
      rows += "<HorizontalLayout height=\"" + std::to_string(kRowHeight) + "\"><" + road +
              " font=\"" + id + "\" resourcetext=\"true\" text=\"t" + id +
              "\" textcolor=\"#FF000000\"/></HorizontalLayout>";
    }
  }
  WriteFile(skin + "/language/th.xml", texts + "</Language>");
  const int rows_count = static_cast<int>(std::size(cases) * std::size(kTextRoads));
  RunOptions options;
  options.args = {"--skin_path=" + skin, "--language=th"};
  const Image image =
      DecodeBase64Png(RunSkinshot("<Window size=\"240," + std::to_string(kRowHeight * rows_count) +
                                      "\">" + fonts + "<VerticalLayout bkcolor=\"#FFFFFFFF\">" +
                                      rows + "</VerticalLayout></Window>",
                                  options)
                          .out);
  ASSERT_EQ(image.height, kRowHeight * rows_count);
  for (int i = 0; i < rows_count; ++i) {
    const Case& c = cases[i / std::size(kTextRoads)];
    SCOPED_TRACE(testing::Message()
                 << c.face << " " << c.text << " " << kTextRoads[i % std::size(kTextRoads)]);
    const Row row(image, i, 96);
    const std::vector<InkGroup> groups = InkGroups(image, row.top, row.bottom);
    ASSERT_FALSE(groups.empty());
    EXPECT_GE(row.Ink(255, 255, 255), 60);
    for (const InkGroup& group : groups) {
      EXPECT_FALSE(IsFramed(image, group)) << group.left << "," << group.top;
    }
  }
}

TEST(TextFacesCliTest, EmojiNewerThanTheSymbolFaceDrawInColourAtTheTextsEm) {
  // Smiling face with hearts, pleading face, partying face (Unicode 11) and heart hands (14) in
  // a chat skin's Microsoft YaHei label.
  const std::string markup =
      RoadRows(200, "<Font id=\"1\" name=\"微软雅黑\" size=\"20\"/>",
               "textcolor=\"#FF000000\" text=\"\xF0\x9F\xA5\xB0 \xF0\x9F\xA5\xBA "
               "\xF0\x9F\xA5\xB3 \xF0\x9F\xAB\xB6\"");
  for (int dpi : {96, 144}) {
    const Image image = RenderAtDpi(dpi, markup);
    ASSERT_EQ(image.width, 200 * dpi / 96);
    const int em = 20 * dpi / 96;
    for (size_t i = 0; i < std::size(kTextRoads); ++i) {
      SCOPED_TRACE(testing::Message() << dpi << " " << kTextRoads[i]);
      const Row row(image, static_cast<int>(i), dpi);
      const std::vector<InkGroup> groups = InkGroups(image, row.top, row.bottom);
      ASSERT_EQ(groups.size(), 4u);
      for (const InkGroup& group : groups) {
        SCOPED_TRACE(testing::Message() << group.left << "," << group.top);
        EXPECT_FALSE(IsFramed(image, group));
        // As tall as the text's em, not the size of the face's bitmaps nor a symbol's.
        const int height = group.bottom - group.top + 1;
        EXPECT_GE(height * 10, em * 8) << height;
        EXPECT_LE(height * 10, em * 14) << height;
        // Black text: a box or a monochrome glyph would hold greys alone.
        int coloured = 0;
        for (int y = group.top; y <= group.bottom; ++y) {
          for (int x = group.left; x <= group.right; ++x) {
            const Image::Pixel p = image.At(x, y);
            coloured += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 80 ? 1 : 0;
          }
        }
        EXPECT_GE(coloured * 4, (group.right - group.left + 1) * height) << coloured;
      }
    }
  }
}

TEST(TextFacesCliTest, FirstOfManySimSunLinesKeepsItsWholeGlyphs) {
  // Word-wrapped SimSun 12 from the label's top, whose substitute's ideographs rise a pixel
  // above the Windows ascent: the corner bracket keeps its hook, the box its top stroke.
  const std::string markup = RoadRows(150, "<Font id=\"1\" name=\"宋体\" size=\"12\"/>",
                                      "wordbreak=\"true\" textcolor=\"#FF000000\" "
                                      "text=\"「回复李雷」「回复李雷」「回复李雷」\"");
  for (int dpi : {96, 144}) {
    const Image image = RenderAtDpi(dpi, markup);
    ASSERT_EQ(image.width, 150 * dpi / 96);
    const int em = 12 * dpi / 96;
    for (size_t i = 0; i < std::size(kTextRoads); ++i) {
      SCOPED_TRACE(testing::Message() << dpi << " " << kTextRoads[i]);
      const Row row(image, static_cast<int>(i), dpi);
      // Two lines at least: ink more than one and a half ems tall.
      int ink_top = row.bottom, ink_bottom = row.top;
      for (const InkGroup& group : InkGroups(image, row.top, row.bottom)) {
        ink_top = std::min(ink_top, group.top);
        ink_bottom = std::max(ink_bottom, group.bottom);
      }
      EXPECT_GT((ink_bottom - ink_top) * 2, em * 3);
      // Each full-width character fills one em from the label's left edge.
      const int bracket = FirstInkRow(image, 0, em, row.top, row.bottom);
      const int box = FirstInkRow(image, em, 2 * em, row.top, row.bottom);
      ASSERT_GE(bracket, 0);
      ASSERT_GE(box, 0);
      EXPECT_GE(LongestRun(image, bracket, 0, em) * 3, em) << bracket;
      EXPECT_GE(LongestRun(image, box, em, 2 * em) * 10, em * 6) << box;
    }
  }
}

}  // namespace
}  // namespace app
