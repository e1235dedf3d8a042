// SkPaint text: hinted advances, breakText in UTF-16 bytes, font metrics, and drawn ink inside
// the measured box.
#include "SkPaint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "SkCanvas.h"
#include "skia_test_util.h"

namespace {

using sk_test::PixelCanvas;

// The inked pixels of a width x height canvas, each checked to lie inside `bounds`.
int InkedInside(const PixelCanvas& pc, int width, int height, const SkRect& bounds) {
  int inked = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Alpha alone decides what counts as ink, so a faintly covered edge pixel is counted and
      // must lie inside the bounds too.
      if (pc.at(x, y).a == 0) continue;
      ++inked;
      // The pixel's centre is tested, so pixel (3, 4) is probed at (3.5, 4.5). EXPECT is used
      // because a fatal ASSERT cannot appear in a function that returns a value.
      EXPECT_TRUE(bounds.contains(x + 0.5f, y + 0.5f)) << x << "," << y;
    }
  }
  return inked;
}

// GoogleTest builds a new fixture for each test, so a test may change the size, alignment or flags
// of paint_ without affecting the others.
class SkPaintTextTest : public ::testing::Test {
 protected:
  SkPaintTextTest() {
    typeface_.reset(SkTypeface::CreateFromName("Tahoma", SkTypeface::kNormal));
    paint_.setTypeface(typeface_.get());
    paint_.setTextEncoding(SkPaint::kUTF16_TextEncoding);
    paint_.setTextSize(20);
    paint_.setAntiAlias(true);
    paint_.setColor(SK_ColorBLACK);
  }

  SkScalar Measure(const std::u16string& text, SkRect* bounds = nullptr) const {
    // The length is in bytes, two for each UTF-16 unit: u"abc" passes 6. Passing size() alone
    // would measure only half the text.
    return paint_.measureText(text.data(), text.size() * 2, bounds);
  }

  sk_sp<SkTypeface> typeface_;
  SkPaint paint_;
};

TEST_F(SkPaintTextTest, AdvancesAreWholePixelsAndAddUp) {
  std::u16string text = u"Hello, AVA world";
  SkScalar total = Measure(text);
  SkScalar sum = 0;
  // Measuring unit by unit works because this text has no surrogate pairs. "AVA" is included
  // because kerning would normally tighten it and make the sum differ from the total.
  for (char16_t c : text) sum += Measure(std::u16string(1, c));
  EXPECT_GT(total, 60);
  EXPECT_EQ(total, std::round(total));
  // No kerning or shaping: a text measures as the sum of its characters.
  EXPECT_EQ(total, sum);
  EXPECT_EQ(Measure(u""), 0);
}

TEST_F(SkPaintTextTest, BreakTextCountsUtf16Bytes) {
  std::u16string text = u"abcdef";
  SkScalar abc = Measure(u"abc");
  // A width can't be negative, so -1 shows whether breakText wrote its result.
  SkScalar measured = -1;
  // The limit is inclusive: a width of exactly "abc" accepts all three characters, which is 3 * 2
  // = 6 bytes.
  EXPECT_EQ(paint_.breakText(text.data(), text.size() * 2, abc, &measured), 6u);
  EXPECT_EQ(measured, abc);
  // Half a pixel less no longer holds the "c", and the result falls back to two characters, or 4
  // bytes.
  EXPECT_EQ(paint_.breakText(text.data(), text.size() * 2, abc - 0.5f), 4u);
  EXPECT_EQ(paint_.breakText(text.data(), text.size() * 2, 1000, nullptr,
                             SkPaint::kForward_TextBufferDirection),
            12u);
  // With no room the result is 0 bytes, and the measured width is overwritten with 0 instead of
  // keeping the value from the first call.
  EXPECT_EQ(paint_.breakText(text.data(), text.size() * 2, 0, &measured), 0u);
  EXPECT_EQ(measured, 0);
}

