// CTileLayoutUI: a grid container that places its children in equal columns, row by row.
#include "uiframework/layout/tile_layout.h"

#include <algorithm>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/saturate.h"
#include "uiframework/control/scroll_bar.h"
#include "uiframework/layout/size_limits.h"

namespace uifw {

namespace {

// Arranges visible, non-floating children in a grid of equal columns whose rows take the height of
// their tallest tile. SetPos is the centre: it removes insets and visible scroll bars from the
// area, settles the column count, then walks the children once, measuring each row as it reaches
// the row's first tile. Positions start shifted by the scroll offsets, and the height used is
// finally passed to ProcessScrollBar. The setters just store values and request an update, so
// their effect appears at the next layout.
bool IsShown(const CScrollBarUI* bar) { return bar != nullptr && bar->IsVisible(); }

bool IsTile(const CControlUI& control) { return control.IsVisible() && !control.IsFloat(); }

}  // namespace

CTileLayoutUI::CTileLayoutUI() = default;

CTileLayoutUI::~CTileLayoutUI() = default;

CControlUI* CTileLayoutUI::CreateControl() { return new CTileLayoutUI(); }

LPCTSTR CTileLayoutUI::GetClass() const { return L"TileLayoutUI"; }

LPVOID CTileLayoutUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"TileLayout") == 0) return this;
  return CContainerUI::GetInterface(name);
}

SIZE CTileLayoutUI::GetItemSize() const { return SIZE{Scaled(m_szItem.cx), Scaled(m_szItem.cy)}; }

void CTileLayoutUI::SetItemSize(SIZE szItem) {
  // Compared in unscaled markup units, the form in which the size is stored; an unchanged size
  // requests no update.
  if (m_szItem.cx == szItem.cx && m_szItem.cy == szItem.cy) return;
  m_szItem = szItem;
  NeedUpdate();
}

void CTileLayoutUI::SetColumns(int nCols) {
  if (nCols <= 0) return;
  m_nColumns = nCols;
  NeedUpdate();
}

void CTileLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName != nullptr && CompareNoCaseAscii(pstrName, L"itemsize") == 0) {
    SetItemSize(ParseSizeValue(pstrValue));
  } else if (pstrName != nullptr && CompareNoCaseAscii(pstrName, L"columns") == 0) {
    SetColumns(ParseIntValue(pstrValue));
  } else {
    CContainerUI::SetAttribute(pstrName, pstrValue);
  }
}

void CTileLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  RECT area = DeflatedRect(m_rcItem, GetInset());
  const int count = GetCount();
  if (count == 0) {
    // With no children the scroll bars are still told that nothing is needed, so an earlier
    // content size does not linger.
    ProcessScrollBar(area, 0, 0);
    return;
  }
  const bool vbar = IsShown(m_pVerticalScrollBar);
  const bool hbar = IsShown(m_pHorizontalScrollBar);
  if (vbar) {
    area.right =
        SaturatedInt(static_cast<long long>(area.right) - m_pVerticalScrollBar->GetFixedWidth());
  }
  if (hbar) {
    area.bottom = SaturatedInt(static_cast<long long>(area.bottom) -
                               m_pHorizontalScrollBar->GetFixedHeight());
  }

  const long long width = static_cast<long long>(area.right) - area.left;
  const SIZE item = GetItemSize();
  // The item width decides just the count, and the columns then share the full width: 1000 with an
  // item width of 300 gives 3 columns of 333. The result replaces any count set through
  // SetColumns.
  if (item.cx > 0) m_nColumns = SaturatedInt(width / item.cx);
  // A negative working width would give a negative count; one column is the least.
  if (m_nColumns < 1) m_nColumns = 1;
  const int columns = m_nColumns;
  // While the horizontal bar is shown, its scroll range is added back, so the columns span the
  // whole scrollable width and not just the visible part.
  const long long column_width =
      (hbar ? width + m_pHorizontalScrollBar->GetScrollRange() : width) / columns;

  // The child padding is used as stored.
  const long long gap = m_iChildPadding;
  const long long half_gap = gap / 2;
  // 64-bit positions keep sums of large sizes and paddings from overflowing; they are saturated
  // when handed to a control.
  long long y =
      static_cast<long long>(area.top) - (vbar ? m_pVerticalScrollBar->GetScrollPos() : 0);
  const long long row_start_x =
      static_cast<long long>(area.left) - (hbar ? m_pHorizontalScrollBar->GetScrollPos() : 0);
  long long x = row_start_x;
  int placed = 0;
  long long row_height = 0;
  long long needed_height = 0;

  for (int i = 0; i < count; ++i) {
    CControlUI* control = GetItemAt(i);
    if (!control->IsVisible()) continue;
    if (control->IsFloat()) {
      SetFloatPos(i);
      continue;
    }
    const long long cell_right = x + column_width;

    // True for the first tile of each row. Hidden and floating children do not advance `placed`,
    // so they leave no empty cell.
    if (placed % columns == 0) {
      // The row is as high as its tallest tile, measured before its first tile is placed.
      int k = placed;
      // Looks ahead from this tile to the end of the row or of the children. It must skip the same
      // children as the outer loop, or k would count different tiles than `placed` does.
      for (int j = i; j < count; ++j) {
        CControlUI* tile = GetItemAt(j);
        if (!IsTile(*tile)) continue;
        const RECT padding = tile->GetPadding();
        const bool at_row_edge = k == placed || (k + 1) % columns == 0;
        const int available =
            ClampWidth(*tile, SaturatedInt(column_width - padding.left - padding.right -
                                           (at_row_edge ? half_gap : gap)));
        // The height of 9999 leaves room for the tile to report the height it wants at this width.
        SIZE size = tile->EstimateSize(SIZE{available, 9999});
        size.cy = ClampHeight(*tile, size.cy);
        row_height = std::max<long long>(
            row_height, static_cast<long long>(size.cy) + padding.top + padding.bottom);
        if (++k % columns == 0) break;
      }
    }

    const RECT padding = control->GetPadding();
    long long cell_left = x + padding.left;
    long long cell_right_inner = cell_right - padding.right;
    const long long cell_top = y + padding.top;
    const long long cell_bottom = y + row_height;
    // Each side facing a neighbour gives up half the gap, while the outer edges stay flush. With 3
    // columns of 100 and a gap of 10, the cells run 0-95, 105-195 and 205-300.
    if (placed % columns != 0) cell_left += half_gap;
    if ((placed + 1) % columns != 0) cell_right_inner -= half_gap;

    const long long cell_width = cell_right_inner - cell_left;
    const long long cell_height = cell_bottom - cell_top;
    SIZE size = control->EstimateSize(SIZE{SaturatedInt(cell_width), SaturatedInt(cell_height)});
    // An estimate of 0 fills the cell; the clamp comes after, so a maximum can still make the tile
    // smaller.
    if (size.cx == 0) size.cx = SaturatedInt(cell_width);
    if (size.cy == 0) size.cy = SaturatedInt(cell_height);
    size.cx = ClampWidth(*control, size.cx);
    size.cy = ClampHeight(*control, size.cy);
    // Centres the tile in its cell: a width of 60 in 105-195 gives left = (105 + 195 - 60) / 2 =
    // 120.
    const long long left = (cell_left + cell_right_inner - size.cx) / 2;
    const long long top = (cell_top + cell_bottom - size.cy) / 2;
    control->SetPos(SaturatedRect(left, top, left + size.cx, top + size.cy), bNeedInvalidate);

    if (++placed % columns == 0) {
      x = row_start_x;
      y += row_height + gap;
      // Cleared for the next row, since the measuring loop only ever raises it.
      row_height = 0;
    } else {
      x += column_width;
    }
    // Adds back the scroll offset taken from the starting y, so the result does not depend on
    // scrolling. Two rows of 100 with a gap of 10, scrolled by 50, end at 160, which gives 210.
    // The last tile's value stands, so no gap follows the final row.
    needed_height = cell_bottom - area.top + (vbar ? m_pVerticalScrollBar->GetScrollPos() : 0);
  }
  ProcessScrollBar(area, 0, SaturatedInt(needed_height));
}

}  // namespace uifw
