/*
 * Measures and draws text with GDI+ on an in-memory bitmap, then reads the pixels back to see
 * whether the ink lies where the measurement said. The fixture makes a font from a GDI handle for
 * each test, and its helpers share one bitmap and one Graphics. That Graphics is created on first
 * use and released by every read-back or clear, so a rendering hint has to be set after the last
 * of these and before the drawing. Ink adds up on the bitmap until it is cleared. Positions are
 * checked with a few pixels of tolerance, since glyph shapes come from the installed font.
 */
#include <gdiplus.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Gdiplus;

// Smallest rectangle around the painted pixels. It starts inside out, so the first pixel replaces
// all four edges: one at (12, 7) gives left 12, top 7, right 13 and bottom 8.
struct InkBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom exclusive
  // One painted pixel makes right at least 1, so a negative value means that none was found.
  bool empty() const { return right < 0; }
};

// Text drawn into a 240 x 120 premultiplied bitmap in a 20-pixel font.
class GdiplusTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    font_handle_ = MakeFont(L"Arial", 20, FW_NORMAL);
    font_ = std::make_unique<Font>(dc_, font_handle_);
    ASSERT_EQ(font_->GetLastStatus(), Ok);
  }
  // The Font goes first, while the handle and the DC it was made from still exist.
  void TearDown() override {
    font_.reset();
    DeleteObject(font_handle_);
    DeleteDC(dc_);
  }
  // The caller owns the returned handle and has to delete it. The face name must fit lfFaceName,
  // which holds 32 characters with the terminator.
  static HFONT MakeFont(const wchar_t* face, int pixels, int weight, bool italic = false) {
    LOGFONTW logfont = {};
    // A negative height asks for the character height and not the taller cell height, so 20 here
    // becomes the size of 20 that GetSize reports.
    logfont.lfHeight = -pixels;
    logfont.lfWeight = weight;
    logfont.lfItalic = italic;
    wcscpy(logfont.lfFaceName, face);
    return CreateFontIndirectW(&logfont);
  }
  // After Pixels, Ink or Clear this makes a new Graphics with default settings on the current
  // bitmap.
  Graphics& graphics() {
    if (!graphics_) graphics_ = std::make_unique<Graphics>(bitmap_.get());
    return *graphics_;
  }
  void Clear() {
    // The Graphics draws on the old bitmap, so it is released before that bitmap is replaced by a
    // new, fully transparent one.
    graphics_.reset();
    bitmap_ = std::make_unique<Bitmap>(kWidth, kHeight, PixelFormat32bppPARGB);
  }
  // A copy of the typographic format with the flags and alignments the framework sets.
  static std::unique_ptr<StringFormat> Format(INT flags,
                                              StringAlignment align = StringAlignmentNear,
                                              StringAlignment line_align = StringAlignmentNear,
                                              StringTrimming trimming = StringTrimmingNone) {
    auto format = std::make_unique<StringFormat>(StringFormat::GenericTypographic());
    // This replaces the whole flag set, so passing 0 also removes the flags that the typographic
    // format brings, its line limit among them.
    format->SetFormatFlags(flags);
    format->SetAlignment(align);
    format->SetLineAlignment(line_align);
    format->SetTrimming(trimming);
    return format;
  }
  // The length of -1 makes GDI+ read up to the terminating null. A failed call is recorded and the
  // test goes on with whatever the box then holds.
  RectF Measure(const wchar_t* text, const RectF& rect, const StringFormat& format,
                INT* lines = nullptr) {
    RectF box;
    EXPECT_EQ(graphics().MeasureString(text, -1, font_.get(), rect, &format, &box, nullptr, lines),
              Ok);
    return box;
  }
  void Draw(const wchar_t* text, const RectF& rect, const StringFormat& format,
            ARGB colour = 0xFF000000) {
    SolidBrush brush{Color(colour)};
    EXPECT_EQ(graphics().DrawString(text, -1, font_.get(), rect, &format, &brush), Ok);
  }
  std::vector<uint32_t> Pixels() {
    // The Graphics is released before the lock so that its drawing is finished and the bitmap is
    // free to be locked.
    graphics_.reset();
    BitmapData data;
    EXPECT_EQ(bitmap_->LockBits(nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
    std::vector<uint32_t> pixels(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      // Rows are copied one by one because Stride, the distance between rows in the locked data,
      // need not equal the 960 bytes of 240 pixels. In the result, pixel (x, y) is at y * 240 + x.
      std::memcpy(&pixels[y * kWidth], static_cast<uint8_t*>(data.Scan0) + y * data.Stride,
                  kWidth * 4);
    }
    bitmap_->UnlockBits(&data);
    return pixels;
  }
  InkBox Ink() {
    InkBox box;
    std::vector<uint32_t> pixels = Pixels();
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // The top byte is alpha. Even the faintest anti-aliased edge counts as ink, which is why
        // the callers allow a pixel or two.
        if ((pixels[y * kWidth + x] >> 24) == 0) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
    }
    return box;
  }
  // The casts cut off fractions and the ink's right edge is exclusive, so the right and bottom get
  // one pixel more slack. A box from x 10 to 34.6 admits ink from 9 up to an exclusive 36. With no
  // ink the assertion leaves this helper, but the calling test continues.
  static void ExpectInside(const InkBox& ink, const RectF& box) {
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, static_cast<int>(box.X) - 1);
    EXPECT_GE(ink.top, static_cast<int>(box.Y) - 1);
    EXPECT_LE(ink.right, static_cast<int>(box.X + box.Width) + 2);
    EXPECT_LE(ink.bottom, static_cast<int>(box.Y + box.Height) + 2);
  }

  static constexpr int kWidth = 240;
  static constexpr int kHeight = 120;
  HDC dc_ = nullptr;
  HFONT font_handle_ = nullptr;
  std::unique_ptr<Font> font_;
  std::unique_ptr<Bitmap> bitmap_ =
      std::make_unique<Bitmap>(kWidth, kHeight, PixelFormat32bppPARGB);
  // Declared after bitmap_ so that it is destroyed before the bitmap it draws on.
  std::unique_ptr<Graphics> graphics_;
};