TEST_F(SkPaintTextTest, BreakTextNeverSplitsSurrogatePair) {
  std::u16string text = u"a\U0001F600b";
  // The emoji takes two units, so the text is a, high surrogate, low surrogate, b: 4 units, or 8
  // bytes.
  ASSERT_EQ(text.size(), 4u);
  SkScalar a = Measure(u"a");
  SkScalar pair = Measure(text.substr(1, 2));
  ASSERT_GT(pair, 1);
  // Room for half the emoji must stop after "a" at 2 bytes. An answer of 4 would cut between the
  // surrogates, and the next possible stop is 6.
  EXPECT_EQ(paint_.breakText(text.data(), 8, a + pair / 2), 2u);
  EXPECT_EQ(paint_.breakText(text.data(), 8, a + pair), 6u);
}

TEST_F(SkPaintTextTest, FontMetricsOrderAndScale) {
  SkPaint::FontMetrics m;
  SkScalar spacing = paint_.getFontMetrics(&m);
  // Y grows downwards from the baseline, so distances above it are negative and the topmost value
  // is the smallest.
  EXPECT_LE(m.fTop, m.fAscent);
  EXPECT_LT(m.fAscent, 0);
  EXPECT_GT(m.fDescent, 0);
  EXPECT_GE(m.fBottom, m.fDescent);
  // Subtracting the negative ascent adds its height: an ascent of -13, a descent of 3 and no
  // leading give a spacing of 16.
  EXPECT_FLOAT_EQ(spacing, m.fDescent - m.fAscent + m.fLeading);
  SkPaint::FontMetrics doubled;
  paint_.getFontMetrics(&doubled, 2);
  EXPECT_FLOAT_EQ(doubled.fTop, 2 * m.fTop);
}

TEST_F(SkPaintTextTest, DrawnInkStaysInsideMeasuredBox) {
  struct Case {
    SkPaint::Align align;
    std::u16string text;
  };
  const Case cases[] = {{SkPaint::kLeft_Align, u"Hxg|"},
                        {SkPaint::kCenter_Align, u"Wide text"},
                        {SkPaint::kRight_Align, u"\u4e2d\u6587 ok"}};
  for (const Case& c : cases) {
    paint_.setTextAlign(c.align);
    SkRect bounds;
    SkScalar width = Measure(c.text, &bounds);
    ASSERT_FALSE(bounds.isEmpty());
    // The measured box assumes that the text starts at x, whereas drawText takes 100 as the left
    // edge, middle or right edge according to the alignment. For a width of 60 the box therefore
    // starts at 100, 70 or 40.
    SkScalar x = 100;
    if (c.align == SkPaint::kCenter_Align) x -= width / 2;
    if (c.align == SkPaint::kRight_Align) x -= width;
    bounds.offset(x, 40);
    bounds.outset(1, 1);
    // A new canvas for each case keeps the previous text's ink out of the count.
    PixelCanvas pc(200, 60);
    pc.canvas().drawText(c.text.data(), c.text.size() * 2, 100, 40, paint_);
    // The minimum count matters because a canvas without ink would pass every bounds check.
    EXPECT_GT(InkedInside(pc, 200, 60, bounds), 30);
  }
}

TEST_F(SkPaintTextTest, FlippedCanvasDrawsTextUpsideDownInMemory) {
  // The window canvas maps window rows onto a bottom-up bitmap; text must follow that flip.
  std::u16string text = u"Hg";
  SkRect bounds;
  Measure(text, &bounds);
  PixelCanvas pc(60, 60);
  // Points are scaled first and then translated, so window row y lands at 60 - y and the baseline
  // at 40 goes to 20. With the two calls swapped, y would become -(y + 60), outside the canvas.
  pc.canvas().translate(0, 60);
  pc.canvas().scale(1, -1);
  pc.canvas().drawText(text.data(), text.size() * 2, 10, 40, paint_);
  // Window rows 40 + top .. 40 + bottom land on memory rows 60 - that.
  SkRect flipped = SkRect::MakeLTRB(10 + bounds.fLeft - 1, 60 - (40 + bounds.fBottom) - 1,
                                    10 + bounds.fRight + 1, 60 - (40 + bounds.fTop) + 1);
  EXPECT_GT(InkedInside(pc, 60, 60, flipped), 20);
  // The H's crossbar is above the baseline in the window, so below row 20 in memory.
  EXPECT_EQ(pc.at(12, 15).a, 0);
}

