// Tests of the HTML-like text: runs and fonts, escapes, wrapping, links, images, measuring.
#include <gtest/gtest.h>

#include "uiframework/core/paint_manager.h"
#include "uiframework/render/draw_engine.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/ui_string_printer.h"

namespace uifw {
namespace {

// Checks DrawHtmlText mostly by measuring: with DT_CALCRECT it shrinks the rectangle to the text,
// and the result is compared with the width of the plain text that the markup should amount to.
// Where colour or position matters, the tests draw on a white canvas and scan its pixels. Links
// come back through two arrays and a count, which holds the capacity going in and the number
// recorded coming out. Fonts and DPI live in the fixture's own manager, so a test may change them
// freely.
constexpr int kFont = 1;
constexpr DWORD kWhite = 0xFFFFFFFF;

class HtmlTextTest : public testing::Test {
 protected:
  HtmlTextTest() : canvas_(300, 200) {
    manager_.AddFont(kFont, L"Tahoma", 20, false, false, false);
    canvas_.Fill(kWhite);
  }
  // The resource path is static and outlives the fixture, so a folder set by UseDataFolder would
  // otherwise carry over to later tests.
  ~HtmlTextTest() override { CPaintManagerUI::SetResourcePath(L""); }

  // The rectangle starts at 0,0, so right and bottom of the result read directly as width and
  // height. Link arrays are null and the capacity is 0, so no links are recorded.
  RECT Measure(LPCTSTR text, UINT style = 0, int width = 1000, int spacing = 0) {
    RECT rc = {0, 0, width, 9999};
    int count = 0;
    CDrawEngine::DrawHtmlText(canvas_.dc(), &manager_, rc, text, 0xFF000000, nullptr, nullptr,
                              count, kFont, style | DT_CALCRECT, spacing);
    return rc;
  }
  int Width(LPCTSTR text, UINT style = 0) {
    RECT rc = Measure(text, style | DT_SINGLELINE);
    return rc.right - rc.left;
  }
  // The yardstick for the markup tests: it measures through GetTextSize and not through
  // DrawHtmlText.
  int PlainWidth(LPCTSTR text) {
    return CDrawEngine::GetTextSize(canvas_.dc(), &manager_, text, kFont, 0).cx;
  }
  // The links that drawing `text` in `style` into a rectangle `width` wide records, four at most.
  struct Links {
    RECT rects[4] = {};
    CUIString texts[4];
    // Goes in as the size of both arrays and is overwritten with the number of links recorded.
    int count = 4;
  };
  // The caller's style decides whether this measures or really draws; DT_CALCRECT is not added
  // here.
  Links DrawLinks(LPCTSTR text, int width, UINT style) {
    Links links;
    RECT rc = {0, 0, width, 200};
    CDrawEngine::DrawHtmlText(canvas_.dc(), &manager_, rc, text, 0xFF000000, links.rects,
                              links.texts, links.count, kFont, style);
    return links;
  }
  void UseDataFolder() {
    std::wstring folder = FixturePath(L"");
    CPaintManagerUI::SetResourcePath(folder.c_str());
  }