TEST_F(GdiplusTextTest, FontTakesTheGdiFontsSizeAndStyle) {
  EXPECT_FLOAT_EQ(font_->GetSize(), 20);
  EXPECT_EQ(font_->GetStyle(), FontStyleRegular);
  // A weight of 1200 is above the usual range, which ends at 1000, and must still come out as
  // plain bold.
  HFONT bold_italic = MakeFont(L"Tahoma", 13, 1200, true);
  Font from_handle(dc_, bold_italic);
  EXPECT_FLOAT_EQ(from_handle.GetSize(), 13);
  EXPECT_EQ(from_handle.GetStyle(), FontStyleBold | FontStyleItalic);
  FontFamily family;
  EXPECT_EQ(from_handle.GetFamily(&family), Ok);

  // Without a font handle, the font selected into the DC.
  HGDIOBJ old = SelectObject(dc_, bold_italic);
  Font from_dc(dc_, nullptr);
  EXPECT_FLOAT_EQ(from_dc.GetSize(), 13);
  EXPECT_EQ(from_dc.GetStyle(), FontStyleBold | FontStyleItalic);
  // The old font goes back in first, because GDI objects should not be deleted while selected into
  // a DC.
  SelectObject(dc_, old);
  DeleteObject(bold_italic);

  // This number is no font handle. The constructor cannot report that itself, so the error shows
  // in the status, and measuring with such a font is refused as well.
  Font unknown(dc_, reinterpret_cast<HFONT>(uintptr_t{0x4321}));
  EXPECT_EQ(unknown.GetLastStatus(), InvalidParameter);
  RectF box;
  EXPECT_EQ(graphics().MeasureString(L"x", 1, &unknown, RectF(), nullptr, &box), InvalidParameter);
}