TEST_F(SkPaintTextTest, LargeTextIsFilledAsOutlines) {
  paint_.setTextSize(400);
  std::u16string text = u"I";
  SkRect bounds;
  Measure(text, &bounds);
  PixelCanvas pc(300, 500);
  pc.canvas().drawText(text.data(), 2, 20, 420, paint_);
  // The middle of the stem is solid ink.
  EXPECT_EQ(
      pc.at(static_cast<int>(20 + bounds.centerX()), static_cast<int>(420 + bounds.centerY())).a,
      255);
}

TEST_F(SkPaintTextTest, LcdTextStillRendersGrayscale) {
  paint_.setLCDRenderText(true);
  paint_.setDevKernText(true);
  std::u16string text = u"Lcd text";
  PixelCanvas pc(120, 40);
  // Black ink has zero colour channels at every coverage, so grayscale antialiasing shows up in
  // alpha alone. Separate coverage per colour channel would not fit that single alpha value.
  pc.canvas().drawText(text.data(), text.size() * 2, 5, 30, paint_);
  int inked = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) {
      sk_test::Pixel p = pc.at(x, y);
      inked += p.a > 0;
      ASSERT_EQ(p.r, 0);
      ASSERT_EQ(p.g, 0);
      ASSERT_EQ(p.b, 0);
    }
  }
  EXPECT_GT(inked, 30);
}

TEST_F(SkPaintTextTest, UnderlineRunsBelowBaseline) {
  paint_.setUnderlineText(true);
  std::u16string text = u"mmmm";
  PixelCanvas pc(100, 40);
  pc.canvas().drawText(text.data(), text.size() * 2, 10, 20, paint_);
  SkScalar width = Measure(text);
  int row = -1;
  // The letters "mmmm" have no descenders, so strong ink below the baseline at row 20 is taken as
  // the underline. The scan stops at the first such row, and row stays -1, failing the check, if
  // none is found.
  for (int y = 21; y < 30 && row < 0; ++y) {
    if (pc.at(10 + static_cast<int>(width / 2), y).a > 100) row = y;
  }
  EXPECT_GT(row, 20);
}

// A paint of the named face; the paint holds its own reference to the typeface.
SkPaint PaintOf(const char* face, SkTypeface::Style style, SkScalar size) {
  sk_sp<SkTypeface> typeface(SkTypeface::CreateFromName(face, style));
  SkPaint paint;
  paint.setTypeface(typeface.get());
  paint.setTextSize(size);
  return paint;
}

TEST(SkPaintWindowsFaceTest, TextTakesTheWindowsAdvanceWidths) {
  struct Case {
    const char* face;
    SkTypeface::Style style;
    SkScalar size;
    const char* text;  // UTF-8
    SkScalar width;
  };
  const char* const kSimSun = "\xE5\xAE\x8B\xE4\xBD\x93";  // 宋体
  const char* const kFox = "The quick brown fox jumps";
  // SimSun gives Latin letters half an em and Chinese characters a full em: at size 12, ten
  // letters take 10 * 6 = 60 and four Chinese characters 4 * 12 = 48.
  const Case cases[] = {
      {kSimSun, SkTypeface::kNormal, 12, "iiiiiiiiii", 60},
      {kSimSun, SkTypeface::kNormal, 12, "WWWWWWWWWW", 60},
      {kSimSun, SkTypeface::kNormal, 12, "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87", 48},
      {kSimSun, SkTypeface::kNormal, 14, "iiiiiiiiii", 70},
      {"Tahoma", SkTypeface::kNormal, 12, kFox, 148},
      {"Tahoma", SkTypeface::kBold, 12, kFox, 166},
      {"Tahoma", SkTypeface::kNormal, 14, kFox, 167},
      {"Arial", SkTypeface::kNormal, 12, kFox, 145},
      {"Verdana", SkTypeface::kNormal, 12, kFox, 164},
  };
  for (const Case& c : cases) {
    const SkPaint paint = PaintOf(c.face, c.style, c.size);
    // PaintOf leaves the encoding at its UTF-8 default, so the length is the byte count from
    // strlen.
    EXPECT_EQ(paint.measureText(c.text, strlen(c.text)), c.width)
        << c.face << " " << c.size << " " << c.text;
  }
}