  DibCanvas canvas_;
  CPaintManagerUI manager_;
  // Tahoma at 20 px: a 24 px cell (ascent 20, descent 4) and no external leading, as on Windows.
  int line_ = 24;
};

TEST_F(HtmlTextTest, PlainTextMeasuresLikeTheFont) {
  EXPECT_EQ(Width(L"plain words"), PlainWidth(L"plain words"));
  RECT rc = Measure(L"plain");
  EXPECT_EQ(rc.bottom, line_);
}

TEST_F(HtmlTextTest, TagsSwitchFontsWithEitherBracket) {
  int plain = Width(L"bold");
  int bold = Width(L"<b>bold</b>");
  EXPECT_GT(bold, plain);
  EXPECT_EQ(Width(L"{b}bold{/b}"), bold);
  // Taking off the bold part leaves the text after the closing tag, which must be back in the
  // plain font.
  EXPECT_EQ(Width(L"<b>bold</b> plain") - bold, PlainWidth(L" plain"));
  // The fixture registers just the plain face, yet after drawing the manager is expected to have
  // the bold one.
  EXPECT_NE(manager_.GetFont(L"Tahoma", 20, true, false, false), nullptr);
  EXPECT_EQ(Width(L"<b><b>bold</b></b>"), bold);
  // A font can be named by face and size or, as in the next check, by its number in the manager.
  EXPECT_GT(Width(L"<f Tahoma 30>x</f>"), PlainWidth(L"x"));
  EXPECT_EQ(Width(L"<f 1>x</f>"), PlainWidth(L"x"));
}

TEST_F(HtmlTextTest, EscapesAndRawTextAreLiteral) {
  struct Case {
    const wchar_t* markup;
    const wchar_t* literal;
  };
  // A bracket is escaped inside the other kind of bracket, so "<<>" stays as it is. Text between r
  // tags keeps its tags literally, "<5>" is no tag, and an unknown letter tag disappears while its
  // content remains.
  const Case cases[] = {
      {L"<{>", L"{"},   {L"<}>", L"}"},          {L"{<}", L"<"},     {L"{>}", L">"},
      {L"<<>", L"<<>"}, {L"<r><b></r>", L"<b>"}, {L"a<5>", L"a<5>"}, {L"<z>zz</z>", L"zz"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Width(c.markup), PlainWidth(c.literal)) << c.markup;
  }
}

TEST_F(HtmlTextTest, WrappingBreaksAfterNonLettersAndKeepsOneCharacter) {
  // Wide enough for the first word and half of the second, so the text needs exactly two lines.
  int fits = PlainWidth(L"aaaa bb");
  RECT two = Measure(L"aaaa bbbb", DT_WORDBREAK, fits);
  EXPECT_EQ(two.bottom, 2 * line_);
  EXPECT_LE(two.right, fits);

  // Even when nothing fits, a line takes one character, so wrapping always moves on: three
  // characters give three lines, 72 pixels.
  RECT narrow = Measure(L"abc", DT_WORDBREAK, 1);
  EXPECT_EQ(narrow.bottom, 3 * line_);

  RECT lines = Measure(L"a\nb\nc");
  EXPECT_EQ(lines.bottom, 3 * line_);
  // DT_SINGLELINE ignores line feeds and, below, the n tag too.
  RECT single = Measure(L"a\nb\nc", DT_SINGLELINE);
  EXPECT_EQ(single.bottom, line_);
  RECT tagged = Measure(L"a<n>b");
  EXPECT_EQ(tagged.bottom, 2 * line_);
  EXPECT_EQ(Measure(L"a<n>b", DT_SINGLELINE).bottom, line_);
}

TEST_F(HtmlTextTest, ParagraphsAndOffsets) {
  RECT rc = Measure(L"<p 10>a</p>b");
  // The paragraph's 10 pixels come after its line: 24 + 10 + 24 = 58.
  EXPECT_EQ(rc.bottom, (line_ + 10) + line_);
  // The given height replaces the 24 of the font's line.
  EXPECT_EQ(Measure(L"<y 50>a").bottom, 50);

  manager_.GetDpiScaler()->SetDPI(144);
  // 144 DPI is 150 percent, so 10 becomes 15. Both widths are taken after the change, which leaves
  // the offset as the difference.
  EXPECT_EQ(Width(L"<x 10>a") - Width(L"a"), 15);
}

TEST_F(HtmlTextTest, LineSpacingReplacesTheLeadingOfThisCallOnly) {
  const FontEntry* font = manager_.GetFontInfo(kFont);
  LONG leading = font->tm.tmExternalLeading;
  RECT rc = Measure(L"a\nb", 0, 1000, 7);
  // The spacing also follows the last line: 2 * (24 + 7) = 62.
  EXPECT_EQ(rc.bottom, 2 * (24 + 7));
  // The font entry belongs to the manager and is shared by later calls, so a spacing left behind
  // in it would change their heights.
  EXPECT_EQ(font->tm.tmExternalLeading, leading);
  EXPECT_EQ(Measure(L"a\nb").bottom, 2 * line_);
}

TEST_F(HtmlTextTest, LinksRecordTheirTextsAndRectangles) {
  RECT links[3] = {};
  CUIString texts[3];
  int count = 3;
  RECT rc = {0, 0, 1000, 100};
  // Links are recorded while measuring too, so their places are known without drawing.
  CDrawEngine::DrawHtmlText(canvas_.dc(), &manager_, rc, L"<a first>go</a> and <a second>on</a>",
                            0xFF000000, links, texts, count, kFont, DT_CALCRECT | DT_SINGLELINE);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(texts[0], L"first");
  EXPECT_EQ(texts[1], L"second");
  EXPECT_EQ(links[0].left, 0);
  EXPECT_EQ(links[0].top, 0);
  EXPECT_NEAR(links[0].right, PlainWidth(L"go"), 1);
  EXPECT_EQ(links[0].bottom, line_);
  // The second link starts after the first one and the plain text between them. The tolerance
  // allows for rounding where runs meet.
  EXPECT_NEAR(links[1].left, PlainWidth(L"go and "), 2);
  EXPECT_GT(links[1].right, links[1].left);
}

TEST_F(HtmlTextTest, LinksBeyondTheCapacityAreDropped) {
  // Each array has one element more than the capacity passed in; the second holds known values
  // that show a write past the limit.
  RECT links[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  CUIString texts[2] = {L"", L"canary"};
  int count = 1;
  RECT rc = {0, 0, 1000, 100};
  CDrawEngine::DrawHtmlText(canvas_.dc(), &manager_, rc, L"<a x>a</a><a y>b</a><a z>c</a>",
                            0xFF000000, links, texts, count, kFont, DT_CALCRECT);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(texts[0], L"x");
  EXPECT_EQ(texts[1], L"canary");
  EXPECT_EQ(links[1].left, 5);
  EXPECT_EQ(links[1].bottom, 8);

  // With null arrays the capacity counts for nothing and the count comes back as 0.
  int none = 5;
  CDrawEngine::DrawHtmlText(canvas_.dc(), &manager_, rc, L"<a x>a</a>", 0xFF000000, nullptr,
                            nullptr, none, kFont, DT_CALCRECT);
  EXPECT_EQ(none, 0);
}

TEST_F(HtmlTextTest, WrappedLinkGetsOneRectanglePerLine) {
  int fits = PlainWidth(L"aaaa bb");
  // Measuring and drawing must record the same links, so both modes run through the same checks.
  for (UINT mode : {UINT{DT_CALCRECT}, UINT{0}}) {
    const Links links = DrawLinks(L"<a target>aaaa bbbb</a>", fits, DT_WORDBREAK | mode);
    // One link over two lines takes two entries with the same text, so it uses up two places of
    // the capacity.
    ASSERT_EQ(links.count, 2) << mode;
    EXPECT_EQ(links.texts[0], L"target");
    EXPECT_EQ(links.texts[1], L"target");
    EXPECT_EQ(links.rects[0].top, 0);
    EXPECT_EQ(links.rects[0].bottom, line_);
    EXPECT_EQ(links.rects[1].left, 0);
    EXPECT_EQ(links.rects[1].top, line_);
    EXPECT_EQ(links.rects[1].bottom, 2 * line_);
  }
}

TEST_F(HtmlTextTest, LinkRectanglesKeepTheirOwnLines) {
  int fits = PlainWidth(L"aaaa bb");
  for (UINT mode : {UINT{DT_CALCRECT}, UINT{0}}) {
    const Links links = DrawLinks(L"<a t>aaaa bbbb cccc</a> dd", fits, DT_WORDBREAK | mode);
    ASSERT_EQ(links.count, 3) << mode;
    for (int i = 0; i < 3; ++i) {
      // Each word fills a line of its own: entry 2, for example, spans 48 to 72. The plain text
      // after the link must not stretch these rectangles.
      EXPECT_EQ(links.rects[i].top, i * line_) << mode << " " << i;
      EXPECT_EQ(links.rects[i].bottom, (i + 1) * line_) << mode << " " << i;
      EXPECT_EQ(links.texts[i], L"t");
    }
  }
}

TEST_F(HtmlTextTest, InlineImagesTakeTheirFrameWidth) {
  UseDataFolder();
  EXPECT_EQ(Width(L"a<i magenta.jpg>b"), PlainWidth(L"a") + 16 + PlainWidth(L"b"));
  // The two numbers are the frame count and the frame: 16 pixels split into 2 frames leave 8.
  EXPECT_EQ(Width(L"<i magenta.jpg 2 1>"), 8);
  EXPECT_EQ(Width(L"<i file='magenta.jpg'>"), 16);
  EXPECT_EQ(Width(L"a<i missing.png>b"), PlainWidth(L"ab"));
  // Only 8 pixels remain after the letters and the image needs 16, so it moves to the second line.
  RECT moved = Measure(L"aaa<i magenta.jpg>", 0, PlainWidth(L"aaa") + 8);
  EXPECT_EQ(moved.bottom, 2 * line_);
  // The line height of 2 is less than the image's 8, and the larger one wins.
  RECT tall = Measure(L"<y 2><i magenta.jpg>");
  EXPECT_EQ(tall.bottom, 8);
}

TEST_F(HtmlTextTest, InlineImageIsDrawnCentredInTheLine) {
  UseDataFolder();
  RECT rc = {10, 0, 300, 200};
  int count = 0;
  CDrawEngine::DrawHtmlText(canvas_.dc(), &manager_, rc, L"<i magenta.jpg>", 0xFF000000, nullptr,
                            nullptr, count, kFont, 0);
  int top = (line_ - 8) - (line_ - 8) / 2;
  EXPECT_EQ(canvas_.Pixel(13, top + 3), 0xFFFF00FFu);
  EXPECT_EQ(canvas_.Pixel(23, top + 3), kWhite);
  EXPECT_EQ(canvas_.Pixel(9, top + 3), kWhite);
}

TEST_F(HtmlTextTest, ColoursAreDrawnAndTheClipHoldsTheText) {
  // Strokes this thick have many fully covered pixels, so the exact colour comparisons below find
  // well over a hundred.
  manager_.AddFont(2, L"Tahoma", 60, true, false, false);
  RECT rc = {0, 0, 300, 100};
  int count = 0;
  CDrawEngine::DrawHtmlText(canvas_.dc(), &manager_, rc, L"<c #FF0000>MM</c>MM", 0xFF000000,
                            nullptr, nullptr, count, 2, DT_SINGLELINE);
  int red = 0;
  int black = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 300; ++x) {
      red += canvas_.Pixel(x, y) == 0xFFFF0000u ? 1 : 0;
      black += canvas_.Pixel(x, y) == 0xFF000000u ? 1 : 0;
    }
  }
  EXPECT_GT(red, 100);
  EXPECT_GT(black, 100);