TEST_F(GdiplusTextTest, InkStaysInsideTheMeasuredBox) {
  std::unique_ptr<StringFormat> format = Format(0);
  const RectF rect(10, 10, 200, 60);
  RectF box = Measure(L"Hg", rect, *format);
  EXPECT_FLOAT_EQ(box.X, 10);
  EXPECT_FLOAT_EQ(box.Y, 10);
  // Two letters of a 20-pixel font should take 15 to 40 pixels, and one line is a little taller
  // than the font size. The ranges catch a wrong unit or scale without fixing exact font metrics.
  EXPECT_GT(box.Width, 15);
  EXPECT_LT(box.Width, 40);
  EXPECT_GE(box.Height, 20);
  EXPECT_LT(box.Height, 30);
  Draw(L"Hg", rect, *format);
  InkBox ink = Ink();
  ExpectInside(ink, box);
  EXPECT_GT(ink.bottom - ink.top, 15) << "from the top of H to the bottom of g";
  std::vector<uint32_t> pixels = Pixels();
  EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == 0xFF000000; }))
      << "opaque black strokes";
}

TEST_F(GdiplusTextTest, AlignmentsPlaceTheTextInTheRectangle) {
  const RectF rect(20, 10, 200, 100);
  // The rectangle spans x 20 to 220 and y 10 to 110, so its centre is (120, 60). The text is about
  // 30 wide and 24 high, which puts its centre some 15 and 12 in from the edges it is aligned to:
  // (35, 22) for near and (205, 98) for far.
  struct Case {
    StringAlignment align, line_align;
    double want_x, want_y;  // where the ink's centre should be, roughly
  } cases[] = {
      {StringAlignmentNear, StringAlignmentNear, 20 + 15, 10 + 12},
      {StringAlignmentCenter, StringAlignmentCenter, 120, 60},
      {StringAlignmentFar, StringAlignmentFar, 220 - 15, 110 - 12},
  };
  for (const Case& c : cases) {
    // Ink from the previous case would otherwise widen the box found for this one.
    Clear();
    std::unique_ptr<StringFormat> format = Format(StringFormatFlagsNoWrap, c.align, c.line_align);
    RectF box = Measure(L"Hg", rect, *format);
    Draw(L"Hg", rect, *format);
    InkBox ink = Ink();
    ExpectInside(ink, box);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, c.want_x, 8) << c.align;
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, c.want_y, 8) << c.line_align;
  }
}

TEST_F(GdiplusTextTest, FarAlignedTextEndsAtTheRightEdge) {
  std::unique_ptr<StringFormat> format = Format(StringFormatFlagsNoWrap, StringAlignmentFar);
  const RectF rect(0, 0, 200, 40);
  RectF box = Measure(L"right", rect, *format);
  EXPECT_NEAR(box.X + box.Width, 200, 0.5);
  Draw(L"right", rect, *format);
  // The ink gets more tolerance than the measured box, as the last letter may end slightly short
  // of its advance width.
  EXPECT_NEAR(Ink().right, 200, 2);
}

TEST_F(GdiplusTextTest, TextWrapsAtTheLayoutWidthUnlessNoWrap) {
  const wchar_t* text = L"one two three four five six seven";
  const RectF narrow(0, 0, 100, 0);  // height 0: unbounded
  INT lines = 0;
  RectF wrapped = Measure(text, narrow, *Format(0), &lines);
  EXPECT_GT(lines, 2);
  EXPECT_LE(wrapped.Width, 100);
  RectF one_line = Measure(L"one", narrow, *Format(0));
  // Total height must be the line count times the height of one line, which ties the reported
  // count to the box.
  EXPECT_NEAR(wrapped.Height, one_line.Height * lines, 1);

  // The rectangle is still 100 wide, so a width above 200 shows that the box follows the text and
  // is not cut to the layout width.
  RectF unwrapped = Measure(text, narrow, *Format(StringFormatFlagsNoWrap), &lines);
  EXPECT_EQ(lines, 1);
  EXPECT_GT(unwrapped.Width, 200);
  EXPECT_NEAR(unwrapped.Height, one_line.Height, 0.5);
}