TEST(SkPaintWindowsFaceTest, LinesTakeTheWindowsFaceAscentAndDescentInWholePixels) {
  struct Case {
    const char* face;
    SkScalar size;
    SkScalar ascent;
    SkScalar descent;
  };
  const Case cases[] = {
      {"\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91", 13, 14, 3},  // 微软雅黑
      {"Microsoft YaHei", 20, 21, 5},
      {"\xE5\xAE\x8B\xE4\xBD\x93", 12, 10, 2},  // 宋体
      {"NSimSun", 14, 12, 2},
      {"Segoe UI", 12, 13, 3},
      {"Tahoma", 13, 13, 3},
      {"Verdana", 12, 12, 3},
  };
  for (const Case& c : cases) {
    const SkPaint paint = PaintOf(c.face, SkTypeface::kNormal, c.size);
    SkPaint::FontMetrics m;
    // With zero leading, the line spacing is just ascent plus descent, such as 14 + 3 = 17 for the
    // first case.
    EXPECT_EQ(paint.getFontMetrics(&m), c.ascent + c.descent) << c.face;
    EXPECT_EQ(m.fTop, -c.ascent) << c.face;
    EXPECT_EQ(m.fAscent, -c.ascent) << c.face;
    EXPECT_EQ(m.fDescent, c.descent) << c.face;
    EXPECT_EQ(m.fBottom, c.descent) << c.face;
    EXPECT_EQ(m.fLeading, 0) << c.face;
  }
  // A face outside the table keeps its own: Arial's metric-compatible face at 2048 units per em.
  SkPaint::FontMetrics m;
  PaintOf("Arial", SkTypeface::kNormal, 20).getFontMetrics(&m);
  // These values keep their fractions: the ascent is about -18.11 and the descent about 4.24,
  // unlike the whole pixels in the cases above.
  EXPECT_FLOAT_EQ(m.fAscent, -1854 * 20 / 2048.0f);
  EXPECT_FLOAT_EQ(m.fDescent, 434 * 20 / 2048.0f);
  EXPECT_LT(m.fTop, m.fAscent);
}

TEST(SkPaintTest, DefaultsAndUtf8) {
  SkPaint paint;
  EXPECT_EQ(paint.getTextEncoding(), SkPaint::kUTF8_TextEncoding);
  EXPECT_EQ(paint.getColor(), SK_ColorBLACK);
  EXPECT_EQ(paint.getStyle(), SkPaint::kFill_Style);
  paint.setTextSize(-4);
  // A negative size is not taken over; the paint still reports 12.
  EXPECT_EQ(paint.getTextSize(), 12);
  paint.setStrokeWidth(-1);
  EXPECT_EQ(paint.getStrokeWidth(), 0);
  // Without a typeface the default face measures; "é" is two UTF-8 bytes, one character.
  std::string text = "caf\xC3\xA9";
  SkScalar width = paint.measureText(text.data(), text.size());
  EXPECT_GT(width, 10);
  EXPECT_EQ(paint.breakText(text.data(), text.size(), width), 5u);
  // Half a pixel short, the "é" is dropped with both its bytes, which leaves 3. An answer of 4
  // would split the character.
  EXPECT_EQ(paint.breakText(text.data(), text.size(), width - 0.5f), 3u);
}

}  // namespace
