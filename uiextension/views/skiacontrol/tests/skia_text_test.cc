// Tests of the Skia text drawing: measurement, alignment, line breaking, ellipsis and mnemonics,
// with Latin, CJK and a character outside the Basic Multilingual Plane.
#include "uiextension/views/skiacontrol/skia_text.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SkGradientShader.h"
#include "SkTypeface.h"
#include "uiextension/views/skiacontrol/dib_bitmap.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiextension/views/skiacontrol/tests/ink_probe.h"
#include "uiextension/views/skiacontrol/tests/pixel_probe.h"
#include "uiframework/render/draw_engine.h"

namespace uiext {
namespace {

// Checks Skia text drawing by rendering into a 32-bit bitmap and comparing two things with values
// worked out beforehand: the rectangle the call reports, against the paint's own text widths and
// font metrics, and the ink left in the pixels. Text reaches the bitmap either through
// DrawFormattedText on the fixture's own canvas, or through SkiaDrawText, which takes its canvas
// from SkiaCanvasManager, so a push and a pop over the same bits must surround it. Ink accumulates
// in the shared bitmap, so a loop that draws several cases clears the pixels before each one.
// Alpha stands for coverage throughout, with 0 as background.
constexpr int kWidth = 400;
constexpr int kHeight = 200;
// Fully opaque, so that a completely covered pixel reaches alpha 255 and the alpha checks read as
// coverage.
constexpr SkColor kInk = 0xFF000080;
// A character outside the Basic Multilingual Plane: two UTF-16 code units.
constexpr char16_t kAstral[] = u"\U00020BB7";

// Each test gets a fresh bitmap and canvas. The helpers keep the expected values in the paint's
// own units, so the tests hold no glyph widths that depend on the installed font version.
class SkiaTextTest : public testing::Test {
 protected:
  SkiaTextTest() : dib_(kWidth, kHeight), canvas_(dib_.bitmap()) {}

  // A UTF-16 paint of the face (the CJK face covers Latin too) at size pixels.
  static SkPaint MakePaint(const char* face, SkScalar size,
                           SkPaint::Align align = SkPaint::kLeft_Align) {
    SkPaint paint;
    // The sk_sp takes the reference that CreateFromName returns, and setTypeface adds one for the
    // paint. The typeface therefore outlives this function inside the returned paint.
    sk_sp<SkTypeface> typeface(SkTypeface::CreateFromName(face, SkTypeface::kNormal));
    paint.setTypeface(typeface.get());
    paint.setAntiAlias(true);
    // Text lengths passed with this paint are byte counts over UTF-16 data; with the default
    // encoding the same bytes would be read as UTF-8.
    paint.setTextEncoding(SkPaint::kUTF16_TextEncoding);
    paint.setTextSize(size);
    paint.setColor(kInk);
    paint.setTextAlign(align);
    return paint;
  }
  static SkScalar Width(const SkPaint& paint, const std::u16string& text) {
    // measureText wants bytes, not code units: one astral character is 2 code units and so 4
    // bytes.
    return paint.measureText(text.data(), text.size() * sizeof(char16_t));
  }
  static SkScalar LineHeight(const SkPaint& paint) {
    SkPaint::FontMetrics metrics;
    paint.getFontMetrics(&metrics);
    // fTop is negative, as it lies above the baseline, and fBottom is positive below it, so the
    // difference is the full height. The leading between lines is not part of it.
    return metrics.fBottom - metrics.fTop;
  }
  // A rectangle whose first baseline falls on the whole pixel row baseline.
  static SkRect RectWithBaseline(const SkPaint& paint, SkScalar left, int baseline, SkScalar right,
                                 SkScalar bottom) {
    SkPaint::FontMetrics metrics;
    paint.getFontMetrics(&metrics);
    // Adding the negative fTop puts the rectangle's top above the baseline by exactly the distance
    // the first line needs, which cancels the fractional part of the metrics.
    return SkRect::MakeLTRB(left, baseline + metrics.fTop, right, bottom);
  }

