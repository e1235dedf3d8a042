// Tests of CTileLayoutUI: columns from the item size, cells with gaps, rows as high as their
// tallest tile.
#include "uiframework/layout/tile_layout.h"

#include <gtest/gtest.h>

#include <climits>

#include "uiframework/tests/expect_rect.h"

namespace uifw {
namespace {

// Lays out plain controls with CTileLayoutUI, without a window, and compares the rectangles they
// receive. The tests configure the layout and its tiles first, then call SetPos, which computes
// the columns and places the children. A tile added with width 0 fills its cell, while one with
// height 0 adds nothing to the height of its row. The tests keep the returned pointers only to
// read positions and never delete the tiles.
CControlUI* AddTile(CTileLayoutUI& tiles, int width = 0, int height = 0) {
  auto* tile = new CControlUI();
  tile->SetFixedWidth(width);
  tile->SetFixedHeight(height);
  tiles.Add(tile);
  return tile;
}

TEST(TileLayoutTest, ColumnCountComesFromTheItemWidthOrTheColumnsAttribute) {
  struct Case {
    const wchar_t* item_size;
    const wchar_t* columns;
    int width;
    int expected_columns;
  };
  // A positive item width wins over the columns attribute: 350 / 100 gives 3, not 5. An item of
  // 500 is wider than the layout and still gets one column. With item width 0 the attribute
  // decides, and 0 or -2 is raised to 1. A size without a comma still supplies the width.
  const Case cases[] = {
      {L"100,50", L"5", 350, 3}, {L"0,0", L"4", 350, 4},  {L"500,10", L"", 350, 1},
      {L"0,0", L"0", 350, 1},    {L"0,0", L"-2", 350, 1}, {L"100", L"", 350, 3},
  };
  for (const Case& c : cases) {
    CTileLayoutUI tiles;
    tiles.SetAttribute(L"itemsize", c.item_size);
    tiles.SetAttribute(L"columns", c.columns);
    AddTile(tiles);
    tiles.SetPos(RECT{0, 0, c.width, 400}, false);
    EXPECT_EQ(tiles.GetColumns(), c.expected_columns) << c.item_size << " " << c.columns;
  }
}

TEST(TileLayoutTest, TilesFillTheirCellsOrAreCentredInThem) {
  CTileLayoutUI tiles;
  tiles.SetAttribute(L"itemsize", L"100,50");
  CControlUI* filling = AddTile(tiles);
  CControlUI* fixed = AddTile(tiles, 40, 20);
  AddTile(tiles, 0, 30);
  CControlUI* next_row = AddTile(tiles);
  tiles.SetPos(RECT{0, 0, 350, 400}, false);
  // 3 columns of 116; the row is as high as its tallest tile (30).
  ExpectRect(filling->GetPos(), 0, 0, 116, 30);
  // The second cell spans 116 to 232, so a 40 by 20 tile starts at 116 + (116 - 40) / 2 = 154 and
  // at (30 - 20) / 2 = 5.
  ExpectRect(fixed->GetPos(), 154, 5, 194, 25);
  // The only tile of the second row has no height, so that row is 0 high despite the item height
  // of 50.
  ExpectRect(next_row->GetPos(), 0, 30, 116, 30);
}

TEST(TileLayoutTest, ChildPaddingSplitsBetweenNeighbouringCellsAndRows) {
  CTileLayoutUI tiles;
  tiles.SetColumns(3);
  tiles.SetChildPadding(10);
  CControlUI* cells[4];
  for (CControlUI*& cell : cells) cell = AddTile(tiles, 0, 20);
  tiles.SetPos(RECT{0, 0, 300, 200}, false);
  // Columns are 300 / 3 = 100 wide and each gap of 10 takes 5 from both neighbours: 0 to 95, 105
  // to 195, 205 to 300. The outer edges lose nothing. The second row starts at 20 + 10 = 30.
  ExpectRect(cells[0]->GetPos(), 0, 0, 95, 20);
  ExpectRect(cells[1]->GetPos(), 105, 0, 195, 20);
  ExpectRect(cells[2]->GetPos(), 205, 0, 300, 20);
  ExpectRect(cells[3]->GetPos(), 0, 30, 95, 50);
}

TEST(TileLayoutTest, FloatAndHiddenChildrenOpenNoCell) {
  CTileLayoutUI tiles;
  tiles.SetColumns(2);
  CControlUI* first = AddTile(tiles, 0, 10);
  CControlUI* hidden = AddTile(tiles, 0, 10);
  hidden->SetVisible(false);
  CControlUI* floating = AddTile(tiles, 30, 30);
  floating->SetFloat(true);
  CControlUI* second = AddTile(tiles, 0, 10);
  tiles.SetPos(RECT{0, 0, 200, 100}, false);
  ExpectRect(first->GetPos(), 0, 0, 100, 10);
  // Takes the second column, as the two children before it used no cell. The row stays 10 high
  // although the floating tile is 30.
  ExpectRect(second->GetPos(), 100, 0, 200, 10);
  ExpectRect(floating->GetPos(), 0, 0, 30, 30);
}

TEST(TileLayoutTest, InsetShrinksTheGrid) {
  CTileLayoutUI tiles;
  tiles.SetColumns(2);
  tiles.SetInset(RECT{10, 5, 10, 5});
  CControlUI* first = AddTile(tiles, 0, 10);
  CControlUI* second = AddTile(tiles, 0, 10);
  tiles.SetPos(RECT{0, 0, 220, 100}, false);
  // The insets leave 220 - 20 = 200, two columns of 100 starting at 10.
  ExpectRect(first->GetPos(), 10, 5, 110, 15);
  ExpectRect(second->GetPos(), 110, 5, 210, 15);
  EXPECT_STREQ(tiles.GetClass(), L"TileLayoutUI");
  EXPECT_EQ(tiles.GetInterface(L"TILELAYOUT"), &tiles);
}

TEST(TileLayoutTest, ExtremeItemSizesInsetsAndPaddingsSaturate) {
  CTileLayoutUI tiles;
  tiles.SetAttribute(L"inset", L"-2147483648,0,-2147483648,0");
  tiles.SetAttribute(L"childpadding", L"2147483647");
  CControlUI* first = AddTile(tiles);
  first->SetAttribute(L"maxwidth", L"2147483647");
  first->SetAttribute(L"padding", L"0,2147483647,0,2147483647");
  CControlUI* second = AddTile(tiles);
  tiles.SetPos(RECT{0, 0, 350, 400}, false);
  // One column across the whole int range: the tile is INT_MAX wide, centred in it. Its padding
  // puts it at INT_MAX, and the second row starts past it.
  EXPECT_EQ(tiles.GetColumns(), 1);
  // The range is 4294967295 wide, so half of the remainder beside the tile is 1073741824, added to
  // -2147483648.
  EXPECT_EQ(first->GetPos().left, -1073741824);
  EXPECT_EQ(first->GetPos().right, 1073741823);
  EXPECT_EQ(first->GetPos().top, INT_MAX);
  EXPECT_EQ(second->GetPos().top, INT_MAX);
  // The rectangle must not turn inside out where sums reach the int limits.
  EXPECT_LE(second->GetPos().left, second->GetPos().right);

  tiles.SetAttribute(L"itemsize", L"1,1");
  tiles.SetPos(RECT{0, 0, 350, 400}, false);
  // One-pixel items across that range would need about twice INT_MAX columns, so the count stops
  // at INT_MAX.
  EXPECT_EQ(tiles.GetColumns(), INT_MAX);
}

}  // namespace
}  // namespace uifw