TEST_F(GdiplusTextTest, EllipsisTrimsToTheWidth) {
  const RectF rect(0, 0, 80, 40);
  const wchar_t* text = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  INT fitted = 0, lines = 0;
  RectF box;
  std::unique_ptr<StringFormat> trimmed =
      Format(StringFormatFlagsNoWrap, StringAlignmentNear, StringAlignmentNear,
             StringTrimmingEllipsisCharacter);
  ASSERT_EQ(
      graphics().MeasureString(text, -1, font_.get(), rect, trimmed.get(), &box, &fitted, &lines),
      Ok);
  EXPECT_LE(box.Width, 80);
  // The lower bound catches trimming that drops far more than the ellipsis needs.
  EXPECT_GT(box.Width, 40);
  EXPECT_EQ(lines, 1);
  Draw(text, rect, *trimmed);
  EXPECT_LE(Ink().right, 81);

  // Wrapped text gives its last visible line the ellipsis.
  std::unique_ptr<StringFormat> wrapped =
      Format(0, StringAlignmentNear, StringAlignmentNear, StringTrimmingEllipsisCharacter);
  RectF two_lines = Measure(L"aaaa bbbb cccc dddd eeee ffff gggg", rect, *wrapped, &lines);
  EXPECT_LE(two_lines.Height, 40);
  EXPECT_LE(two_lines.Width, 80);
}

TEST_F(GdiplusTextTest, ClippingFollowsNoClip) {
  const RectF rect(10, 10, 40, 30);
  const wchar_t* text = L"clipped text runs on";
  Draw(text, rect, *Format(StringFormatFlagsNoWrap));
  InkBox clipped = Ink();
  // The rectangle covers x 10 to 50, and the ink's right edge is exclusive, so 50 means that
  // column 49 is the last one painted.
  EXPECT_LE(clipped.right, 50);
  EXPECT_GE(clipped.left, 10);

  // This is drawn lower on the same bitmap, and Ink sees both strings. The first ended by x 50, so
  // ink past 100 has to come from this one.
  Draw(text, RectF(10, 60, 40, 30), *Format(StringFormatFlagsNoWrap | StringFormatFlagsNoClip));
  EXPECT_GT(Ink().right, 100);
}

TEST_F(GdiplusTextTest, LineLimitShowsWholeLinesOnly) {
  // An empty rectangle sets no limit, so this gives the natural height of one line.
  RectF one = Measure(L"x", RectF(), *Format(0));
  // Room for one and a half lines.
  const RectF rect(0, 0, 60, one.Height * 1.5f);
  const wchar_t* text = L"aaaa bbbb cccc dddd";
  INT lines = 0;
  // With a line height of 20 the rectangle would be 30 high: the second line starts at 20, inside
  // it, and ends at 40, outside. Without the line limit it counts, with the limit it is dropped.
  Measure(text, rect, *Format(0), &lines);
  EXPECT_EQ(lines, 2) << "the partly visible second line counts";
  Measure(text, rect, *Format(StringFormatFlagsLineLimit), &lines);
  EXPECT_EQ(lines, 1);
  Measure(text, rect, *StringFormat::GenericTypographic(), &lines);
  EXPECT_EQ(lines, 1) << "the typographic format limits lines";
}

TEST_F(GdiplusTextTest, SingleBitHintDrawsWithoutAntiAliasing) {
  // Draw uses this same Graphics, as nothing releases it in between. Reading pixels before drawing
  // would lose the hint.
  graphics().SetTextRenderingHint(TextRenderingHintSingleBitPerPixelGridFit);
  Draw(L"Hg&@", RectF(0, 0, 200, 50), *Format(0));
  for (uint32_t pixel : Pixels()) {
    uint32_t alpha = pixel >> 24;
    // An assertion stops at the first grey pixel, where an expectation could report thousands of
    // the 28,800.
    ASSERT_TRUE(alpha == 0 || alpha == 255) << std::hex << pixel;
  }
}

