// Pixel copies and blends: BitBlt, StretchBlt, AlphaBlend and GradientFill.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gdi_test_util.h"
#include "windows.h"

namespace {

using gdi_test::TestDib;

// Draws into small 32-bit bitmaps through GDI calls and compares pixels read back as 0xAARRGGBB
// words. Colours go in through bits(), Fill or FillNoise, and results come out through Pixel(x,
// y), which hides the row order of the bitmap. Stretch mode, viewport origin and clip are state of
// the target's device context, so each test sets them before the call they should affect. Large
// halftone scalings are checked against AreaAverage, a separate calculation in doubles. Clipped
// and overlapping copies are checked against an unclipped twin or a snapshot taken beforehand.
TEST(GdiBlitTest, SrcCopyReplacesAllFourBytesWithoutBlending) {
  TestDib source(4, 4);
  TestDib target(4, 4, /*top_down=*/false);
  source.Fill(0x80402010);  // half-transparent, premultiplied
  // Opaque white makes blending visible: drawing the source over it would give 0xFFBF9F8F instead
  // of the plain source word.
  target.Fill(0xFFFFFFFF);
  ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 4, 4, source.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(target.Pixel(0, 0), 0x80402010u);
  EXPECT_EQ(target.Pixel(3, 3), 0x80402010u);
}

TEST(GdiBlitTest, BitBltIsClippedToBothBitmapsAndTheClipWithOrigins) {
  TestDib source(4, 4);
  TestDib target(10, 10);
  for (int y = 0; y < 4; ++y) {
    // Each pixel encodes its own position, row in bits 8 to 15 and column in the low byte, so a
    // result names the source pixel it came from.
    for (int x = 0; x < 4; ++x) source.bits()[y * 4 + x] = 0xFF000000u | (y << 8) | x;
  }
  // Logical (1, 1) in the copy below becomes device (3, 3). The origin moves only the target side;
  // source coordinates stay as given.
  SetViewportOrgEx(target.dc(), 2, 2, nullptr);
  HRGN clip = CreateRectRgn(0, 0, 10, 5);  // device rows 0..4
  SelectClipRgn(target.dc(), clip);
  // Source (1,1)..: only 3x3 source pixels exist, copied to device (3,3)..(5,5) minus the clip.
  ASSERT_TRUE(BitBlt(target.dc(), 1, 1, 6, 6, source.dc(), 1, 1, SRCCOPY));
  EXPECT_EQ(target.Pixel(3, 3), 0xFF000101u);
  // Two right and one down of the first copied pixel, so source column 3 and row 2.
  EXPECT_EQ(target.Pixel(5, 4), 0xFF000203u);
  EXPECT_EQ(target.Pixel(5, 5), 0u);  // clipped
  // Would need source column 4, which a 4-pixel-wide bitmap lacks. The expected zeros rely on a
  // new TestDib starting out cleared.
  EXPECT_EQ(target.Pixel(6, 3), 0u);  // beyond the source bitmap
  // One column left of the destination, which starts at device column 3.
  EXPECT_EQ(target.Pixel(2, 3), 0u);
  DeleteObject(clip);
  // SRCCOPY needs a source, so a null source context fails the call.
  EXPECT_FALSE(BitBlt(target.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
}

TEST(GdiBlitTest, BitBltOntoItselfReadsTheOriginalPixels) {
  TestDib dib(4, 1);
  for (int x = 0; x < 4; ++x) dib.bits()[x] = 0xFF000000u | x;
  // Source columns 0..2 overlap destination columns 1..3. A plain left-to-right copy in place
  // would reread what it had just written and smear pixel 0 over all three.
  ASSERT_TRUE(BitBlt(dib.dc(), 1, 0, 3, 1, dib.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(dib.Pixel(1, 0), 0xFF000000u);
  EXPECT_EQ(dib.Pixel(2, 0), 0xFF000001u);
  EXPECT_EQ(dib.Pixel(3, 0), 0xFF000002u);
}

TEST(GdiBlitTest, StretchBltHalftoneAveragesAndOtherModesPickNearest) {
  TestDib source(2, 1);
  source.bits()[0] = 0xFF000000;
  source.bits()[1] = 0xFFFFFFFF;
  TestDib target(1, 1);
  // The setter returns the previous mode, which for a new context is BLACKONWHITE.
  EXPECT_EQ(SetStretchBltMode(target.dc(), HALFTONE), BLACKONWHITE);
  ASSERT_TRUE(StretchBlt(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
  // Each colour channel averages 0 and 255 to 127.5, rounded up to 0x80; alpha is 0xFF in both
  // pixels and stays so.
  EXPECT_EQ(target.Pixel(0, 0), 0xFF808080u);
  SetStretchBltMode(target.dc(), COLORONCOLOR);
  ASSERT_TRUE(StretchBlt(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
  const uint32_t nearest = target.Pixel(0, 0);
  // The single destination pixel lies exactly between both source pixels, so either is accepted,
  // but no mixture.
  EXPECT_TRUE(nearest == 0xFF000000u || nearest == 0xFFFFFFFFu);
  // Enlarging repeats pixels.
  TestDib wide(4, 1);
  // This context still has its default mode, as the modes set above belong to target. Columns 0
  // and 1 repeat the black pixel, 2 and 3 the white one.
  ASSERT_TRUE(StretchBlt(wide.dc(), 0, 0, 4, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(wide.Pixel(1, 0), 0xFF000000u);
  EXPECT_EQ(wide.Pixel(2, 0), 0xFFFFFFFFu);
  // A negative width mirrors.
  ASSERT_TRUE(StretchBlt(wide.dc(), 4, 0, -4, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
  // Starting at 4 with width -4 covers columns 3 down to 0, so column 0 receives the last source
  // pixel.
  EXPECT_EQ(wide.Pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(wide.Pixel(3, 0), 0xFF000000u);
}

// Deterministic noise, so that every channel differs from its neighbours.
void FillNoise(TestDib& dib, uint32_t seed) {
  for (int i = 0; i < dib.width() * dib.height(); ++i) {
    // Unsigned arithmetic wraps, so a seed gives the same sequence on every run. Words are written
    // in memory order and alpha is noise too, so pixels are not premultiplied.
    seed = seed * 1664525u + 1013904223u;
    dib.bits()[i] = seed;
  }
}

// The halftone colour of destination pixel (x, y) by plain area averaging in doubles: each
// destination pixel covers span / count source pixels, weighted by the overlap.
uint32_t AreaAverage(const TestDib& source, int source_width, int source_height, int width,
                     int height, int x, int y) {
  // Lists, for destination index i on one axis, the source indices it covers and how much of each.
  // A negative span mirrors by counting i from the other end.
  auto taps = [](int i, int count, int span) {
    const int k = span < 0 ? count - 1 - i : i;
    // Source pixels per destination pixel. With span 37 and count 301 it is about 0.123, so pixel
    // 8 covers 0.983 to 1.106: source 0 with weight 0.017 and source 1 with 0.106.
    const double step = std::abs(span) / static_cast<double>(count);
    std::vector<std::pair<int, double>> result;
    for (int j = static_cast<int>(k * step); j < (k + 1) * step; ++j) {
      const double weight = std::min<double>(j + 1, (k + 1) * step) - std::max<double>(j, k * step);
      // Rounding can push the end of the last interval just past a whole number. Without this
      // threshold the sliver would add index span, one beyond the bitmap.
      if (weight > 1e-12) result.emplace_back(j, weight);
    }
    return result;
  };
  double sum[4] = {};
  double total = 0;
  // The axes are independent, so the overlap area of a source pixel is its row weight times its
  // column weight.
  for (const auto& [row, row_weight] : taps(y, height, source_height)) {
    for (const auto& [column, column_weight] : taps(x, width, source_width)) {
      const uint32_t pixel = source.Pixel(column, row);
      // The shift binds tighter than the mask, so this picks byte c. Alpha is averaged like the
      // colours.
      for (int c = 0; c < 4; ++c) sum[c] += row_weight * column_weight * (pixel >> (8 * c) & 0xFF);
      total += row_weight * column_weight;
    }
  }
  uint32_t result = 0;
  // Dividing by the summed weights keeps the average within 0..255, so each rounded value fits its
  // byte.
  for (int c = 0; c < 4; ++c)
    result |= static_cast<uint32_t>(std::lround(sum[c] / total)) << (8 * c);
  return result;
}

TEST(GdiBlitTest, HalftoneMatchesAnAreaAverageWithinOneForLargeScales) {
  struct Case {
    int source_width, source_height;  // the whole source bitmap
    int width, height;                // negative mirrors
  };
  const Case cases[] = {
      {37, 23, 301, 170},  // enlarged
      {300, 200, 7, 11},   // reduced
      {50, 9, 13, 40},     // reduced across, enlarged down
      {64, 64, 64, 20},    // one axis unchanged
      {40, 30, -90, -17},  // mirrored both ways
      {512, 512, 1200, 800},
  };
  for (const Case& c : cases) {
    TestDib source(c.source_width, c.source_height, /*top_down=*/false);
    // The seed depends on the target size, which gives each case its own noise; a negative value
    // simply wraps to unsigned.
    FillNoise(source, c.width * 7 + c.height);
    const int width = std::abs(c.width);
    const int height = std::abs(c.height);
    TestDib target(width, height);
    SetStretchBltMode(target.dc(), HALFTONE);
    // A mirrored axis starts at the far edge and runs back to 0, so the target is covered fully
    // either way: -90 starts at x = 90.
    const int x = c.width < 0 ? width : 0;
    const int y = c.height < 0 ? height : 0;
    ASSERT_TRUE(StretchBlt(target.dc(), x, y, c.width, c.height, source.dc(), 0, 0, c.source_width,
                           c.source_height, SRCCOPY));
    int mismatches = 0;
    for (int ty = 0; ty < height; ++ty) {
      for (int tx = 0; tx < width; ++tx) {
        // The API takes the mirroring sign on the destination size, while AreaAverage takes it on
        // the source span, so the sign moves across here.
        const uint32_t expected =
            AreaAverage(source, c.width < 0 ? -c.source_width : c.source_width,
                        c.height < 0 ? -c.source_height : c.source_height, width, height, tx, ty);
        const uint32_t actual = target.Pixel(tx, ty);
        for (int ch = 0; ch < 32; ch += 8) {
          const int difference =
              static_cast<int>(actual >> ch & 0xFF) - static_cast<int>(expected >> ch & 0xFF);
          // A difference of one is allowed for rounding. The counter advances only on a real
          // mismatch, so each case reports at most five.
          if (std::abs(difference) > 1 && mismatches++ < 5) {
            ADD_FAILURE() << c.width << "x" << c.height << " at " << tx << "," << ty << std::hex
                          << ": " << actual << " vs " << expected;
          }
        }
      }
    }
  }
}

TEST(GdiBlitTest, HalftoneKeepsToTheClipAndToPixelsWithASource) {
  TestDib source(8, 8);
  FillNoise(source, 3);
  TestDib whole(20, 20);
  TestDib clipped(20, 20);
  // A marker colour rather than zero, so untouched pixels can be told from drawn ones.
  whole.Fill(0x12345678);
  clipped.Fill(0x12345678);
  HRGN clip = CreateRectRgn(0, 0, 10, 6);
  HRGN more = CreateRectRgn(4, 6, 20, 20);
  // The clip becomes two rectangles of different widths, (0, 0) to (10, 6) and (4, 6) to (20, 20),
  // so the visible columns change at row 6.
  CombineRgn(clip, clip, more, RGN_OR);
  SelectClipRgn(clipped.dc(), clip);
  for (const TestDib* dib : {&whole, &clipped}) {
    SetStretchBltMode(dib->dc(), HALFTONE);
    SetViewportOrgEx(dib->dc(), 2, 1, nullptr);
    // Source columns -4..3 and rows 0..5 of 8: the left half has no source.
    ASSERT_TRUE(StretchBlt(dib->dc(), 0, 0, 16, 12, source.dc(), -4, 0, 8, 6, SRCCOPY));
  }
  // Device columns 2..9 show source columns -4..-1: left as they were.
  EXPECT_EQ(whole.Pixel(9, 5), 0x12345678u);
  EXPECT_NE(whole.Pixel(10, 5), 0x12345678u);
  // Device (10, 1) is logical (8, 0). At two destination pixels per source pixel that is column -4
  // + 8 / 2 = 0, and the exact factor means no neighbour is mixed in.
  EXPECT_EQ(whole.Pixel(10, 1), source.Pixel(0, 0));
  // The last destination pixel, logical (15, 11), falls on source column -4 + 7 = 3 and row 5.
  EXPECT_EQ(whole.Pixel(17, 12), source.Pixel(3, 5));
  EXPECT_EQ(whole.Pixel(18, 5), 0x12345678u);   // right of the destination
  EXPECT_EQ(whole.Pixel(12, 13), 0x12345678u);  // below it
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inside = (x < 10 && y < 6) || (x >= 4 && y >= 6);
      // Clipping may hide pixels but must not shift the sampling: each visible pixel has to equal
      // the one drawn without a clip.
      EXPECT_EQ(clipped.Pixel(x, y), inside ? whole.Pixel(x, y) : 0x12345678u) << x << "," << y;
    }
  }
  DeleteObject(more);
  DeleteObject(clip);
}

TEST(GdiBlitTest, OverlappingCopiesWithinOneBitmapReadTheOriginalPixels) {
  struct Case {
    int dx, dy;  // where the pixels move
    bool top_down;
  };
  // Moves in both directions on each axis, with both row orders, because the traversal order that
  // keeps unread pixels intact depends on the direction of the move.
  const Case cases[] = {{1, 0, true},  {-1, 0, false}, {0, 1, true},  {0, -1, false},
                        {2, 3, false}, {-2, -1, true}, {3, -2, true}, {-1, 2, false},
                        {2, 0, false}, {-2, 0, true}};
  for (const Case& c : cases) {
    TestDib dib(9, 8, c.top_down);
    FillNoise(dib, 11);
    // Snapshot in top-down order, taken through Pixel so that it does not depend on how the bitmap
    // stores its rows.
    std::vector<uint32_t> before(9 * 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 9; ++x) before[y * 9 + x] = dib.Pixel(x, y);
    }
    // An L-shaped clip: several rectangles sharing rows.
    HRGN clip = CreateRectRgn(0, 0, 3, 8);
    HRGN more = CreateRectRgn(3, 5, 9, 8);
    HRGN last = CreateRectRgn(4, 0, 9, 2);
    CombineRgn(clip, clip, more, RGN_OR);
    CombineRgn(clip, clip, last, RGN_OR);
    SelectClipRgn(dib.dc(), clip);
    // Moves columns 1..7 and rows 1..6. For some offsets the destination leaves the bitmap, as
    // with dy = 3, where it would end at row 9 of 8 rows.
    ASSERT_TRUE(BitBlt(dib.dc(), 1 + c.dx, 1 + c.dy, 7, 6, dib.dc(), 1, 1, SRCCOPY));
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 9; ++x) {
        const bool visible = x < 3 || (y >= 5) || (x >= 4 && y < 2);
        const int sx = x - c.dx;
        const int sy = y - c.dy;
        // A pixel changes only if it is visible and its origin lies in the moved block. For the
        // move (2, 3), pixel (5, 6) comes from (3, 3); hidden pixel (3, 4) keeps its value.
        const bool copied = visible && sx >= 1 && sx < 8 && sy >= 1 && sy < 7;
        EXPECT_EQ(dib.Pixel(x, y), before[(copied ? sy : y) * 9 + (copied ? sx : x)])
            << c.dx << "," << c.dy << " at " << x << "," << y;
      }
    }
    DeleteObject(last);
    DeleteObject(more);
    DeleteObject(clip);
  }
}

TEST(GdiBlitTest, HalftoneOntoItselfReadsTheOriginalPixels) {
  TestDib dib(6, 1);
  const uint32_t pixels[6] = {0xFF000000, 0xFF0000FF, 0xFF000000, 0xFF0000FF, 0, 0};
  for (int x = 0; x < 6; ++x) dib.bits()[x] = pixels[x];
  SetStretchBltMode(dib.dc(), HALFTONE);
  // Pixels 0..3 halved into 1..2: each averages a black and a blue pixel.
  ASSERT_TRUE(StretchBlt(dib.dc(), 1, 0, 2, 1, dib.dc(), 0, 0, 4, 1, SRCCOPY));
  EXPECT_EQ(dib.Pixel(1, 0), 0xFF000080u);
  EXPECT_EQ(dib.Pixel(2, 0), 0xFF000080u);
  // Column 3 is read as source but lies outside the destination, so it keeps its blue.
  EXPECT_EQ(dib.Pixel(3, 0), 0xFF0000FFu);
}

TEST(GdiBlitTest, AlphaBlendArithmetic) {
  struct Case {
    uint32_t source;
    uint32_t destination;
    BYTE constant;
    // AC_SRC_ALPHA uses the source's own alpha on top of the constant; 0 uses the constant alone.
    BYTE format;
    uint32_t expected;
  };
  // Premultiplied source-over: result = source + destination * (255 - source alpha) / 255, after
  // scaling the source by the constant. In the third case blue becomes 255 * 127 / 255 = 0x7F, and
  // alpha 0x80 + 0x7F = 0xFF.
  const Case cases[] = {
      {0xFF102030, 0xFFFFFFFF, 255, AC_SRC_ALPHA, 0xFF102030},  // opaque source replaces
      {0x00000000, 0xFF336699, 255, AC_SRC_ALPHA, 0xFF336699},  // transparent leaves
      {0x80800000, 0xFF0000FF, 255, AC_SRC_ALPHA, 0xFF80007F},  // half red over blue
      {0xFF0000FF, 0x00000000, 128, AC_SRC_ALPHA, 0x80000080},  // constant alpha scales
      {0xFFFF0000, 0xFF0000FF, 128, 0, 0xFF80007F},             // constant alpha only
  };
  for (const Case& c : cases) {
    TestDib source(1, 1);
    TestDib target(1, 1);
    source.Fill(c.source);
    target.Fill(c.destination);
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, c.constant, c.format};
    ASSERT_TRUE(AlphaBlend(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 1, 1, blend));
    EXPECT_EQ(target.Pixel(0, 0), c.expected) << std::hex << c.source << " " << c.destination;
  }
}

TEST(GdiBlitTest, AlphaBlendStretchesNearestAndFailsOutsideTheSource) {
  TestDib source(2, 2);
  source.bits()[0] = 0xFFFF0000;
  source.bits()[1] = 0xFF00FF00;
  source.bits()[2] = 0xFF0000FF;
  source.bits()[3] = 0xFFFFFFFF;
  TestDib target(4, 4);
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(AlphaBlend(target.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, blend));
  // Each source pixel fills a 2x2 block, so (1, 1) still shows source (0, 0), while (2, 1) already
  // shows (1, 0).
  EXPECT_EQ(target.Pixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(target.Pixel(2, 1), 0xFF00FF00u);
  EXPECT_EQ(target.Pixel(1, 2), 0xFF0000FFu);
  EXPECT_EQ(target.Pixel(3, 3), 0xFFFFFFFFu);
  // Columns 1..2 reach past the two-pixel source. AlphaBlend fails here, where BitBlt and
  // StretchBlt just skip pixels without a source.
  EXPECT_FALSE(AlphaBlend(target.dc(), 0, 0, 4, 4, source.dc(), 1, 0, 2, 2, blend));
  EXPECT_FALSE(AlphaBlend(target.dc(), 0, 0, 4, 4, source.dc(), -1, 0, 2, 2, blend));
  // Negative sizes are refused rather than mirrored, unlike in StretchBlt.
  EXPECT_FALSE(AlphaBlend(target.dc(), 0, 0, -4, 4, source.dc(), 0, 0, 2, 2, blend));
  const BLENDFUNCTION bad_op = {1, 0, 255, AC_SRC_ALPHA};
  EXPECT_FALSE(AlphaBlend(target.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, bad_op));
}

TEST(GdiBlitTest, GradientFillWritesInterpolatedColoursAndVertexAlpha) {
  for (ULONG mode : {GRADIENT_FILL_RECT_H, GRADIENT_FILL_RECT_V}) {
    TestDib target(4, 4, /*top_down=*/false);
    // Vertex channels have 16 bits and the high byte is what reaches the pixel: 0xFF00 gives 0xFF
    // and alpha 0x8000 gives 0x80.
    TRIVERTEX vertices[2] = {{0, 0, 0x0000, 0x0000, 0xFF00, 0x8000},
                             {4, 4, 0xFF00, 0x0000, 0x0000, 0x8000}};
    GRADIENT_RECT rect = {0, 1};
    ASSERT_TRUE(GradientFill(target.dc(), vertices, 2, &rect, 1, mode));
    const bool horizontal = mode == GRADIENT_FILL_RECT_H;
    // First step: all blue; third step (2 of 4): half way.
    EXPECT_EQ(target.Pixel(0, 0), 0x800000FFu);
    const uint32_t middle = horizontal ? target.Pixel(2, 0) : target.Pixel(0, 2);
    // Half of 0xFF00 is 0x7F80, whose high byte is 0x7F, for the falling blue and the rising red
    // alike.
    EXPECT_EQ(middle, 0x807F007Fu);
    // Moves along the axis on which the colour is constant, so the first step's blue must reach
    // the far edge.
    const uint32_t across = horizontal ? target.Pixel(0, 3) : target.Pixel(3, 0);
    EXPECT_EQ(across, 0x800000FFu);
  }
  TestDib target(2, 2);
  TRIVERTEX vertices[2] = {};
  // Index 5 points beyond the two vertices passed.
  GRADIENT_RECT bad = {0, 5};
  EXPECT_FALSE(GradientFill(target.dc(), vertices, 2, &bad, 1, GRADIENT_FILL_RECT_H));
  GRADIENT_RECT rect = {0, 1};
  EXPECT_FALSE(GradientFill(target.dc(), vertices, 2, &rect, 1, GRADIENT_FILL_TRIANGLE));
}

}  // namespace