  canvas_.Fill(kWhite);
  // Far smaller than the 60-pixel letters, which would reach column 25 if they were not clipped at
  // 20.
  RECT small = {0, 0, 20, 20};
  CDrawEngine::DrawHtmlText(canvas_.dc(), &manager_, small, L"MMMM", 0xFF000000, nullptr, nullptr,
                            count, 2, DT_SINGLELINE);
  for (int y = 0; y < 100; ++y) EXPECT_EQ(canvas_.Pixel(25, y), kWhite) << y;
}

TEST_F(HtmlTextTest, AlignmentMovesTheCallersRectangle) {
  int width = Width(L"<b>mid</b>");
  RECT rc = {0, 0, 300, 100};
  int count = 0;
  CDrawEngine::DrawHtmlText(canvas_.dc(), &manager_, rc, L"<b>mid</b>", 0xFF000000, nullptr,
                            nullptr, count, kFont, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  // The rectangle is rewritten although this call really draws. Vertically, 50 - 12 gives a top of
  // 38 and a bottom of 62.
  EXPECT_EQ(rc.left, 150 - width / 2);
  EXPECT_EQ(rc.right, rc.left + width);
  EXPECT_EQ(rc.top, 50 - line_ / 2);
  EXPECT_EQ(rc.bottom, rc.top + line_);
}

TEST_F(HtmlTextTest, SelectionPaintsTheSelectedBackground) {
  // Counts pixels in the exact colour of the selection background, over the 60 rows used for
  // drawing.
  auto count_selected = [this] {
    int selected = 0;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 300; ++x) selected += canvas_.Pixel(x, y) == 0xFFBAE4FFu ? 1 : 0;
    }
    return selected;
  };
  RECT rc = {0, 0, 300, 60};
  int count = 0;
  CDrawEngine::DrawHtmlText(canvas_.dc(), &manager_, rc, L"MM<s>MM</s>MM", 0xFF000000, nullptr,
                            nullptr, count, kFont, DT_SINGLELINE);
  EXPECT_GT(count_selected(), 20);
  EXPECT_EQ(canvas_.Pixel(0, 1), kWhite);