TEST_F(GdiplusTextTest, TranslucentBrushKeepsItsAlpha) {
  graphics().SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
  // The alpha is 0xFE, or 254, one below opaque. A pixel fully covered by a stroke must reach just
  // that, while a brush taken as opaque would give 255.
  Draw(L"HHHH", RectF(0, 0, 200, 50), *Format(0), 0xFE000000);
  uint32_t strongest = 0;
  for (uint32_t pixel : Pixels()) strongest = std::max(strongest, pixel >> 24);
  EXPECT_EQ(strongest, 254u);
}

TEST_F(GdiplusTextTest, OutlinedStringFromThePathMatchesTheDrawnString) {
  std::unique_ptr<StringFormat> format = Format(StringFormatFlagsNoWrap);
  const RectF rect(20, 20, 200, 60);
  RectF box = Measure(L"Hg", rect, *format);
  FontFamily family;
  ASSERT_EQ(font_->GetFamily(&family), Ok);
  GraphicsPath path;
  ASSERT_EQ(
      path.AddString(L"Hg", -1, &family, font_->GetStyle(), font_->GetSize(), rect, format.get()),
      Ok);
  graphics().SetSmoothingMode(SmoothingModeAntiAlias);
  SolidBrush black(Color(255, 0, 0, 0));
  ASSERT_EQ(graphics().FillPath(&black, &path), Ok);
  InkBox filled = Ink();
  ExpectInside(filled, box);

  Pen border(Color(255, 255, 0, 0), 6);
  border.SetLineJoin(LineJoinRound);
  // Ink has released the Graphics, so the stroke is drawn by a new one with default smoothing,
  // over the fill that is still on the bitmap. A pen 6 wide reaches 3 pixels beyond the outline,
  // of which the checks below ask for 2.
  ASSERT_EQ(graphics().DrawPath(&border, &path), Ok);
  InkBox stroked = Ink();
  EXPECT_LE(stroked.left, filled.left - 2) << "the outline grows around the glyphs";
  EXPECT_GE(stroked.bottom, filled.bottom + 2);

  // A family made without a name refers to no font.
  FontFamily empty;
  EXPECT_EQ(path.AddString(L"x", 1, &empty, 0, 12, rect, nullptr), InvalidParameter);
}

