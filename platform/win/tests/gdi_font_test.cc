// Logical fonts: the stock GUI font, LOGFONTW round trips and metrics read the Windows way.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gdi_test_util.h"
#include "windows.h"

namespace {

using gdi_test::TestDib;

// Creates logical fonts and checks what GetObjectW, GetTextMetricsW and GetTextExtentPoint32W
// report for them. MakeLogFont fills the description, and MetricsOf selects the font into a tiny
// bitmap's context to read its metrics. Expected numbers are fixed tables or come from
// ReadWinMetrics, which finds the substitute font with fontconfig and reads its OS/2 table with
// FreeType. Those values are fractions of the em, so a test multiplies them by the pixel height
// before comparing.
struct WinMetrics {
  double ascent = 0;   // usWinAscent / unitsPerEm
  double descent = 0;  // usWinDescent / unitsPerEm
};

// Reads the OS/2 table of the installed family the face maps to, apart from the code under test.
WinMetrics ReadWinMetrics(const std::string& family, int weight) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  // Only two classes are asked for, bold from FW_BOLD upwards and regular below. The weight has to
  // be in the pattern before substitution and matching.
  FcPatternAddInteger(pattern, FC_WEIGHT, weight >= FW_BOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* font = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  int index = 0;
  FcPatternGetString(font, FC_FILE, 0, &file);
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  // Copies the path, because the string belongs to the matched pattern destroyed just below.
  const std::string path = file ? reinterpret_cast<const char*>(file) : "";
  FcPatternDestroy(font);
  FcPatternDestroy(pattern);
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  FT_Face ft_face = nullptr;
  WinMetrics metrics;
  // If the file cannot be opened or has no OS/2 table, both metrics stay 0, and the caller has to
  // check for that.
  if (FT_New_Face(library, path.c_str(), index, &ft_face) == 0) {
    const auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft_face, FT_SFNT_OS2));
    if (os2) {
      // The table belongs to the face, so its values are taken before FT_Done_Face. Dividing by
      // the units per em makes them independent of the font's design grid.
      metrics.ascent = static_cast<double>(os2->usWinAscent) / ft_face->units_per_EM;
      metrics.descent = static_cast<double>(os2->usWinDescent) / ft_face->units_per_EM;
    }
    FT_Done_Face(ft_face);
  }
  FT_Done_FreeType(library);
  return metrics;
}

LOGFONTW MakeLogFont(const wchar_t* face, LONG height, LONG weight = FW_NORMAL) {
  LOGFONTW logfont = {};
  // The sign matters: a negative height is the em size, a positive one the whole cell of ascent
  // plus descent.
  logfont.lfHeight = height;
  logfont.lfWeight = weight;
  logfont.lfCharSet = GB2312_CHARSET;
  // Copies at most LF_FACESIZE - 1 characters into a zeroed structure, so the name stays
  // terminated even when it is cut.
  std::wcsncpy(logfont.lfFaceName, face, LF_FACESIZE - 1);
  return logfont;
}

TEXTMETRICW MetricsOf(const LOGFONTW& logfont) {
  // Nothing is drawn; the bitmap only provides a context to select the font into.
  TestDib dib(1, 1);
  HFONT font = CreateFontIndirectW(&logfont);
  HGDIOBJ old = SelectObject(dib.dc(), font);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dib.dc(), &metrics);
  // The font must be deselected before it is deleted and before dib goes out of scope.
  SelectObject(dib.dc(), old);
  DeleteObject(font);
  return metrics;
}

TEST(GdiFontTest, DefaultGuiFontIsWhatASimplifiedChineseSystemReports) {
  LOGFONTW logfont = {};
  ASSERT_EQ(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(logfont), &logfont),
            static_cast<int>(sizeof(LOGFONTW)));
  EXPECT_EQ(std::wstring(logfont.lfFaceName), L"宋体");
  // An em of 12 pixels, which is 9 points at 96 DPI.
  EXPECT_EQ(logfont.lfHeight, -12);
  EXPECT_EQ(logfont.lfWeight, FW_NORMAL);
  EXPECT_EQ(logfont.lfCharSet, GB2312_CHARSET);
  EXPECT_EQ(logfont.lfItalic, 0);
  EXPECT_EQ(logfont.lfUnderline, 0);
}

