// Text: extents, character widths, TextOutW placement and ink, and DrawTextW's formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "gdi_test_util.h"
#include "windows.h"

namespace {

using gdi_test::TestDib;

// The bounding box of the pixels that are not fully transparent; empty when none.
RECT InkBox(const TestDib& dib) {
  RECT box = {dib.width(), dib.height(), 0, 0};
  for (int y = 0; y < dib.height(); ++y) {
    for (int x = 0; x < dib.width(); ++x) {
      if (dib.Pixel(x, y) >> 24) {
        box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
               std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
      }
    }
  }
  return box;
}

class GdiTextTest : public ::testing::Test {
 protected:
  void SetUp() override { UseFont(L"Arial", -20); }
  void TearDown() override {
    SelectObject(dib_.dc(), old_font_);
    DeleteObject(font_);
  }
  void UseFont(const wchar_t* face, LONG height) {
    if (font_) {
      SelectObject(dib_.dc(), old_font_);
      DeleteObject(font_);
    }
    LOGFONTW logfont = {};
    logfont.lfHeight = height;
    logfont.lfWeight = FW_NORMAL;
    logfont.lfCharSet = GB2312_CHARSET;
    std::wcsncpy(logfont.lfFaceName, face, LF_FACESIZE - 1);
    font_ = CreateFontIndirectW(&logfont);
    old_font_ = SelectObject(dib_.dc(), font_);
    SetBkMode(dib_.dc(), TRANSPARENT);
    GetTextMetricsW(dib_.dc(), &metrics_);
  }
  int Width(const std::wstring& text) {
    SIZE size = {};
    GetTextExtentPoint32W(dib_.dc(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  // DT_CALCRECT of `text` in a rectangle `width` wide.
  RECT Measure(const std::wstring& text, int width, UINT format) {
    RECT rect = {0, 0, width, 100};
    DrawTextW(dib_.dc(), text.c_str(), -1, &rect, format | DT_CALCRECT);
    return rect;
  }

  TestDib dib_{200, 100};
  HFONT font_ = nullptr;
  HGDIOBJ old_font_ = nullptr;
  TEXTMETRICW metrics_ = {};
};

TEST_F(GdiTextTest, ExtentIsTheSumOfCharacterAdvances) {
  const std::wstring text = L"AVAST fifty Wave";
  int sum = 0;
  for (wchar_t c : text) sum += Width(std::wstring(1, c));
  EXPECT_EQ(Width(text), sum);
  SIZE size = {};
  ASSERT_TRUE(GetTextExtentPoint32W(dib_.dc(), L"", 0, &size));
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, metrics_.tmHeight);
  EXPECT_FALSE(GetTextExtentPoint32W(dib_.dc(), nullptr, 3, &size));
}

TEST_F(GdiTextTest, ControlAndInvalidCharactersMeasureWithoutHarm) {
  const wchar_t odd[] = {L'a',
                         0,
                         L'\n',
                         static_cast<wchar_t>(0xD800),
                         static_cast<wchar_t>(0x110000),
                         static_cast<wchar_t>(-5),
                         L'b'};
  SIZE size = {};
  ASSERT_TRUE(GetTextExtentPoint32W(dib_.dc(), odd, 7, &size));
  EXPECT_GE(size.cx, Width(L"ab"));
  RECT rect = {0, 0, 200, 100};
  EXPECT_EQ(DrawTextW(dib_.dc(), odd, 7, &rect, DT_SINGLELINE), metrics_.tmHeight);
  EXPECT_TRUE(TextOutW(dib_.dc(), 0, 0, odd, 7));
}

TEST_F(GdiTextTest, AbcWidthsAddUpToTheAdvance) {
  ABC abc[3] = {};
  ASSERT_TRUE(GetCharABCWidthsW(dib_.dc(), L'W', L'Y', abc));
  for (int i = 0; i < 3; ++i) {
    const wchar_t c = static_cast<wchar_t>(L'W' + i);
    EXPECT_EQ(abc[i].abcA + static_cast<int>(abc[i].abcB) + abc[i].abcC, Width(std::wstring(1, c)));
    EXPECT_GT(abc[i].abcB, 0u);
  }
  EXPECT_FALSE(GetCharABCWidthsW(dib_.dc(), L'Y', L'W', abc));
}

TEST_F(GdiTextTest, BlackTextLeavesOpaqueInkInsideItsMeasuredBox) {
  SetTextColor(dib_.dc(), RGB(0, 0, 0));
  ASSERT_TRUE(TextOutW(dib_.dc(), 30, 40, L"Hg", 2));
  const RECT ink = InkBox(dib_);
  const int width = Width(L"Hg");
  EXPECT_GE(ink.left, 30);
  EXPECT_LE(ink.right, 30 + width);
  EXPECT_GE(ink.top, 40);
  EXPECT_LE(ink.bottom, 40 + metrics_.tmHeight);
  // The baseline sits at y + tmAscent: "H" ends on it and "g" hangs below it.
  EXPECT_LE(ink.top, 40 + metrics_.tmAscent - 12);
  EXPECT_GT(ink.bottom, 40 + metrics_.tmAscent + 2);
  int opaque = 0, partial = 0;
  for (int y = ink.top; y < ink.bottom; ++y) {
    for (int x = ink.left; x < ink.right; ++x) {
      const uint32_t pixel = dib_.Pixel(x, y);
      if (pixel >> 24 == 0xFF && (pixel & 0xFFFFFF) == 0) ++opaque;
      if (pixel >> 24 > 0 && pixel >> 24 < 0xFF) ++partial;
    }
  }
  EXPECT_GT(opaque, 20);  // solid black stems survive into the picture
  EXPECT_GT(partial, 0);  // grayscale anti-aliased edges
}

TEST(GdiTextRowsTest, BottomUpBitmapShowsTextUpright) {
  RECT boxes[2];
  for (bool top_down : {true, false}) {
    TestDib dib(60, 40, top_down);
    LOGFONTW logfont = {};
    logfont.lfHeight = -20;
    std::wcsncpy(logfont.lfFaceName, L"Arial", LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&logfont);
    HGDIOBJ old = SelectObject(dib.dc(), font);
    SetBkMode(dib.dc(), TRANSPARENT);
    TextOutW(dib.dc(), 5, 5, L"Tg", 2);
    boxes[top_down ? 0 : 1] = InkBox(dib);
    SelectObject(dib.dc(), old);
    DeleteObject(font);
  }
  EXPECT_EQ(boxes[0].top, boxes[1].top);
  EXPECT_EQ(boxes[0].bottom, boxes[1].bottom);
  EXPECT_EQ(boxes[0].left, boxes[1].left);
}

TEST(GdiTextDecorationTest, UnderlineAndStrikeOutAddInk) {
  RECT boxes[3];
  uint32_t centres[3];
  for (int decoration = 0; decoration < 3; ++decoration) {
    TestDib dib(60, 40);
    LOGFONTW logfont = {};
    logfont.lfHeight = -20;
    logfont.lfUnderline = decoration == 1;
    logfont.lfStrikeOut = decoration == 2;
    std::wcsncpy(logfont.lfFaceName, L"Arial", LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&logfont);
    HGDIOBJ old = SelectObject(dib.dc(), font);
    SetBkMode(dib.dc(), TRANSPARENT);
    TextOutW(dib.dc(), 5, 5, L"o", 1);
    boxes[decoration] = InkBox(dib);
    const RECT& box = boxes[decoration];
    centres[decoration] = dib.Pixel((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    SelectObject(dib.dc(), old);
    DeleteObject(font);
  }
  // "o" has no descender, so an underline reaches lower; its hole is empty until struck out.
  EXPECT_GT(boxes[1].bottom, boxes[0].bottom);
  EXPECT_EQ(centres[0] >> 24, 0u);
  EXPECT_GT(centres[2] >> 24, 0u);
}

TEST_F(GdiTextTest, OpaqueBackgroundFillsTheTextCell) {
  SetBkMode(dib_.dc(), OPAQUE);
  SetBkColor(dib_.dc(), RGB(0, 0, 255));
  TextOutW(dib_.dc(), 10, 10, L"x", 1);
  EXPECT_EQ(dib_.Pixel(10, 10), 0xFF0000FFu);
  EXPECT_EQ(dib_.Pixel(10, 10 + metrics_.tmHeight), 0u);
}

TEST_F(GdiTextTest, AlignmentPlacesTheLineInTheRectangle) {
  struct Case {
    UINT format;
    int expected_left;  // of the line's box, -1 to skip
    int expected_right;
  };
  const int width = Width(L"Hello");
  const Case cases[] = {
      {DT_LEFT | DT_SINGLELINE, 20, 20 + width},
      {DT_RIGHT | DT_SINGLELINE, 180 - width, 180},
      {DT_CENTER | DT_SINGLELINE, 20 + (160 - width) / 2, 20 + (160 - width) / 2 + width},
  };
  for (const Case& c : cases) {
    dib_.Fill(0);
    RECT rect = {20, 10, 180, 90};
    DrawTextW(dib_.dc(), L"Hello", -1, &rect, c.format);
    const RECT ink = InkBox(dib_);
    EXPECT_GE(ink.left, c.expected_left) << c.format;
    EXPECT_LE(ink.right, c.expected_right) << c.format;
    // Ink comes within a pixel or two of the line's edges (side bearings).
    EXPECT_LE(ink.left, c.expected_left + 2) << c.format;
    EXPECT_GE(ink.right, c.expected_right - 2) << c.format;
  }
}

TEST_F(GdiTextTest, VerticalPlacementNeedsSingleLine) {
  struct Case {
    UINT format;
    int top;  // of the line
    int result;
  };
  const int h = metrics_.tmHeight;
  const Case cases[] = {
      {DT_SINGLELINE, 10, h},
      {DT_SINGLELINE | DT_VCENTER, 10 + (80 - h) / 2, (80 - h) / 2 + h},
      {DT_SINGLELINE | DT_BOTTOM, 90 - h, 80},
      {DT_VCENTER, 10, h},  // ignored without DT_SINGLELINE
  };
  for (const Case& c : cases) {
    dib_.Fill(0);
    RECT rect = {20, 10, 180, 90};
    EXPECT_EQ(DrawTextW(dib_.dc(), L"Hx", -1, &rect, c.format), c.result) << c.format;
    const RECT ink = InkBox(dib_);
    EXPECT_GE(ink.top, c.top) << c.format;
    EXPECT_LE(ink.bottom, c.top + h) << c.format;
  }
}

TEST_F(GdiTextTest, CalcRectMeasuresAndDrawsNothing) {
  const RECT single = Measure(L"Hello world", 500, DT_SINGLELINE);
  EXPECT_EQ(single.right, Width(L"Hello world"));
  EXPECT_EQ(single.bottom, metrics_.tmHeight);
  const RECT lines = Measure(L"one\ntwo\r\nthree", 500, 0);
  EXPECT_EQ(lines.bottom, 3 * metrics_.tmHeight);
  EXPECT_EQ(lines.right, Width(L"three"));
  EXPECT_EQ(InkBox(dib_).right, 0);
}

TEST_F(GdiTextTest, WordBreakWrapsAtBlanksAndEditControlBreaksLongWords) {
  const int width = Width(L"alpha beta") + 2;
  const RECT wrapped = Measure(L"alpha beta alpha beta", width, DT_WORDBREAK);
  EXPECT_EQ(wrapped.bottom, 2 * metrics_.tmHeight);
  EXPECT_LE(wrapped.right, width);
  // A word longer than the line stays whole and overflows...
  const std::wstring long_word = L"abcdefghijklmnopqrstuvwxyz";
  const RECT overflow = Measure(long_word, 60, DT_WORDBREAK);
  EXPECT_EQ(overflow.bottom, metrics_.tmHeight);
  EXPECT_EQ(overflow.right, Width(long_word));
  // ...unless the text belongs to an edit control.
  const RECT broken = Measure(long_word, 60, DT_WORDBREAK | DT_EDITCONTROL);
  EXPECT_GT(broken.bottom, 3 * metrics_.tmHeight);
  EXPECT_LE(broken.right, 60);
  // Single line wins over word breaking.
  EXPECT_EQ(Measure(L"alpha beta gamma delta", width, DT_WORDBREAK | DT_SINGLELINE).bottom,
            metrics_.tmHeight);
}

TEST_F(GdiTextTest, EndEllipsisCutsTheTextToFit) {
  const std::wstring text = L"The quick brown fox jumps";
  const RECT cut = Measure(text, 100, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(cut.right, 100);
  EXPECT_GT(cut.right, 100 - Width(L"W..."));
  // The shown text is a start of the text followed by "...".
  bool found = false;
  for (size_t n = 0; n < text.size() && !found; ++n) {
    found = Width(text.substr(0, n) + L"...") == cut.right;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(Measure(L"fox", 100, DT_SINGLELINE | DT_END_ELLIPSIS).right, Width(L"fox"));
}

TEST_F(GdiTextTest, PrefixUnderlinesAndDoubleAmpersandShowsOne) {
  EXPECT_EQ(Measure(L"&File", 500, DT_SINGLELINE).right, Width(L"File"));
  EXPECT_EQ(Measure(L"A&&B", 500, DT_SINGLELINE).right, Width(L"A&B"));
  EXPECT_EQ(Measure(L"&File", 500, DT_SINGLELINE | DT_NOPREFIX).right, Width(L"&File"));
  // "a" has no descender; the mnemonic underline puts ink below the baseline.
  SetTextColor(dib_.dc(), RGB(0, 0, 0));
  RECT rect = {0, 0, 200, 100};
  DrawTextW(dib_.dc(), L"&a", -1, &rect, DT_SINGLELINE);
  const LONG underlined_bottom = InkBox(dib_).bottom;
  dib_.Fill(0);
  DrawTextW(dib_.dc(), L"&a", -1, &rect, DT_SINGLELINE | DT_NOPREFIX);
  dib_.Fill(0);
  DrawTextW(dib_.dc(), L"a", -1, &rect, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_GT(underlined_bottom, InkBox(dib_).bottom);
  EXPECT_GT(underlined_bottom, metrics_.tmAscent);
}

TEST_F(GdiTextTest, TextIsClippedToTheRectangleUnlessNoClip) {
  RECT rect = {10, 10, 30, 40};
  DrawTextW(dib_.dc(), L"Wide text here", -1, &rect, DT_SINGLELINE);
  EXPECT_LE(InkBox(dib_).right, 30);
  dib_.Fill(0);
  DrawTextW(dib_.dc(), L"Wide text here", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(InkBox(dib_).right, 60);
}

TEST_F(GdiTextTest, RtlReadingReordersTheLine) {
  RECT rect = {0, 0, 200, 100};
  DrawTextW(dib_.dc(), L"abc!", -1, &rect, DT_SINGLELINE);
  std::vector<uint32_t> left_to_right(dib_.bits(), dib_.bits() + 200 * 100);
  dib_.Fill(0);
  DrawTextW(dib_.dc(), L"abc!", -1, &rect, DT_SINGLELINE | DT_RTLREADING);
  // Same width, but the exclamation mark now stands left of the letters.
  EXPECT_FALSE(std::equal(left_to_right.begin(), left_to_right.end(), dib_.bits()));
  EXPECT_EQ(Measure(L"abc!", 200, DT_SINGLELINE | DT_RTLREADING).right, Width(L"abc!"));
}

TEST_F(GdiTextTest, ChineseTextUsesACjkFaceWithoutMissingGlyphBoxes) {
  // The error window's message, in the default face and in a Latin face.
  const std::wstring message = L"XML解析失败，或者不是一个UIFW UI XML文件！";
  for (const wchar_t* face : {L"宋体", L"Tahoma", L"微软雅黑"}) {
    UseFont(face, -40);
    // Every ideograph of a CJK face is one em wide; a missing-glyph box is not.
    for (wchar_t c : std::wstring(L"解析失败或者不是一个文件")) {
      EXPECT_EQ(Width(std::wstring(1, c)), 40) << static_cast<int>(c);
    }
    // "一" is one flat stroke, where a missing-glyph box would be a tall frame.
    dib_.Fill(0);
    TextOutW(dib_.dc(), 0, 0, L"一", 1);
    const RECT stroke = InkBox(dib_);
    EXPECT_GT(stroke.right - stroke.left, 25);
    EXPECT_LT(stroke.bottom - stroke.top, 8);
    UseFont(face, -20);
    dib_.Fill(0);
    RECT rect = {0, 0, 200, 100};
    const int height = DrawTextW(dib_.dc(), message.c_str(), -1, &rect, DT_WORDBREAK);
    EXPECT_GE(height, 2 * metrics_.tmHeight);
    EXPECT_GT(InkBox(dib_).right, 150);
  }
}

TEST_F(GdiTextTest, WindowsFaceMetricsKeepTheSubstituteGlyphsOnTheBaseline) {
  // 40 px SimSun: ascent 34, descent 6. "H" stands on the baseline and "g" hangs below it.
  UseFont(L"宋体", -40);
  ASSERT_EQ(metrics_.tmAscent, 34);
  ASSERT_EQ(metrics_.tmHeight, 40);
  SetTextColor(dib_.dc(), RGB(0, 0, 0));
  TextOutW(dib_.dc(), 10, 20, L"H", 1);
  const RECT h = InkBox(dib_);
  EXPECT_GE(h.bottom, 20 + 34);
  EXPECT_LE(h.bottom, 20 + 35);
  EXPECT_LT(h.top, 20 + 10);
  dib_.Fill(0);
  RECT rect = {0, 0, 200, 100};
  EXPECT_EQ(DrawTextW(dib_.dc(), L"g", -1, &rect, DT_SINGLELINE | DT_BOTTOM), 100);
  EXPECT_GT(InkBox(dib_).bottom, 100 - 6);
}

TEST_F(GdiTextTest, LinesOfASubstituteWhoseGlyphsRiseAboveTheCellKeepThemInside) {
  // 12 px SimSun: ascent 10, where the substitute's ideographs rise 11 px; its Latin letters and
  // Microsoft YaHei's ideographs stay below the ascent.
  struct Case {
    const wchar_t* face;
    const wchar_t* text;
    int lowered;  // how much lower lines from the top stand than a single line
  };
  const Case cases[] = {
      {L"宋体", L"「回复」", 1},     {L"新宋体", L"回复李雷", 1}, {L"宋体", L"Hello, world", 0},
      {L"微软雅黑", L"「回复」", 0}, {L"Arial", L"Hello", 0},
  };
  // The top and bottom rows of the visible ink (an overshoot may leave a trace fainter than that
  // above the em box) of `text` drawn in a rectangle from row 20, where ink that rises above the
  // rectangle shows.
  const auto ink_rows = [&](const std::wstring& text, UINT format) {
    dib_.Fill(0);
    RECT rect = {0, 20, 200, 100};
    DrawTextW(dib_.dc(), text.c_str(), -1, &rect, format | DT_NOCLIP);
    std::pair<int, int> rows = {-1, -1};
    for (int y = 0; y < dib_.height(); ++y) {
      for (int x = 0; x < dib_.width(); ++x) {
        if ((dib_.Pixel(x, y) >> 24) < 0x20) continue;
        if (rows.first < 0) rows.first = y;
        rows.second = y;
      }
    }
    return rows;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<const void*>(c.face) << " " << c.lowered);
    UseFont(c.face, -12);
    const auto [single_top, single_bottom] = ink_rows(c.text, DT_SINGLELINE);
    ASSERT_GE(single_top, 0);
    EXPECT_EQ(ink_rows(c.text, DT_WORDBREAK).first, single_top + c.lowered);
    EXPECT_EQ(ink_rows(c.text, 0).first, single_top + c.lowered);
    EXPECT_GE(ink_rows(c.text, DT_WORDBREAK).first, 20);
    // The lines keep their height: a second line stands one cell below the first.
    const std::wstring two_lines = std::wstring(c.text) + L"\n" + c.text;
    const auto [top, bottom] = ink_rows(two_lines, 0);
    EXPECT_EQ(top, single_top + c.lowered);
    EXPECT_EQ(bottom, single_bottom + c.lowered + metrics_.tmHeight);
  }
}

TEST_F(GdiTextTest, LongTextsMeasureInSixtyFourBitsAndDrawWhatShows) {
  // 240,000 characters, about 2.5 million pixels wide: wider than Pango's own sums can hold.
  std::wstring text;
  for (int i = 0; i < 60000; ++i) text += L"abc ";
  const int word = Width(L"abc ");
  EXPECT_EQ(Measure(text, 100, DT_SINGLELINE).right, 60000 * word);
  // Word breaking puts as many words on a line as fit when measured alone.
  const int limit = 150;
  std::wstring line = L"abc";
  int per_line = 1;
  while (Width(line + L" abc") <= limit) {
    line += L" abc";
    ++per_line;
  }
  const RECT wrapped = Measure(text, limit, DT_WORDBREAK);
  EXPECT_EQ(wrapped.bottom, (60000 + per_line - 1) / per_line * metrics_.tmHeight);
  EXPECT_EQ(wrapped.right, Width(line));
  // Drawn from far left of the bitmap, the part that shows is what the same characters draw
  // on their own.
  SetTextColor(dib_.dc(), RGB(0, 0, 0));
  const int skipped = Width(text.substr(0, 40000));
  TextOutW(dib_.dc(), 0, 10, text.substr(40000, 40).c_str(), 40);
  const std::vector<uint32_t> alone(dib_.bits(), dib_.bits() + 200 * 100);
  dib_.Fill(0);
  TextOutW(dib_.dc(), -skipped, 10, text.c_str(), static_cast<int>(text.size()));
  EXPECT_TRUE(std::equal(alone.begin(), alone.end(), dib_.bits()));
  EXPECT_GT(InkBox(dib_).right, 150);
}

// A paragraph far longer than the part of it measured at a time breaks as a short one does: a
// word of 100,000 characters fills line after line in an edit control, and stands alone outside.
TEST_F(GdiTextTest, HugeWordsBreakWhereTheyFillTheLine) {
  const std::wstring word(100000, L'm');
  const int limit = 150;
  int per_line = 1;
  while (Width(std::wstring(per_line + 1, L'm')) <= limit) ++per_line;
  const RECT broken = Measure(word, limit, DT_WORDBREAK | DT_EDITCONTROL);
  EXPECT_EQ(broken.bottom, (100000 + per_line - 1) / per_line * metrics_.tmHeight);
  EXPECT_EQ(broken.right, Width(std::wstring(per_line, L'm')));
  const RECT alone = Measure(word + L" m", limit, DT_WORDBREAK);
  EXPECT_EQ(alone.bottom, 2 * metrics_.tmHeight);
  EXPECT_EQ(alone.right, Width(word));
}

TEST_F(GdiTextTest, LongLinesShowWhatTheirStartsShow) {
  // 100,000 characters in a 180 px rectangle look like their first 60, which overflow it too.
  std::wstring text;
  for (int i = 0; i < 20000; ++i) text += L"word ";
  SetTextColor(dib_.dc(), RGB(0, 0, 0));
  for (UINT format : {UINT{DT_SINGLELINE | DT_VCENTER}, UINT{DT_SINGLELINE | DT_END_ELLIPSIS},
                      UINT{DT_END_ELLIPSIS}, UINT{0}}) {
    RECT rect = {5, 10, 185, 60};
    dib_.Fill(0);
    const int short_result = DrawTextW(dib_.dc(), text.c_str(), 60, &rect, format);
    const std::vector<uint32_t> start(dib_.bits(), dib_.bits() + 200 * 100);
    dib_.Fill(0);
    EXPECT_EQ(DrawTextW(dib_.dc(), text.c_str(), -1, &rect, format), short_result) << format;
    EXPECT_TRUE(std::equal(start.begin(), start.end(), dib_.bits())) << format;
    EXPECT_GT(InkBox(dib_).right, 170) << format;
  }
}

// Past 30 combining marks in a row the rest of the run is left out: the text draws, measures
// and breaks as with its first 30, and what follows the run is drawn as ever.
TEST_F(GdiTextTest, MarkRunsPastThirtyAreLeftOut) {
  const auto text = [](int marks) { return L"a" + std::wstring(marks, L'\u0301') + L"b cd"; };
  const std::wstring capped = text(30);
  SetTextColor(dib_.dc(), RGB(0, 0, 0));
  const auto drawn = [&](const std::wstring& shown, UINT format) {
    dib_.Fill(0);
    RECT rect = {5, 5, 45, 95};
    DrawTextW(dib_.dc(), shown.c_str(), -1, &rect, format);
    return std::vector<uint32_t>(dib_.bits(), dib_.bits() + 200 * 100);
  };
  for (int marks : {31, 5000, 100000}) {
    const std::wstring long_run = text(marks);
    EXPECT_EQ(Width(long_run), Width(capped)) << marks;
    for (UINT format : {UINT{DT_SINGLELINE}, UINT{DT_WORDBREAK},
                        UINT{DT_WORDBREAK | DT_EDITCONTROL}, UINT{DT_WORDBREAK | DT_CENTER}}) {
      const RECT measured = Measure(long_run, 40, format);
      const RECT expected = Measure(capped, 40, format);
      EXPECT_EQ(measured.right, expected.right) << marks << " " << format;
      EXPECT_EQ(measured.bottom, expected.bottom) << marks << " " << format;
      EXPECT_TRUE(drawn(long_run, format) == drawn(capped, format)) << marks << " " << format;
    }
  }
  // "ab cd" breaks after the run.
  EXPECT_EQ(Measure(text(100000), 40, DT_WORDBREAK).bottom, 2 * metrics_.tmHeight);
  EXPECT_GT(InkBox(dib_).right, 0);
}

// Drawing lays out lines only down to the bottom of what shows, the rectangle within the clip
// (the bitmap, with DT_NOCLIP): what it returns, the height of the lines laid out, stops a line
// and the glyphs' reach below that, while they draw what the whole text draws.
TEST_F(GdiTextTest, DrawingLaysOutOnlyTheLinesThatShow) {
  std::wstring words, paragraphs;
  for (int i = 0; i < 40000; ++i) words += L"alpha beta ";
  for (int i = 0; i < 40000; ++i) paragraphs += L"gamma\n";
  struct Case {
    const std::wstring* text;
    UINT format;
    RECT clip;  // empty for none
    int shown_bottom;
  };
  const Case cases[] = {
      {&words, DT_WORDBREAK, {}, 60},
      {&words, DT_WORDBREAK | DT_EDITCONTROL | DT_CENTER, {}, 60},
      {&words, DT_WORDBREAK, {0, 0, 200, 30}, 30},
      {&words, DT_WORDBREAK | DT_NOCLIP, {}, 100},
      {&paragraphs, 0, {}, 60},
      {&paragraphs, DT_NOCLIP | DT_RIGHT, {}, 100},
  };
  SetTextColor(dib_.dc(), RGB(0, 0, 0));
  const int reach = 2 * 20 + 16;
  for (const Case& c : cases) {
    const bool clipped = c.clip.right > c.clip.left;
    HRGN region = clipped ? CreateRectRgnIndirect(&c.clip) : nullptr;
    SelectClipRgn(dib_.dc(), region);
    dib_.Fill(0);
    RECT rect = {5, 10, 185, 60};
    const int height = DrawTextW(dib_.dc(), c.text->c_str(), -1, &rect, c.format);
    EXPECT_GE(10 + height, c.shown_bottom) << c.format;
    EXPECT_LE(10 + height, c.shown_bottom + reach + metrics_.tmHeight) << c.format;
    const std::vector<uint32_t> whole(dib_.bits(), dib_.bits() + 200 * 100);
    dib_.Fill(0);
    DrawTextW(dib_.dc(), c.text->c_str(), 400, &rect, c.format);
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), dib_.bits())) << c.format;
    EXPECT_GT(InkBox(dib_).right, 0) << c.format;
    SelectClipRgn(dib_.dc(), nullptr);
    if (region) DeleteObject(region);
  }
  // Measuring still lays out every line, the empty one after the last line end too.
  EXPECT_EQ(Measure(paragraphs, 180, 0).bottom, 40001 * metrics_.tmHeight);
}

// A word or line longer than the rectangle can show is cut before it is shaped: drawn, it shows
// what its start shows, and the lines after a cut word start after the word's end.
TEST_F(GdiTextTest, WordsAndLinesTooLongToShowLookLikeTheirStarts) {
  const std::wstring mixed_words = L"ab \u05D0\u05D1 ";
  std::wstring mixed;
  for (int i = 0; i < 30000; ++i) mixed += mixed_words;
  const std::wstring huge_word = L"one " + std::wstring(1000000, L'm') + L" two three";
  const std::wstring short_word = L"one " + std::wstring(300, L'm') + L" two three";
  struct Case {
    std::wstring whole;
    std::wstring start;
    UINT format;
    int lines;
  };
  const Case cases[] = {
      {huge_word, short_word, DT_WORDBREAK, 3},
      {huge_word, short_word, DT_WORDBREAK | DT_END_ELLIPSIS, 3},
      {mixed, mixed.substr(0, 2000), DT_WORDBREAK, 3},
      {mixed, mixed.substr(0, 300), DT_SINGLELINE, 1},
      {mixed, mixed.substr(0, 300), DT_SINGLELINE | DT_END_ELLIPSIS, 1},
  };
  SetTextColor(dib_.dc(), RGB(0, 0, 0));
  for (const Case& c : cases) {
    RECT rect = {5, 10, 185, 90};
    dib_.Fill(0);
    DrawTextW(dib_.dc(), c.start.c_str(), -1, &rect, c.format);
    const std::vector<uint32_t> start(dib_.bits(), dib_.bits() + 200 * 100);
    dib_.Fill(0);
    DrawTextW(dib_.dc(), c.whole.c_str(), -1, &rect, c.format);
    EXPECT_TRUE(std::equal(start.begin(), start.end(), dib_.bits())) << c.format;
    EXPECT_GT(InkBox(dib_).bottom, 10 + (c.lines - 1) * metrics_.tmHeight) << c.format;
  }
}

// A line whose direction changes hundreds of times is laid out in pieces: it measures, breaks
// and draws as a start of it laid out whole does, left to right and right to left.
TEST_F(GdiTextTest, LinesThatChangeDirectionOftenDrawAsTheirStarts) {
  std::wstring mixed;
  for (int i = 0; i < 400; ++i) mixed += L"ab \u05D0\u05D1 ";
  const std::wstring start = mixed.substr(0, 300);  // a hundred changes: one piece
  EXPECT_EQ(Width(mixed), 400 * Width(L"ab \u05D0\u05D1 "));
  SetTextColor(dib_.dc(), RGB(0, 0, 0));
  for (UINT format : {UINT{DT_SINGLELINE}, UINT{DT_SINGLELINE | DT_RIGHT | DT_RTLREADING},
                      UINT{DT_WORDBREAK}, UINT{DT_WORDBREAK | DT_RTLREADING | DT_RIGHT}}) {
    RECT rect = {5, 10, 185, 90};
    dib_.Fill(0);
    DrawTextW(dib_.dc(), start.c_str(), -1, &rect, format);
    const std::vector<uint32_t> expected(dib_.bits(), dib_.bits() + 200 * 100);
    dib_.Fill(0);
    DrawTextW(dib_.dc(), mixed.c_str(), -1, &rect, format);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), dib_.bits())) << format;
    EXPECT_GT(InkBox(dib_).right, 150) << format;
  }
  dib_.Fill(0);
  TextOutW(dib_.dc(), 5, 10, start.c_str(), static_cast<int>(start.size()));
  const std::vector<uint32_t> expected(dib_.bits(), dib_.bits() + 200 * 100);
  dib_.Fill(0);
  TextOutW(dib_.dc(), 5, 10, mixed.c_str(), static_cast<int>(mixed.size()));
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), dib_.bits()));
}