  canvas_.Fill(kWhite);
  // Set again because DrawHtmlText may change the caller's rectangle.
  rc = {0, 0, 300, 60};
  CDrawEngine::DrawHtmlText(canvas_.dc(), &manager_, rc, L"MMMMMM", 0xFF000000, nullptr, nullptr,
                            count, kFont, DT_SINGLELINE);
  EXPECT_EQ(count_selected(), 0);
}

TEST_F(HtmlTextTest, CentredLinesAreCentredOneByOne) {
  int fits = PlainWidth(L"aaaa bbbbbbbb");
  RECT rc = {0, 0, fits, 200};
  int count = 0;
  CDrawEngine::DrawHtmlText(canvas_.dc(), &manager_, rc, L"aaaa bbbbbbbb\nii", 0xFF000000, nullptr,
                            nullptr, count, kFont, DT_CENTER | DT_WORDBREAK);
  // The short second line starts well right of the rectangle's left edge.
  int first_ink = -1;
  // Going column by column through the second line's rows finds its leftmost ink. If nothing was
  // drawn, the value stays -1 and the check fails.
  for (int x = 0; x < fits && first_ink < 0; ++x) {
    for (int y = line_; y < 2 * line_ && first_ink < 0; ++y) {
      if (canvas_.Pixel(x, y) != kWhite) first_ink = x;
    }
  }
  EXPECT_GT(first_ink, fits / 3);
}