TEST_F(GdiplusTextTest, OutlinedStringKeepsGlyphsFarFromTheOrigin) {
  // A line of 40 glyphs from (20, 300) to past x 1000, filled on a 1200 x 400 bitmap.
  const wchar_t* text = L"HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH";
  const RectF rect(20, 300, 1160, 60);
  std::unique_ptr<StringFormat> format = Format(StringFormatFlagsNoWrap);
  const RectF box = Measure(text, rect, *format);
  FontFamily family;
  ASSERT_EQ(font_->GetFamily(&family), Ok);
  GraphicsPath path;
  ASSERT_EQ(
      path.AddString(text, -1, &family, font_->GetStyle(), font_->GetSize(), rect, format.get()),
      Ok);
  Bitmap far(1200, 400, PixelFormat32bppPARGB);
  {
    // The block ends the life of this Graphics before the bitmap is locked.
    Graphics canvas(&far);
    SolidBrush black(Color(255, 0, 0, 0));
    ASSERT_EQ(canvas.FillPath(&black, &path), Ok);
  }
  BitmapData data;
  ASSERT_EQ(far.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
  // Unlike in InkBox, right is inclusive here: it holds the last painted column.
  int left = 1200, right = -1, top = 400;
  for (int y = 0; y < 400; ++y) {
    const uint32_t* row =
        reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(data.Scan0) + y * data.Stride);
    for (int x = 0; x < 1200; ++x) {
      if ((row[x] >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
    }
  }
  far.UnlockBits(&data);
  EXPECT_LE(left, 25);
  EXPECT_GE(top, 300);
  EXPECT_LE(top, 306);
  // The last of the 40 capitals ends where the measured line ends.
  EXPECT_GT(box.X + box.Width, 500);
  // The slack of 4 covers the inclusive column, the dropped fraction and the blank space after the
  // last letter.
  EXPECT_GE(right, static_cast<int>(box.X + box.Width) - 4);
}

TEST_F(GdiplusTextTest, WindowDcMeasuresAndDrawsNowhere) {
  Graphics window(dc_);  // no bitmap selected
  RectF box;
  std::unique_ptr<StringFormat> format = Format(0);
  // Measuring needs the DC but no drawing surface of any size, and the empty rectangle leaves the
  // text unbounded.
  ASSERT_EQ(window.MeasureString(L"Hg", -1, font_.get(), RectF(), format.get(), &box), Ok);
  EXPECT_GT(box.Width, 0);
  SolidBrush black(Color(255, 0, 0, 0));
  EXPECT_EQ(window.DrawString(L"Hg", -1, font_.get(), RectF(0, 0, 50, 50), format.get(), &black),
            Ok);
}

TEST_F(GdiplusTextTest, EmptyStringMeasuresNothing) {
  // The outputs start with values the call must overwrite: X becomes the rectangle's 5, the width
  // goes from 3 to 0 and both counts from -1 to 0.
  RectF box(1, 2, 3, 4);
  INT fitted = -1, lines = -1;
  ASSERT_EQ(graphics().MeasureString(L"", 0, font_.get(), RectF(5, 6, 100, 100), nullptr, &box,
                                     &fitted, &lines),
            Ok);
  EXPECT_FLOAT_EQ(box.X, 5);
  EXPECT_FLOAT_EQ(box.Width, 0);
  EXPECT_EQ(fitted, 0);
  EXPECT_EQ(lines, 0);
}

// A long string is drawn as far as it shows: its lines past the rectangle's bottom (the clip's,
// when the height is unbounded) and a line past the largest window are not laid out, and it
// draws what a start of it draws. Past 30 combining marks in a row the rest of the run is left
// out.
TEST_F(GdiplusTextTest, LongStringsDrawWhatTheirStartsDraw) {
  // The full text has 40,000 times 11, or 440,000, characters. Its start of 2000 still overfills
  // every rectangle below, so both get cut, and trimmed with an ellipsis, at the same place.
  std::wstring words;
  for (int i = 0; i < 40000; ++i) words += L"alpha beta ";
  const std::wstring start = words.substr(0, 2000);
  // An "a" carrying the given number of combining acute accents, then "b c" to show that the text
  // after the run is still drawn. Runs of 100,000 and of 30 must look the same.
  const auto marks = [](int count) { return L"a" + std::wstring(count, L'\u0301') + L"b c"; };
  struct Case {
    std::wstring whole;
    std::wstring start;
    RectF rect;
    INT flags;
    StringTrimming trimming;
  };
  const Case cases[] = {
      {words, start, RectF(5, 5, 200, 100), 0, StringTrimmingNone},
      {words, start, RectF(5, 5, 200, 0), 0, StringTrimmingNone},
      {words, start, RectF(5, 5, 200, 100), 0, StringTrimmingEllipsisCharacter},
      {words, start, RectF(5, 5, 200, 30), StringFormatFlagsNoWrap, StringTrimmingNone},
      {marks(100000), marks(30), RectF(5, 5, 30, 100), 0, StringTrimmingNone},
  };
  for (const Case& c : cases) {
    const auto format = Format(c.flags, StringAlignmentNear, StringAlignmentNear, c.trimming);
    Clear();
    Draw(c.start.c_str(), c.rect, *format);
    const std::vector<uint32_t> expected = Pixels();
    // Both strings have to start from an empty bitmap, or the second would be drawn over the
    // first.
    Clear();
    Draw(c.whole.c_str(), c.rect, *format);
    // Comparing inside EXPECT_TRUE keeps a failure from printing the pixel vectors.
    EXPECT_TRUE(Pixels() == expected) << c.flags << " " << c.trimming;
    // Two blank bitmaps would also be equal, so this makes sure that something was drawn.
    EXPECT_FALSE(Ink().empty()) << c.flags << " " << c.trimming;
  }
}

}  // namespace