TEST_F(GdiTextTest, RectanglesAtTheIntLimitsSaturate) {
  const RECT rects[] = {
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX},
      {INT_MIN, INT_MIN, INT_MIN + 10, INT_MIN + 10},
      {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
  };
  const UINT formats[] = {DT_SINGLELINE | DT_CENTER | DT_VCENTER,
                          DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, DT_SINGLELINE | DT_END_ELLIPSIS,
                          DT_WORDBREAK | DT_CENTER,
                          DT_WORDBREAK | DT_EDITCONTROL | DT_EXTERNALLEADING};
  for (const RECT& given : rects) {
    for (UINT format : formats) {
      RECT rect = given;
      DrawTextW(dib_.dc(), L"alpha beta\ngamma", -1, &rect, format);  // undefined behaviour free
      rect = given;
      DrawTextW(dib_.dc(), L"alpha beta\ngamma", -1, &rect, format | DT_CALCRECT);
      EXPECT_GE(rect.right, rect.left) << format;
      EXPECT_GE(rect.bottom, rect.top) << format;
    }
  }
  RECT rect = {INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX};
  DrawTextW(dib_.dc(), L"alpha", -1, &rect, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(rect.right, INT_MAX);
  EXPECT_EQ(rect.bottom, INT_MAX);
  EXPECT_TRUE(TextOutW(dib_.dc(), INT_MAX, INT_MAX, L"alpha", 5));
  EXPECT_TRUE(TextOutW(dib_.dc(), INT_MIN, INT_MIN, L"alpha", 5));
}

TEST_F(GdiTextTest, HugeFontHeightsStopAtTheLargestEm) {
  // Past a 16384 px em a glyph outgrows the largest bitmap; Arial's cell is then 18304 px.
  for (LONG height : {LONG{-16384}, LONG{INT_MIN}, LONG{-1000000}, LONG{INT_MAX}}) {
    UseFont(L"Arial", height);
    EXPECT_EQ(metrics_.tmAscent, 14832) << height;
    EXPECT_EQ(metrics_.tmHeight, 18304) << height;
    EXPECT_GT(Width(L"Wide"), 16384) << height;
    RECT rect = {0, 0, 200, 100};
    EXPECT_EQ(DrawTextW(dib_.dc(), L"Wide", -1, &rect, DT_SINGLELINE), 18304) << height;
  }
}

TEST(GdiDefaultFontTest, DefaultGuiFontMeasuresChineseText) {
  TestDib dib(10, 10);
  HGDIOBJ old = SelectObject(dib.dc(), GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm = {};
  ASSERT_TRUE(GetTextMetricsW(dib.dc(), &tm));
  // 12 px SimSun on Windows: ascent 10, descent 2.
  EXPECT_EQ(tm.tmAscent, 10);
  EXPECT_EQ(tm.tmHeight, 12);
  SIZE size = {};
  GetTextExtentPoint32W(dib.dc(), L"文件", 2, &size);
  EXPECT_EQ(size.cx, 24);
  EXPECT_EQ(size.cy, tm.tmHeight);
  SelectObject(dib.dc(), old);
}

}  // namespace
