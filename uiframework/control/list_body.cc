// CListBodyUI: stacks a list's items, sizes its horizontal range from the header and keeps the
// header's columns in step with its horizontal scroll position.
#include "uiframework/control/list_body.h"

#include "uiframework/control/list.h"
#include "uiframework/control/list_header.h"
#include "uiframework/control/saturate.h"
#include "uiframework/control/scroll_bar.h"
#include "uiframework/layout/leftover_space.h"
#include "uiframework/layout/size_limits.h"

namespace uifw {

namespace {

// Lays out a list's items as a vertical stack and keeps the header in line with them when the
// content moves sideways. SetPos measures the items first, to learn their fixed height and needed
// width, places them in a second pass and then settles the scroll ranges; a header with items
// supplies the needed width in place of the rows. SetScrollPos shifts what is already placed,
// moves the header's columns by the same distance and stores their rectangles in the owner's
// ListInfo. Extents are summed in long long and narrowed by SaturatedInt only when they are handed
// on.
bool IsVisibleBar(const CScrollBarUI* bar) { return bar != nullptr && bar->IsVisible(); }

}  // namespace

CListBodyUI::CListBodyUI(CListUI* pOwner) : m_pOwner(pOwner) {}

// The step set on the list governs its body, so the two can't differ; the body's own value counts
// only when there is no owner.
int CListBodyUI::GetScrollStepSize() const {
  return m_pOwner != nullptr ? m_pOwner->GetScrollStepSize() : CContainerUI::GetScrollStepSize();
}

void CListBodyUI::DoEvent(ControlEvent& event) {
  const bool mouse = IsMouseEventType(event.Type);
  // With the mouse disabled on the body, mouse events go to the list instead; other events still
  // take the layout's normal path.
  if (!IsMouseEnabled() && mouse && m_pOwner != nullptr) {
    m_pOwner->DoEvent(event);
    return;
  }
  CVerticalLayoutUI::DoEvent(event);
}

void CListBodyUI::SetScrollPos(SIZE szPos, bool bMsg) {
  SIZE moved;
  // ScrollChildren reports the distance moved, and the header follows that distance rather than
  // the requested position. When it returns false, the columns stay put and no notification is
  // sent.
  if (!ScrollChildren(szPos, &moved)) return;
  const int dx = moved.cx;

  if (m_pOwner != nullptr) {
    CListHeaderUI* header = m_pOwner->GetHeader();
    ListInfo* info = m_pOwner->GetListInfo();
    // nColumns is also the bound for the index into rcColumn below, hence the cap at
    // kListMaxColumns.
    info->nColumns = header->GetCount() < kListMaxColumns ? header->GetCount() : kListMaxColumns;
    const bool hidden = !header->IsVisible();
    if (hidden) {
      // The loop below skips columns that aren't visible, so the items of a hidden header are made
      // visible for its duration and hidden again afterwards. Without this, rcColumn would keep
      // the positions from before the scroll.
      for (int i = 0; i < header->GetCount(); ++i) header->GetItemAt(i)->SetInternVisible(true);
    }
    for (int i = 0; i < info->nColumns; ++i) {
      CControlUI* column = header->GetItemAt(i);
      if (!column->IsVisible() || column->IsFloat()) continue;
      // Content scrolled right by 30 moves a column from left 100 to left 70, and rcColumn takes
      // the position the column reports after the move.
      column->SetPos(OffsetRect64(column->GetPos(), -dx, 0), true);
      info->rcColumn[i] = column->GetPos();
    }
    if (hidden) {
      for (int i = 0; i < header->GetCount(); ++i) header->GetItemAt(i)->SetInternVisible(false);
    }
  }
  NotifyScrolled(bMsg);
}

void CListBodyUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // The plain control version is called, not the vertical layout's, because the placement is done
  // here; the next line starts from m_rcItem.
  CControlUI::SetPos(rc, bNeedInvalidate);
  rc = DeflatedRect(m_rcItem, GetInset());
  // A fixed scroll bar takes its width even while hidden, so the rows keep their width when the
  // bar comes and goes.
  if (m_pVerticalScrollBar != nullptr && (m_pVerticalScrollBar->IsVisible() ||
                                          (m_pOwner != nullptr && m_pOwner->IsFixedScrollbar()))) {
    rc.right =
        SaturatedInt(static_cast<long long>(rc.right) - m_pVerticalScrollBar->GetFixedWidth());
  }
  if (IsVisibleBar(m_pHorizontalScrollBar)) {
    rc.bottom =
        SaturatedInt(static_cast<long long>(rc.bottom) - m_pHorizontalScrollBar->GetFixedHeight());
  }

  const long long width_inside = static_cast<long long>(rc.right) - rc.left;
  SIZE available = {SaturatedInt(width_inside),
                    SaturatedInt(static_cast<long long>(rc.bottom) - rc.top)};
  // Rows are measured against the whole scrollable width, not just the part in view: 300 inside
  // plus a range of 120 makes 420.
  if (IsVisibleBar(m_pHorizontalScrollBar)) {
    available.cx = SaturatedInt(static_cast<long long>(available.cx) +
                                m_pHorizontalScrollBar->GetScrollRange());
  }

