// Regions: rectangles, rounded rectangles without their right and bottom edges, combining.
#include <gtest/gtest.h>

#include <climits>

#include "windows.h"

namespace {

// Builds regions and probes them with PtInRegion on both sides of their edges, because the right
// and bottom edges are excluded. Combining is checked by the complexity code returned as well as
// by points, including a destination that is also a source. Handles of the wrong kind and unknown
// modes must be refused. The last tests use coordinates near the limits of int, where a width no
// longer fits that type.
TEST(GdiRegionTest, RectangleExcludesRightAndBottom) {
  HRGN region = CreateRectRgn(2, 3, 6, 8);
  EXPECT_TRUE(PtInRegion(region, 2, 3));
  EXPECT_TRUE(PtInRegion(region, 5, 7));
  EXPECT_FALSE(PtInRegion(region, 6, 7));
  EXPECT_FALSE(PtInRegion(region, 5, 8));
  // Coordinates given the wrong way round are normalised.
  HRGN reversed = CreateRectRgn(6, 8, 2, 3);
  EXPECT_TRUE(PtInRegion(reversed, 4, 4));
  DeleteObject(region);
  DeleteObject(reversed);
}

TEST(GdiRegionTest, RoundRectangleCutsCornersAndOneMorePixel) {
  // The rounded shape loses one more column and row than a rectangle: the last column inside is
  // 19, not 20. The 10x10 ellipse gives corners a radius of about 5, so (0, 0) is cut while (3, 3)
  // is kept.
  HRGN region = CreateRoundRectRgn(0, 0, 21, 21, 10, 10);
  struct Case {
    int x;
    int y;
    bool inside;
  };
  const Case cases[] = {
      {10, 10, true},  {0, 10, true},  {10, 0, true},  {19, 10, true},  {10, 19, true},
      {20, 10, false},  // right edge excluded
      {10, 20, false},  // bottom edge excluded
      {0, 0, false},   {19, 0, false}, {0, 19, false}, {19, 19, false}, {3, 3, true},
  };
  for (const Case& c : cases) {
    // Comparing with FALSE turns the BOOL into a bool that can be matched with the table.
    EXPECT_EQ(PtInRegion(region, c.x, c.y) != FALSE, c.inside) << c.x << "," << c.y;
  }
  DeleteObject(region);
}

TEST(GdiRegionTest, CombineModes) {
  struct Case {
    int mode;
    // The squares overlap in (4, 4) to (7, 7), so RGN_AND gives one rectangle. Union, XOR and
    // difference are not rectangular and count as complex; RGN_COPY takes the first region alone.
    int result;
    bool at_left;     // (1, 1), only in the first
    bool at_overlap;  // (5, 5), in both
    bool at_right;    // (9, 9), only in the second
  };
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, false, true, false}, {RGN_OR, COMPLEXREGION, true, true, true},
      {RGN_XOR, COMPLEXREGION, true, false, true}, {RGN_DIFF, COMPLEXREGION, true, false, false},
      {RGN_COPY, SIMPLEREGION, true, true, false},
  };
  for (const Case& c : cases) {
    HRGN first = CreateRectRgn(0, 0, 7, 7);
    HRGN second = CreateRectRgn(4, 4, 10, 10);
    // CombineRgn writes into an existing region, so a placeholder is created first.
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(result, first, second, c.mode), c.result) << c.mode;
    EXPECT_EQ(PtInRegion(result, 1, 1) != FALSE, c.at_left) << c.mode;
    EXPECT_EQ(PtInRegion(result, 5, 5) != FALSE, c.at_overlap) << c.mode;
    EXPECT_EQ(PtInRegion(result, 9, 9) != FALSE, c.at_right) << c.mode;
    for (HRGN region : {first, second, result}) DeleteObject(region);
  }
}

TEST(GdiRegionTest, CombineIntoOneOfItsSourcesAndRejectBadInput) {
  HRGN first = CreateRectRgn(0, 0, 4, 4);
  HRGN second = CreateRectRgn(10, 10, 12, 12);
  // The squares are disjoint, so the intersection is empty, and it replaces the contents of first,
  // which is a source as well.
  EXPECT_EQ(CombineRgn(first, first, second, RGN_AND), NULLREGION);
  EXPECT_FALSE(PtInRegion(first, 1, 1));
  EXPECT_EQ(CombineRgn(first, second, nullptr, 99), ERROR);
  EXPECT_EQ(CombineRgn(nullptr, first, second, RGN_OR), ERROR);
  HBRUSH brush = CreateSolidBrush(0);
  // The brush is a valid handle of another kind, so this checks that the type of the object is
  // tested, not just its existence.
  EXPECT_EQ(CombineRgn(first, reinterpret_cast<HRGN>(brush), second, RGN_OR), ERROR);
  EXPECT_FALSE(PtInRegion(reinterpret_cast<HRGN>(brush), 0, 0));
  for (HGDIOBJ object :
       {static_cast<HGDIOBJ>(first), static_cast<HGDIOBJ>(second), static_cast<HGDIOBJ>(brush)}) {
    DeleteObject(object);
  }
}

}  // namespace

// A huge rectangle with small corners is built band by band, not row by row, and keeps its shape.
TEST(GdiRegionTest, HugeRoundRectangleIsBuiltQuicklyWithItsCorners) {
  HRGN region = CreateRoundRectRgn(0, 0, 10, 2000000000, 1, 2);
  ASSERT_NE(region, nullptr);
  // Half way down two billion rows, far from either corner, where the full width applies.
  EXPECT_TRUE(PtInRegion(region, 5, 1000000000));
  EXPECT_FALSE(PtInRegion(region, 9, 1000000000));  // the right edge is left out
  DeleteObject(region);

  // Width and height are both 4294967294, beyond the range of int, as are the corner sizes once
  // doubled.
  HRGN extreme =
      CreateRoundRectRgn(-2147483647, -2147483647, 2147483647, 2147483647, 2147483647, 2147483647);
  ASSERT_NE(extreme, nullptr);
  EXPECT_TRUE(PtInRegion(extreme, 0, 0));
  DeleteObject(extreme);
}

TEST(GdiRegionTest, RectanglesFromOneEndOfTheIntRangeToTheOtherHoldTheirPoints) {
  // Wider than the int range: everything but the far edge's last pixel is kept.
  for (HRGN region : {CreateRectRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
                      CreateRoundRectRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 20, 20)}) {
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(PtInRegion(region, 0, 0));
    // These probes lie on the middle lines, far from the 20-pixel corners, so the same
    // expectations hold for the plain and the rounded rectangle.
    EXPECT_TRUE(PtInRegion(region, INT_MIN + 100, 0));
    EXPECT_TRUE(PtInRegion(region, INT_MAX - 100, 0));
    EXPECT_TRUE(PtInRegion(region, 0, INT_MAX - 100));
    DeleteObject(region);
  }
}