TEST_F(HtmlTextTest, MalformedTextEndsCleanly) {
  const wchar_t* cases[] = {L"<b",
                            L"{",
                            L"</>",
                            L"<a",
                            L"<i >",
                            L"</b></b>x",
                            L"<p>",
                            L"<c #zz>x</c>",
                            L"<f >",
                            L"<r>abc",
                            L"<x -99999999999>",
                            L"<i magenta.jpg 0 -3>"};
  // What matters is that each call returns and leaves a height that is not negative, for unclosed
  // tags as well as for numbers too large for an int.
  for (const wchar_t* text : cases) {
    RECT rc = Measure(text, DT_WORDBREAK);
    EXPECT_GE(rc.bottom, 0) << text;
  }
  RECT ellipsis = Measure(L"abcdef", DT_END_ELLIPSIS, 1);
  EXPECT_GT(ellipsis.bottom, 0);
  // Left equals right, so there is no room at all: the call must leave the rectangle as it is,
  // even with DT_CALCRECT.
  RECT empty = {5, 5, 5, 50};
  int count = 0;
  CDrawEngine::DrawHtmlText(canvas_.dc(), &manager_, empty, L"x", 0, nullptr, nullptr, count, kFont,
                            DT_CALCRECT);
  EXPECT_EQ(empty.bottom, 50);
}

}  // namespace
}  // namespace uifw