  SkRect Draw(const std::u16string& text, const SkRect& rect, const SkPaint& paint, UINT format) {
    return DrawFormattedText(&canvas_, text.c_str(), static_cast<int>(text.size()), rect, paint,
                             format);
  }
  DWORD At(int x, int y) const { return PixelAt(dib_.GetBits(), kWidth, x, y); }
  // Built anew on each call from the current bits, so it must be called after the drawing it is to
  // judge.
  InkProbe Ink() const { return InkProbe(dib_.GetBits(), kWidth, kHeight); }
  // Zeroes 4 bytes for each of the 400 x 200 pixels, 320000 bytes in all. The size_t comes first
  // so that the product is computed in that type.
  void ClearPixels() { memset(dib_.GetBits(), 0, size_t{kWidth} * kHeight * 4); }

  // Must stay declared before canvas_: members are constructed in this order, and the canvas is
  // built on this bitmap.
  DibBitmap dib_;
  SkCanvas canvas_;
};

TEST_F(SkiaTextTest, SingleLineMeasureIsTheTextWidthAndOneLineAndDrawsNothing) {
  struct Case {
    const char* face;
    std::u16string text;
  };
  const Case cases[] = {
      {"Tahoma", u"Hello, world"},
      {"\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91", u"中文字符测试"},
      {"\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91", std::u16string(u"a") + kAstral + u"b"},
  };
  for (const Case& c : cases) {
    const SkPaint paint = MakePaint(c.face, 20);
    // The rectangle is 39.5 wide and 10 high, too low for text of size 20. The result must keep
    // its left and top but take width and height from the text. The fractional left shows that the
    // origin is not rounded.
    const SkRect area =
        Draw(c.text, SkRect::MakeLTRB(10.5f, 20, 50, 30), paint, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_FLOAT_EQ(area.left(), 10.5f);
    EXPECT_FLOAT_EQ(area.top(), 20);
    EXPECT_FLOAT_EQ(area.width(), Width(paint, c.text));
    EXPECT_FLOAT_EQ(area.height(), LineHeight(paint));
    EXPECT_TRUE(Ink().Box(0).empty());
  }
}

TEST_F(SkiaTextTest, AstralCharacterIsOneCharacterOfTwoCodeUnits) {
  const SkPaint paint = MakePaint("\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91", 24);
  const SkScalar astral = Width(paint, kAstral);
  const SkScalar a = Width(paint, u"a");
  // A zero width, as from a missing glyph, would make the limit below equal to the width of "a"
  // and the line breaks meaningless, so the test stops here.
  ASSERT_GT(astral, 0);
  EXPECT_FLOAT_EQ(Width(paint, std::u16string(u"a") + kAstral), a + astral);
  // Room for "a" and half the astral character: the character moves whole to the next line.
  const std::u16string text = std::u16string(u"a") + kAstral + u"a";
  // The "a" fits, but adding the astral character exceeds the limit by half its width. The last
  // "a" does not fit after it either, since a + astral is above the limit too. That gives three
  // lines. The astral character must be at most twice as wide as "a", or it would not fit on a
  // line of its own.
  const SkScalar limit = a + astral / 2;
  const SkRect area =
      Draw(text, SkRect::MakeLTRB(0, 0, limit, 1000), paint, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_FLOAT_EQ(area.height(), 3 * LineHeight(paint));
  EXPECT_FLOAT_EQ(area.width(), std::max(a, astral));
}

// Covers texts of 1400, 600 and 600 code units, far longer than a usual label, so that measuring
// in pieces would show up as a wrong width or a wrong break.
TEST_F(SkiaTextTest, LongLinesAreMeasuredWhole) {
  const SkPaint paint = MakePaint("\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91", 10);
  const std::u16string astral(kAstral);
  struct Case {
    std::u16string unit;
    int count;
  };
  const Case cases[] = {{u"ab", 700}, {astral, 300}, {u"a" + astral, 200}};
  for (const Case& c : cases) {
    std::u16string text;
    for (int i = 0; i < c.count; ++i) text += c.unit;
    // Wide enough for the whole text on one line, and for half of it.
    const SkScalar whole = Width(paint, text);
    // The limit equals the text width exactly, so a line that just fills the rectangle has to
    // count as fitting.
    SkRect area = Draw(text, SkRect::MakeLTRB(0, 0, whole, 1000), paint, DT_CALCRECT);
    EXPECT_FLOAT_EQ(area.width(), whole) << c.count;
    EXPECT_FLOAT_EQ(area.height(), LineHeight(paint)) << c.count;
    // The cut falls between units in each case: 700 code units are 350 times "ab", 300 are 150
    // surrogate pairs, and 300 are 100 units of three. No pair is split, and the second half is as
    // wide as the first, which is why exactly two lines are expected.
    const std::u16string half = text.substr(0, text.size() / 2);
    // DT_WORDBREAK is absent, yet the text must still wrap at the rectangle's width.
    area = Draw(text, SkRect::MakeLTRB(0, 0, Width(paint, half), 1000), paint, DT_CALCRECT);
    EXPECT_FLOAT_EQ(area.width(), Width(paint, half)) << c.count;
    EXPECT_FLOAT_EQ(area.height(), 2 * LineHeight(paint)) << c.count;
  }
}

// Draws and measures the same string with the same flags, then uses the measured width to predict
// where the ink's centre lies. For the left cases that is 40 plus half the width, for the right
// ones 360 minus half the width, and for the centred ones 200.
TEST_F(SkiaTextTest, SkiaDrawTextAlignsByTheFormatFlags) {
  uifw::CPaintManagerUI pm;
  pm.AddFont(1, L"Tahoma", 24, false, false, false);
  const RECT box = {40, 30, 360, 170};
  enum Horizontal { kLeft, kCenter, kRight };
  enum Vertical { kTop, kMiddle, kBottom };
  struct Case {
    UINT format;
    Horizontal horizontal;
    Vertical vertical;
  };
  const Case cases[] = {
      {DT_SINGLELINE, kLeft, kTop},
      {DT_SINGLELINE | DT_CENTER, kCenter, kTop},
      {DT_SINGLELINE | DT_RIGHT, kRight, kTop},
      {DT_SINGLELINE | DT_VCENTER, kLeft, kMiddle},
      {DT_SINGLELINE | DT_CENTER | DT_VCENTER, kCenter, kMiddle},
      {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, kRight, kBottom},
      // Without DT_SINGLELINE the vertical flags have no effect.
      {DT_CENTER | DT_VCENTER, kCenter, kTop},
  };
  for (const Case& c : cases) {
    ClearPixels();
    SkiaCanvasManager::GetInstance()->PushTargetCanvas(kWidth, kHeight, dib_.GetBits());
    // Separate copies, because the measuring call overwrites its rectangle while the drawing call
    // has to leave its own alone.
    RECT rect = box;
    RECT measured = box;
    SkiaDrawText(&pm, L"HHHH", rect, 0xFF102030, 1, c.format);
    SkiaDrawText(&pm, L"HHHH", measured, 0xFF102030, 1, c.format | DT_CALCRECT);
    // The pop comes before the first ASSERT, which returns from the test on failure; otherwise the
    // canvas would stay pushed on the shared manager for later tests.
    SkiaCanvasManager::GetInstance()->PopTargetCanvas();

    const InkBox ink = Ink().Box();
    ASSERT_FALSE(ink.empty()) << c.format;
    EXPECT_EQ(rect.right, box.right);  // only DT_CALCRECT writes the rectangle
    EXPECT_EQ(measured.left, box.left);
    const int text_width = measured.right - measured.left;
    // Measured width includes the blank space at both sides of the letters, which the ink box
    // lacks, hence the tolerance.
    EXPECT_NEAR(ink.width(), text_width, 6) << c.format;
    const float expected_x = c.horizontal == kLeft    ? box.left + text_width / 2.0f
                             : c.horizontal == kRight ? box.right - text_width / 2.0f
                                                      : (box.left + box.right) / 2.0f;
    EXPECT_NEAR(ink.center_x(), expected_x, 3) << c.format;
    // The letters have no descenders and the font size is 24, so a 30 pixel band at the top or
    // bottom of the box is enough to tell the positions apart. The middle of the box is at y =
    // 100.
    if (c.vertical == kTop) {
      EXPECT_GE(ink.top, box.top) << c.format;
      EXPECT_LT(ink.bottom, box.top + 30) << c.format;
    } else if (c.vertical == kMiddle) {
      EXPECT_NEAR(ink.center_y(), (box.top + box.bottom) / 2.0f, 5) << c.format;
    } else {
      EXPECT_LE(ink.bottom, box.bottom) << c.format;
      EXPECT_GT(ink.top, box.bottom - 30) << c.format;
    }
    // The strongest ink is the text colour.
    const DWORD solid = Ink().Strongest();
    EXPECT_EQ(Alpha(solid), 255) << c.format;
    EXPECT_EQ(Red(solid), 0x10) << c.format;
    EXPECT_EQ(Blue(solid), 0x30) << c.format;
  }
}

TEST_F(SkiaTextTest, SkiaDrawTextPaintsWithTheShaderItTakesOver) {
  uifw::CPaintManagerUI pm;
  pm.AddFont(1, L"Tahoma", 40, true, false, false);
  const SkPoint ends[2] = {SkPoint::Make(20, 0), SkPoint::Make(380, 0)};
  const SkColor colors[2] = {0xFFFF0000, 0xFF0000FF};
  sk_sp<SkShader> shader(
      SkGradientShader::CreateLinear(ends, colors, nullptr, 2, SkShader::kClamp_TileMode));
  RECT rect = {20, 20, 380, 180};
  SkiaCanvasManager::GetInstance()->PushTargetCanvas(kWidth, kHeight, dib_.GetBits());
  // The colour is opaque black on purpose: if the shader were ignored, red and blue would both be
  // 0 and the two comparisons at the end would fail.
  SkiaDrawText(&pm, L"IIIIIIIIIIIIIIIIIIII", rect, 0xFF000000, 1, DT_SINGLELINE | DT_CENTER,
               shader);
  SkiaCanvasManager::GetInstance()->PopTargetCanvas();
  // The caller keeps its own reference.
  EXPECT_TRUE(shader->unique());
  const InkBox ink = Ink().Box();
  ASSERT_FALSE(ink.empty());
  const InkProbe probe = Ink();
  // Solid ink in the left third is mostly red, in the right third mostly blue.
  const int third = ink.width() / 3;
  // Stays 0 if no opaque pixel is found, and then the strict comparison fails instead of passing
  // by accident. When there are several, the last one scanned is kept.
  DWORD leftmost = 0;
  DWORD rightmost = 0;
  for (int y = ink.top; y < ink.bottom; ++y) {
    for (int x = ink.left; x < ink.left + third; ++x) {
      // Edge pixels are skipped: their partial coverage also scales the colour channels.
      if (Alpha(probe.At(x, y)) == 255) leftmost = probe.At(x, y);
    }
    for (int x = ink.right - third; x < ink.right; ++x) {
      if (Alpha(probe.At(x, y)) == 255) rightmost = probe.At(x, y);
    }
  }
  EXPECT_GT(Red(leftmost), Blue(leftmost));
  EXPECT_GT(Blue(rightmost), Red(rightmost));
}

TEST_F(SkiaTextTest, SkiaDrawTextMeasuresInTheWindowFontAtItsDpi) {
  uifw::CPaintManagerUI pm;
  pm.AddFont(1, L"Tahoma", 20, false, false, false);
  RECT small = {5, 7, 5, 7};
  SkiaDrawText(&pm, L"Measure", small, 0xFF000000, 1, DT_SINGLELINE | DT_CALCRECT);
  // The same manager is reused, so the second call has to pick up the new DPI; a font size kept
  // from the first call would give two equal rectangles. The factor of 2 is 192 over the usual 96.
  pm.GetDpiScaler()->SetDPI(192);
  RECT large = {5, 7, 5, 7};
  SkiaDrawText(&pm, L"Measure", large, 0xFF000000, 1, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(small.left, 5);
  EXPECT_EQ(small.top, 7);
  // A sanity bound, since two empty results would also satisfy the comparison of double sizes.
  EXPECT_GT(small.right - small.left, 40);
  // Glyph widths and heights are rounded at each size, so the larger result is not an exact
  // double.
  EXPECT_NEAR(large.right - large.left, 2 * (small.right - small.left), 4);
  EXPECT_NEAR(large.bottom - large.top, 2 * (small.bottom - small.top), 2);
}

// Draws the same three lines with both engines side by side in one bitmap and checks both against
// the same baselines, computed from the ascent and spacing in the table.
TEST_F(SkiaTextTest, WindowsFacesSpaceSkiaLinesAsGdiDoesOnTheSameBaselines) {
  struct Case {
    const wchar_t* face;
    int size;
    int ascent;   // of the Windows face at that size
    int spacing;  // its ascent plus descent
  };
  const Case cases[] = {
      {L"微软雅黑", 13, 14, 17},  // 微软雅黑
      {L"宋体", 12, 10, 12},      // 宋体
      {L"Tahoma", 12, 12, 14},
  };
  constexpr int kTop = 20;
  const HDC dc = CreateCompatibleDC(nullptr);
  // Selecting the fixture's bitmap into the device context makes GDI write to the very pixels that
  // the Skia canvas uses.
  const HGDIOBJ old_bitmap = SelectObject(dc, dib_.GetHBitmap());
  for (const Case& c : cases) {
    ClearPixels();
    uifw::CPaintManagerUI pm;
    pm.AddFont(1, c.face, c.size, false, false, false);
    // Three lines of capitals, whose ink ends on each baseline: Skia on the left, GDI on the
    // right.
    RECT skia = {10, kTop, 190, kHeight};
    SkiaCanvasManager::GetInstance()->PushTargetCanvas(kWidth, kHeight, dib_.GetBits());
    SkiaDrawText(&pm, L"HH\nHH\nHH", skia, 0xFF000000, 1, DT_WORDBREAK);
    SkiaCanvasManager::GetInstance()->PopTargetCanvas();
    RECT gdi = {210, kTop, 390, kHeight};
    uifw::CDrawEngine::DrawText(dc, &pm, gdi, L"HH\nHH\nHH", 0xFF000000, 1, DT_WORDBREAK);

    const InkProbe ink = Ink();
    for (int line = 0; line < 3; ++line) {
      // The first baseline is the top plus the ascent, and each further one adds the spacing. For
      // the first case that gives 20 + 14 = 34, then 51 and 68.
      const int baseline = kTop + c.ascent + line * c.spacing;
      // Capitals stand on the baseline, so the row just above it has ink and the row at it has
      // none. Checking both rows catches a shift of one pixel in either direction. Columns 0 to
      // 200 hold the Skia text, 200 to 400 the GDI text.
      EXPECT_GT(ink.RowAlpha(baseline - 1, 0, 200), InkProbe::kThreshold) << line;
      EXPECT_LE(ink.RowAlpha(baseline, 0, 200), InkProbe::kThreshold) << line;
      EXPECT_GT(ink.RowAlpha(baseline - 1, 200, 400), InkProbe::kThreshold) << line;
      EXPECT_LE(ink.RowAlpha(baseline, 200, 400), InkProbe::kThreshold) << line;
    }
  }
  // The bitmap must be deselected before the device context goes, because GDI does not delete a
  // bitmap that is still selected and the fixture owns this one.
  SelectObject(dc, old_bitmap);
  DeleteDC(dc);
}

TEST_F(SkiaTextTest, MultiLineBreaksCjkTextByWidth) {
  const SkPaint paint = MakePaint("\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91", 20);
  // Ten characters without a space, so the breaks can come only from the width.
  const std::u16string text = u"中文字符测试中文字符";
  const SkScalar glyph = Width(paint, u"中");
  // Room for four characters and a half: lines of 4, 4 and 2.
  const SkRect rect = SkRect::MakeLTRB(10, 10, 10 + glyph * 4.5f, 190);
  const SkRect area = Draw(text, rect, paint, DT_WORDBREAK);
  EXPECT_FLOAT_EQ(area.height(), 3 * LineHeight(paint));
  EXPECT_FLOAT_EQ(area.width(), Width(paint, u"中文字符"));
  const InkBox ink = Ink().Box();
  // Counts the separate bands of ink, to show that the lines were painted and not merely measured.
  EXPECT_EQ(Ink().Bands(), 3);
  EXPECT_LE(ink.right, rect.right() + 1);
  EXPECT_LE(ink.bottom, 10 + 3 * LineHeight(paint) + 1);
}

TEST_F(SkiaTextTest, LineEndsBreakLinesOnlyOutsideSingleLineMode) {
  const SkPaint paint = MakePaint("Tahoma", 20);
  struct Case {
    std::u16string text;
    UINT format;
    std::vector<std::u16string> lines;
  };
  // A "\r\n" pair is one break, while a lone "\r" or "\n" is a break of its own. An empty line
  // between two breaks still takes a full line height. With DT_SINGLELINE the line ends stay in
  // the text and are measured like other characters.
  const Case cases[] = {
      {u"first\r\nsecond", DT_CALCRECT, {u"first", u"second"}},
      {u"first\rsecond\nthird", DT_CALCRECT, {u"first", u"second", u"third"}},
      {u"first\n\nthird", DT_CALCRECT, {u"first", u"", u"third"}},
      {u"first\r\nsecond", DT_CALCRECT | DT_SINGLELINE, {u"first\r\nsecond"}},
  };
  for (const Case& c : cases) {
    // A rectangle without width measures lines up to a wide limit.
    const SkRect area = Draw(c.text, SkRect::MakeLTRB(0, 0, 0, 1000), paint, c.format);
    SkScalar widest = 0;
    for (const std::u16string& line : c.lines) widest = std::max(widest, Width(paint, line));
    EXPECT_FLOAT_EQ(area.height(), c.lines.size() * LineHeight(paint)) << c.lines.size();
    EXPECT_FLOAT_EQ(area.width(), widest) << c.lines.size();
  }
}

TEST_F(SkiaTextTest, MultiLineStopsAfterTheFirstLineThatDoesNotFit) {
  const SkPaint paint = MakePaint("Tahoma", 20);
  const SkScalar line = LineHeight(paint);
  // A rectangle of height 0 still measures its first line.
  SkRect area = Draw(u"one\ntwo\nthree", SkRect::MakeLTRB(0, 0, 300, 0), paint, DT_CALCRECT);
  EXPECT_FLOAT_EQ(area.height(), line);
  EXPECT_FLOAT_EQ(area.width(), Width(paint, u"one"));
  // Room for one line and a half: two lines are drawn, the second clipped, the third not at all.
  const SkRect rect = SkRect::MakeLTRB(0, 0, 300, line * 1.5f);
  area = Draw(u"one\ntwo\nthree", rect, paint, 0);
  EXPECT_FLOAT_EQ(area.height(), 2 * line);
  const InkBox ink = Ink().Box();
  // The reported area covers two full lines, but the ink must end at the rectangle's bottom. The
  // next check shows that the second line did leave ink.
  EXPECT_LE(ink.bottom, static_cast<int>(ceilf(rect.bottom())));
  EXPECT_GT(ink.bottom, static_cast<int>(line));
  // An empty text and a first character wider than the rectangle give no lines.
  EXPECT_TRUE(Draw(u"", SkRect::MakeLTRB(0, 0, 300, 100), paint, 0).isEmpty());
  EXPECT_TRUE(Draw(u"W", SkRect::MakeLTRB(0, 0, 2, 100), paint, 0).isEmpty());
}

TEST_F(SkiaTextTest, EllipsisKeepsWholeCharactersWithinTheRectangle) {
  const char* cjk = "\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91";
  struct Case {
    std::u16string text;
    std::u16string unit;  // each character of the text
    UINT ellipsis;
  };
  const std::u16string astral(kAstral);
  const Case cases[] = {
      {u"中文中文中文中文中文中文", u"中", DT_END_ELLIPSIS},
      {astral + astral + astral + astral + astral + astral, astral, DT_WORD_ELLIPSIS},
      {u"WWWWWWWWWWWW", u"W", DT_PATH_ELLIPSIS},
  };
  for (const Case& c : cases) {
    ClearPixels();
    const SkPaint paint = MakePaint(cjk, 20);
    const SkScalar unit = Width(paint, c.unit);
    const SkScalar dots = Width(paint, u"...");
    // Three characters and the dots fit with half a character to spare, while four would need 4
    // units plus the dots. The text has to be wider than this, which for the six astral characters
    // means that the dots are narrower than 2.5 units.
    const SkRect rect = SkRect::MakeLTRB(10, 10, 10 + unit * 3.5f + dots, 60);
    const SkRect area = Draw(c.text, rect, paint, DT_SINGLELINE | c.ellipsis);
    EXPECT_LE(area.width(), rect.width());
    // For the astral text three characters are six code units, so a cut at an odd code unit would
    // give another width. All three ellipsis flags are expected to shorten the end of the text.
    EXPECT_FLOAT_EQ(area.width(), 3 * unit + dots);
    // The dots follow the third character; nothing is drawn past them.
    const int dots_left = static_cast<int>(10 + 3 * unit) + 1;
    const int dots_right = static_cast<int>(10 + 3 * unit + dots);
    EXPECT_LE(Ink().Box().right, dots_right + 2);
    EXPECT_GT(Ink().ColumnsAlpha(dots_left, dots_right), 64);
  }
  // A text that fits keeps all of it.
  const SkPaint paint = MakePaint("Tahoma", 20);
  const SkRect area = Draw(u"fits", SkRect::MakeLTRB(0, 0, 200, 40), paint,
                           DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_FLOAT_EQ(area.width(), Width(paint, u"fits"));
}

TEST_F(SkiaTextTest, MultiLineEllipsisEndsOnlyTheLastVisibleLine) {
  const SkPaint paint = MakePaint("Tahoma", 20);
  const SkScalar line = LineHeight(paint);
  // The first line is exactly filled by "aaaa". The second is the last visible one, as it ends at
  // 2 lines and the room is 1.5, so it has to take the dots and still stay within the width.
  const SkRect rect = SkRect::MakeLTRB(0, 0, Width(paint, u"aaaa"), line * 1.5f);
  const SkRect area = Draw(u"aaaa bbbbbbbb", rect, paint, DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_FLOAT_EQ(area.height(), 2 * line);
  EXPECT_LE(area.width(), rect.width());
}

// Compares the pixel row under the baseline with and without the mnemonic, so that parts of glyphs
// reaching into that row are not mistaken for an underline.
TEST_F(SkiaTextTest, MnemonicsUnderlineTheirCharacterBelowTheBaseline) {
  const char* cjk = "\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91";
  const std::u16string astral(kAstral);
  struct Case {
    std::u16string text;
    UINT format;
    SkPaint::Align align;
    std::u16string before;  // drawn text before the underlined character
    std::u16string marked;  // the underlined character; empty for none
    std::u16string drawn;   // the whole drawn text
  };
  // A doubled ampersand draws one, a trailing one stays as text, and DT_NOPREFIX keeps them all.
  // The astral case requires the underline to span both code units.
  const Case cases[] = {
      {u"&Save", 0, SkPaint::kLeft_Align, u"", u"S", u"Save"},
      {u"Sa&ve", 0, SkPaint::kLeft_Align, u"Sa", u"v", u"Save"},
      {u"&Save", 0, SkPaint::kCenter_Align, u"", u"S", u"Save"},
      {u"Sa&ve", 0, SkPaint::kRight_Align, u"Sa", u"v", u"Save"},
      {u"a&&b", 0, SkPaint::kLeft_Align, u"", u"", u"a&b"},
      {u"ab&", 0, SkPaint::kLeft_Align, u"", u"", u"ab&"},
      {u"&Save", DT_NOPREFIX, SkPaint::kLeft_Align, u"", u"", u"&Save"},
      {u"文件(&F)", 0, SkPaint::kLeft_Align, u"文件(", u"F", u"文件(F)"},
      {u"x&" + astral + u"x", 0, SkPaint::kLeft_Align, u"x", astral, u"x" + astral + u"x"},
  };
  constexpr int kBaseline = 60;
  // The row below the baseline, where the underline goes.
  constexpr int kRow = kBaseline + 1;
  for (const Case& c : cases) {
    const SkPaint paint = MakePaint(cjk, 28, c.align);
    const SkRect rect = RectWithBaseline(paint, 20, kBaseline, 380, 150);
    // The same text without mnemonic shows what the glyphs alone put in that row.
    ClearPixels();
    // DT_NOPREFIX is needed because some drawn texts, such as "a&b", contain an ampersand that
    // must not be interpreted a second time.
    Draw(c.drawn, rect, paint, DT_SINGLELINE | DT_NOPREFIX);
    std::vector<int> plain(kWidth);
    for (int x = 0; x < kWidth; ++x) plain[x] = Alpha(At(x, kRow));

    ClearPixels();
    const SkRect area = Draw(c.text, rect, paint, DT_SINGLELINE | c.format);
    const SkScalar width = Width(paint, c.drawn);
    EXPECT_FLOAT_EQ(area.width(), width);
    // Alignment comes from the paint here, not from the format flags. The rectangle runs from 20
    // to 380, so its centre is 200.
    const float run_left = c.align == SkPaint::kLeft_Align     ? 20
                           : c.align == SkPaint::kCenter_Align ? 200 - width / 2
                                                               : 380 - width;
    // With no marked character both ends stay at 400. No column can then count as underlined, and
    // columns 0 to 398 are compared with the plain text.
    float x0 = kWidth;
    float x1 = kWidth;
    if (!c.marked.empty()) {
      x0 = run_left + Width(paint, c.before);
      x1 = x0 + Width(paint, c.marked);
    }
    for (int x = 0; x < kWidth; ++x) {
      const int alpha = Alpha(At(x, kRow));
      // Columns within half a pixel of an end may be partly covered and are not judged. With an
      // underline from 20 to 35, columns 21 to 33 must have ink, columns up to 18 and from 36 on
      // must be unchanged, and 19, 20, 34 and 35 are skipped.
      if (x > x0 + 0.5f && x + 1 < x1 - 0.5f) {
        EXPECT_GT(alpha, 64) << "underline at " << x << " of case " << c.before.size();
      } else if (x + 1 < x0 - 0.5f || x > x1 + 0.5f) {
        EXPECT_EQ(alpha, plain[x]) << "nothing more at " << x << " of case " << c.before.size();
      }
    }
  }
}

TEST_F(SkiaTextTest, NegativeLengthReadsToTheTerminatingZero) {
  const SkPaint paint = MakePaint("Tahoma", 20);
  // Calls the function directly, because the fixture's Draw passes the real length. The expected
  // width leaves out the ampersand, so mnemonics are handled for this length too.
  const SkRect area = DrawFormattedText(&canvas_, u"&Zero", -1, SkRect::MakeWH(300, 50), paint,
                                        DT_SINGLELINE | DT_CALCRECT);
  EXPECT_FLOAT_EQ(area.width(), Width(paint, u"Zero"));
}

// No canvas is pushed here. Measuring must work all the same, and a drawing call must return
// without touching its rectangle or the fixture's bitmap.
TEST_F(SkiaTextTest, SkiaDrawTextWithoutWindowCanvasMeasuresOnly) {
  uifw::CPaintManagerUI pm;
  pm.AddFont(1, L"\u5FAE\u8F6F\u96C5\u9ED1", 20, false, false, false);
  RECT rect = {0, 0, 0, 0};
  SkiaDrawText(&pm, L"中文&F", rect, 0xFF000000, 1, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_GT(rect.right, 40);
  EXPECT_GT(rect.bottom, 20);
  RECT drawn = {0, 0, 100, 40};
  SkiaDrawText(&pm, L"中文", drawn, 0xFF000000, 1, DT_SINGLELINE);
  EXPECT_EQ(drawn.right, 100);
  EXPECT_TRUE(Ink().Box(0).empty());
}

}  // namespace
}  // namespace uiext