  int adjustables = 0;
  long long fixed = 0;
  int measured = 0;
  long long needed_width = 0;
  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* control = GetItemAt(i);
    if (!control->IsVisible() || control->IsFloat()) continue;
    const SIZE size = control->EstimateSize(available);
    // An estimated height of 0 marks an item that shares the leftover height; other heights are
    // clamped and added to the fixed total.
    if (size.cy == 0) {
      ++adjustables;
    } else {
      fixed += ClampedSize(size.cy, control->GetMinHeight(), control->GetMaxHeight());
    }
    const RECT padding = control->GetPadding();
    fixed += static_cast<long long>(padding.top) + padding.bottom;
    const long long width =
        ClampedSize(size.cx < 0 ? 0 : size.cx, control->GetMinWidth(), control->GetMaxWidth());
    if (width > needed_width) needed_width = width;
    ++measured;
  }
  const int child_padding = GetChildPadding();
  if (measured > 1) fixed += static_cast<long long>(child_padding) * (measured - 1);

  CListHeaderUI* header = m_pOwner != nullptr ? m_pOwner->GetHeader() : nullptr;
  // Once the header has items, its width replaces the widest row's, even if a row is wider. It is
  // measured against the inside width without the scroll range. With the horizontal bar showing,
  // the header's left edge is also set back by the scroll position, so rc.left 10 and position 40
  // give -30.
  if (header != nullptr && header->GetCount() > 0) {
    const int width = header->EstimateSize(SIZE{SaturatedInt(width_inside), available.cy}).cx;
    needed_width = width < 0 ? 0 : width;
    if (IsVisibleBar(m_pHorizontalScrollBar)) {
      RECT header_pos = header->GetPos();
      header_pos.left =
          SaturatedInt(static_cast<long long>(rc.left) - m_pHorizontalScrollBar->GetScrollPos());
      header->SetPos(header_pos, false);
    }
  }

  const long long expand = LeftoverShare(available.cy, fixed, adjustables);

  long long y = rc.top;
  long long x = rc.left;
  // Placement starts above and to the left of the view by the scroll positions, so a layout pass
  // keeps the current scroll offset.
  if (IsVisibleBar(m_pVerticalScrollBar)) y -= m_pVerticalScrollBar->GetScrollPos();
  if (IsVisibleBar(m_pHorizontalScrollBar)) x -= m_pHorizontalScrollBar->GetScrollPos();
  long long remaining = available.cy;
  long long outstanding = fixed;
  long long content = 0;
  int adjustables_seen = 0;
  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* control = GetItemAt(i);
    if (!control->IsVisible()) continue;
    // Floating items were left out of the sums above and take no room in the stack.
    if (control->IsFloat()) {
      SetFloatPos(i);
      continue;
    }
    const RECT padding = control->GetPadding();
    remaining -= padding.top;
    SIZE size = control->EstimateSize(SIZE{available.cx, SaturatedInt(remaining)});
    long long height = size.cy;
    if (height == 0) {
      ++adjustables_seen;
      // The first argument is true only for the last item that shares the leftover height.
      height = AdjustableSize(adjustables_seen == adjustables, expand,
                              remaining - padding.bottom - outstanding, control->GetMinHeight(),
                              control->GetMaxHeight());
    } else {
      height = ClampedSize(height, control->GetMinHeight(), control->GetMaxHeight());
      outstanding -= height;
    }
    long long width = static_cast<long long>(available.cx) - padding.left - padding.right;
    // Rows stretch to the needed width: with 300 available and a header of 420, a row without
    // padding becomes 420, unless its own limits clamp it.
    if (needed_width > width) width = needed_width;
    width = ClampedSize(width, control->GetMinWidth(), control->GetMaxWidth());

    const long long left = x + padding.left;
    const long long top = y + padding.top;
    control->SetPos(RECT{SaturatedInt(left), SaturatedInt(top), SaturatedInt(left + width),
                         SaturatedInt(top + height + padding.bottom)},
                    false);
    y += height + padding.top + padding.bottom + m_iChildPadding;
    content += height + padding.top + padding.bottom;
    remaining -= height + padding.bottom + child_padding;
  }
  // Gaps lie only between items: three items with a padding of 5 add 10.
  if (measured > 1) content += static_cast<long long>(child_padding) * (measured - 1);

  if (CScrollBarUI* bar = m_pHorizontalScrollBar) {
    // The range is the part that doesn't fit: 420 needed in 300 gives 120. A bar that appears
    // starts at position 0 and takes its height from rc, and one that goes gives it back, so
    // ProcessScrollBar below works with the height that is really left.
    const long long overflow = needed_width - width_inside;
    if (overflow > 0) {
      if (!bar->IsVisible()) {
        bar->SetVisible(true);
        bar->SetScrollPos(0);
        rc.bottom = SaturatedInt(static_cast<long long>(rc.bottom) - bar->GetFixedHeight());
      }
      bar->SetScrollRange(SaturatedInt(overflow));
    } else if (bar->IsVisible()) {
      bar->SetVisible(false);
      bar->SetScrollRange(0);
      bar->SetScrollPos(0);
      rc.bottom = SaturatedInt(static_cast<long long>(rc.bottom) + bar->GetFixedHeight());
    }
  }

  // In this list type, items with a fixed width stand side by side, so the stacked height is
  // replaced by the height of the rows. Ten items 100 wide and 20 high in 350 give 3 columns and
  // (10 - 1) / 3 + 1 = 4 rows, thus 80 instead of 200. The first item's size stands for them all.
  if (m_pOwner != nullptr && m_pOwner->GetListType() == kListTypeList && !m_items.IsEmpty()) {
    CControlUI* first = GetItemAt(0);
    const int item_width = first->GetFixedWidth();
    if (item_width > 0) {
      const long long columns = width_inside / item_width;
      if (columns >= 1) {
        const long long rows = (m_items.GetSize() - 1) / columns + 1;
        content = static_cast<long long>(first->GetFixedHeight()) * rows;
      }
    }
  }

  ProcessScrollBar(rc, SaturatedInt(needed_width), SaturatedInt(content));
}

}  // namespace uifw