TEST(GdiFontTest, LogFontRoundTripsThroughGetObject) {
  // A weight above 1000 must be stored as given, not clamped.
  LOGFONTW logfont = MakeLogFont(L"微软雅黑", -14, 1200);
  logfont.lfItalic = 1;
  logfont.lfUnderline = 1;
  HFONT font = CreateFontIndirectW(&logfont);
  LOGFONTW read = {};
  EXPECT_EQ(GetObjectW(font, sizeof(read), &read), static_cast<int>(sizeof(LOGFONTW)));
  EXPECT_EQ(std::wstring(read.lfFaceName), L"微软雅黑");
  EXPECT_EQ(read.lfWeight, 1200);
  EXPECT_EQ(read.lfItalic, 1);
  EXPECT_EQ(read.lfUnderline, 1);
  // With no buffer the call returns the size needed.
  EXPECT_EQ(GetObjectW(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
  DeleteObject(font);
  // A deleted handle yields 0 bytes.
  EXPECT_EQ(GetObjectW(font, sizeof(read), &read), 0);
}

TEST(GdiFontTest, AscentAndDescentAreTheWindowsMetricsScaledToTheEm) {
  // Faces without a metric-compatible substitute take the Windows face's published metrics;
  // Arial and Courier New take their Liberation substitutes' own, which are the same.
  struct Case {
    const wchar_t* face;
    LONG height;
    LONG weight;
    // For an em height, internal leading is ascent + descent - em: YaHei at -20 gives 21 + 5 - 20
    // = 6. For the positive height 16, the cell of 14 + 2 fills it exactly.
    LONG ascent, descent, internal_leading, external_leading;
  };
  const Case cases[] = {
      {L"宋体", -12, FW_NORMAL, 10, 2, 0, 0},
      {L"SimSun", -12, FW_NORMAL, 10, 2, 0, 0},
      {L"新宋体", -14, FW_NORMAL, 12, 2, 0, 0},
      {L"nsimsun", 16, FW_NORMAL, 14, 2, 0, 0},  // a positive height is the cell
      {L"微软雅黑", -20, FW_BOLD, 21, 5, 6, 0},
      {L"Microsoft YaHei", -12, FW_NORMAL, 13, 3, 4, 0},
      {L"Segoe UI", -12, FW_NORMAL, 13, 3, 4, 0},
      {L"Tahoma", -13, FW_NORMAL, 13, 3, 3, 0},
      {L"Tahoma", -11, FW_NORMAL, 11, 2, 2, 0},
      {L"Verdana", -12, FW_NORMAL, 12, 3, 3, 0},
      {L"Arial", -37, FW_NORMAL, 33, 8, 4, 1},
      {L"Courier New", -15, FW_NORMAL, 12, 5, 2, 0},
  };
  for (const Case& c : cases) {
    const TEXTMETRICW tm = MetricsOf(MakeLogFont(c.face, c.height, c.weight));
    const std::string name(c.face, c.face + std::wcslen(c.face));
    EXPECT_EQ(tm.tmAscent, c.ascent) << name << " " << c.height;
    EXPECT_EQ(tm.tmDescent, c.descent) << name << " " << c.height;
    EXPECT_EQ(tm.tmHeight, c.ascent + c.descent) << name << " " << c.height;
    EXPECT_EQ(tm.tmInternalLeading, c.internal_leading) << name << " " << c.height;
    EXPECT_EQ(tm.tmExternalLeading, c.external_leading) << name << " " << c.height;
    EXPECT_GT(tm.tmAveCharWidth, 0) << name;
    // Widths depend on the installed substitute, so only their order is checked, not their values.
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth) << name;
    EXPECT_EQ(tm.tmWeight, c.weight) << name;
  }
}

TEST(GdiFontTest, LatinFacesWithoutWindowsMetricsKeepTheirSubstitutesOwn) {
  // The substitute's OS/2 table, read apart from the code under test.
  const WinMetrics win = ReadWinMetrics("Liberation Serif", FW_NORMAL);
  // Zero would mean that the table could not be read, and the comparison below would say nothing.
  ASSERT_GT(win.ascent, 0);
  const TEXTMETRICW tm = MetricsOf(MakeLogFont(L"Times New Roman", -29));
  // The height of -29 sets the em to 29 pixels; ascent and descent are each rounded on their own.
  EXPECT_EQ(tm.tmAscent, std::lround(win.ascent * 29));
  EXPECT_EQ(tm.tmDescent, std::lround(win.descent * 29));
}

TEST(GdiFontTest, PositiveHeightIsTheCellHeight) {
  for (LONG height : {12, 20, 33}) {
    const TEXTMETRICW tm = MetricsOf(MakeLogFont(L"Arial", height));
    // One pixel of leeway, as rounding to whole pixels may miss the requested cell slightly.
    EXPECT_NEAR(tm.tmHeight, height, 1) << height;
  }
}

TEST(GdiFontTest, WeightsAboveOneThousandAreBold) {
  TestDib dib(1, 1);
  SIZE regular = {}, bold = {};
  // Pairs each weight with the variable that receives its text extent, so both go through the same
  // steps.
  for (auto [weight, size] : {std::pair<LONG, SIZE*>{FW_NORMAL, &regular}, {1500, &bold}}) {
    const LOGFONTW logfont = MakeLogFont(L"Arial", -20, weight);
    HFONT font = CreateFontIndirectW(&logfont);
    HGDIOBJ old = SelectObject(dib.dc(), font);
    GetTextExtentPoint32W(dib.dc(), L"Wide words", 10, size);
    SelectObject(dib.dc(), old);
    DeleteObject(font);
  }
  // At equal height the bold text must be wider, which shows that 1500 selected a bold face rather
  // than falling back to regular.
  EXPECT_GT(bold.cx, regular.cx);
}

}  // namespace
