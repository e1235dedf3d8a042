// What the horizontal and vertical layouts share: the arrangement along one axis and the
// separator with which the user resizes a layout by dragging.
#include "uiframework/layout/box_layout.h"

#include <algorithm>

#include "uiframework/control/saturate.h"
#include "uiframework/control/scroll_bar.h"
#include "uiframework/layout/leftover_space.h"
#include "uiframework/layout/size_limits.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// Lays out children along one axis and lets the user drag a layout's edge, with one body of code
// for rows and columns. AxisView translates main and cross directions into left, top, width and
// height. ArrangeBoxLayout measures the children, works out what is left for those without a size,
// places them and reports the content size to the scroll bars. LayoutSeparator keeps a drag in
// m_rcNewPos from button down to button up; DraggedRect limits each move, and the layout's own
// rectangle follows at once in immediate mode or on release otherwise.
bool IsVisibleBar(const CScrollBarUI* bar) { return bar != nullptr && bar->IsVisible(); }

// A rectangle, size or control seen along the layout's main axis and across it.
class AxisView {
 public:
  explicit AxisView(LayoutAxis axis) : horizontal_(axis == LayoutAxis::kHorizontal) {}

  bool horizontal() const { return horizontal_; }
  // These overloads return references so that a caller can assign an edge, as DraggedRect does;
  // the const ones below return copies.
  LONG& MainStart(RECT& rc) const { return horizontal_ ? rc.left : rc.top; }
  LONG& MainEnd(RECT& rc) const { return horizontal_ ? rc.right : rc.bottom; }
  LONG& CrossStart(RECT& rc) const { return horizontal_ ? rc.top : rc.left; }
  LONG& CrossEnd(RECT& rc) const { return horizontal_ ? rc.bottom : rc.right; }
  // Also used on padding rectangles, where the two main values are distances to add up and not
  // positions.
  LONG MainStart(const RECT& rc) const { return horizontal_ ? rc.left : rc.top; }
  LONG MainEnd(const RECT& rc) const { return horizontal_ ? rc.right : rc.bottom; }
  LONG CrossStart(const RECT& rc) const { return horizontal_ ? rc.top : rc.left; }
  LONG CrossEnd(const RECT& rc) const { return horizontal_ ? rc.bottom : rc.right; }
  LONG Main(const SIZE& size) const { return horizontal_ ? size.cx : size.cy; }
  LONG Cross(const SIZE& size) const { return horizontal_ ? size.cy : size.cx; }
  // Layout sums are kept in 64 bits and narrowed here, so an oversized result is held at the int
  // range instead of wrapping.
  SIZE MakeSize(long long main, long long cross) const {
    return horizontal_ ? SIZE{SaturatedInt(main), SaturatedInt(cross)}
                       : SIZE{SaturatedInt(cross), SaturatedInt(main)};
  }
  // Both main edges come first, then both cross edges: (10, 60, 0, 20) in a column becomes left 0,
  // top 10, right 20, bottom 60.
  RECT MakeRect(long long main0, long long main1, long long cross0, long long cross1) const {
    return horizontal_ ? RECT{SaturatedInt(main0), SaturatedInt(cross0), SaturatedInt(main1),
                              SaturatedInt(cross1)}
                       : RECT{SaturatedInt(cross0), SaturatedInt(main0), SaturatedInt(cross1),
                              SaturatedInt(main1)};
  }

  int FixedMain(const CControlUI& c) const {
    return horizontal_ ? c.GetFixedWidth() : c.GetFixedHeight();
  }
  int FixedCross(const CControlUI& c) const {
    return horizontal_ ? c.GetFixedHeight() : c.GetFixedWidth();
  }
  int MinMain(const CControlUI& c) const {
    return horizontal_ ? c.GetMinWidth() : c.GetMinHeight();
  }
  int MaxMain(const CControlUI& c) const {
    return horizontal_ ? c.GetMaxWidth() : c.GetMaxHeight();
  }
  int MinCross(const CControlUI& c) const {
    return horizontal_ ? c.GetMinHeight() : c.GetMinWidth();
  }
  int MaxCross(const CControlUI& c) const {
    return horizontal_ ? c.GetMaxHeight() : c.GetMaxWidth();
  }

  // The main bar scrolls along the axis: the horizontal bar for a row, the vertical one for a
  // column.
  CScrollBarUI* MainBar(const CContainerUI& layout) const {
    return horizontal_ ? layout.GetHorizontalScrollBar() : layout.GetVerticalScrollBar();
  }
  CScrollBarUI* CrossBar(const CContainerUI& layout) const {
    return horizontal_ ? layout.GetVerticalScrollBar() : layout.GetHorizontalScrollBar();
  }
  // The alignment bits that centre or push to the end along and across the axis.
  UINT MainAlign(const CContainerUI& layout) const {
    return horizontal_ ? layout.GetChildAlign() : layout.GetChildVAlign();
  }
  UINT CrossAlign(const CContainerUI& layout) const {
    return horizontal_ ? layout.GetChildVAlign() : layout.GetChildAlign();
  }
  // These bits must be tested against the word from the matching MainAlign or CrossAlign, since
  // the horizontal and vertical alignments are read from different getters.
  UINT MainCenterBit() const { return horizontal_ ? kAlignCenter : kAlignVCenter; }
  UINT MainEndBit() const { return horizontal_ ? kAlignRight : kAlignBottom; }
  UINT CrossCenterBit() const { return horizontal_ ? kAlignVCenter : kAlignCenter; }
  UINT CrossEndBit() const { return horizontal_ ? kAlignBottom : kAlignRight; }

 private:
  bool horizontal_;
};

// A child's size limits: the fixed size, or the maximum where no size is fixed.
long long LimitMain(const AxisView& axis, const CControlUI& c) {
  // Zero or less means not fixed. A fixed size of 120 is returned even when the maximum is 80.
  const int fixed = axis.FixedMain(c);
  return fixed > 0 ? fixed : axis.MaxMain(c);
}

long long LimitCross(const AxisView& axis, const CControlUI& c) {
  const int fixed = axis.FixedCross(c);
  return fixed > 0 ? fixed : axis.MaxCross(c);
}

}  // namespace

// Each child is estimated twice: first against the whole available space to learn the total need,
// then against what remains when its turn comes. Both passes must skip the same hidden and
// floating children, or the running totals would not match.
void ArrangeBoxLayout(CContainerUI& layout, LayoutAxis axis_kind) {
  const AxisView axis(axis_kind);
  RECT rc = DeflatedRect(layout.GetPos(), layout.GetInset());
  CScrollBarUI* vbar = layout.GetVerticalScrollBar();
  CScrollBarUI* hbar = layout.GetHorizontalScrollBar();
  // Visible bars take their thickness off the inset rectangle before anything is measured, and the
  // reduced rectangle is also what ProcessScrollBar receives.
  if (IsVisibleBar(vbar)) {
    rc.right = SaturatedInt(static_cast<long long>(rc.right) - vbar->GetFixedWidth());
  }
  if (IsVisibleBar(hbar)) {
    rc.bottom = SaturatedInt(static_cast<long long>(rc.bottom) - hbar->GetFixedHeight());
  }

  const int count = layout.GetCount();
  if (count == 0) {
    layout.ProcessScrollBar(rc, 0, 0);
    return;
  }

  CScrollBarUI* main_bar = axis.MainBar(layout);
  CScrollBarUI* cross_bar = axis.CrossBar(layout);
  const bool main_bar_visible = IsVisibleBar(main_bar);
  const bool cross_bar_visible = IsVisibleBar(cross_bar);
  long long available_main = static_cast<long long>(axis.MainEnd(rc)) - axis.MainStart(rc);
  long long available_cross = static_cast<long long>(axis.CrossEnd(rc)) - axis.CrossStart(rc);
  // The scroll range widens the space children may use: a view of 200 with a range of 50 offers
  // 250.
  if (cross_bar_visible) available_cross += cross_bar->GetScrollRange();
  // A column also counts its own bar's range; a row does not.
  if (!axis.horizontal() && main_bar_visible) available_main += main_bar->GetScrollRange();
  const long long child_padding = layout.GetChildPadding();

  // Measuring pass.
  int adjustables = 0;
  int counted = 0;
  long long needed = 0;
  long long needed_cross = 0;
  for (int i = 0; i < count; ++i) {
    CControlUI* child = layout.GetItemAt(i);
    // Floating children take no room in the row or column; the placing pass positions them
    // separately.
    if (!child->IsVisible() || child->IsFloat()) continue;
    const RECT padding = child->GetPadding();
    const long long cross_padding =
        static_cast<long long>(axis.CrossStart(padding)) + axis.CrossEnd(padding);
    const SIZE estimate = child->EstimateSize(
        axis.MakeSize(std::min(LimitMain(axis, *child), available_main),
                      std::min(LimitCross(axis, *child), available_cross - cross_padding)));
    long long size = axis.Main(estimate);
    // A zero estimate marks a child that takes a share of the leftover space. Until then only its
    // padding counts as needed.
    if (size == 0) {
      ++adjustables;
    } else {
      size = ClampedSize(size, axis.MinMain(*child), axis.MaxMain(*child));
    }
    needed += size + axis.MainStart(padding) + axis.MainEnd(padding);
    long long cross = std::max<long long>(0, axis.Cross(estimate));
    // The minimum and maximum are applied before the comparison, so needed_cross is the largest
    // outer size, padding included, and not a sum.
    cross = ClampedSize(cross, axis.MinCross(*child), axis.MaxCross(*child));
    needed_cross = std::max(needed_cross, cross + cross_padding);
    ++counted;
  }
  // Gaps lie between children only: three children with a child padding of 5 add 10.
  needed += (counted - 1) * child_padding;
  const long long expand = LeftoverShare(available_main, needed, adjustables);

  long long cursor = axis.MainStart(rc);
  // Scrolling shifts the whole run back by the scroll position. Alignment applies only without a
  // visible main bar and without adjustable children, which would use up the space to be aligned
  // in. With 300 available and 200 needed, centring adds 50 and end alignment adds 100.
  if (main_bar_visible) {
    cursor -= main_bar->GetScrollPos();
  } else if (adjustables == 0) {
    const UINT align = axis.MainAlign(layout);
    if (align & axis.MainCenterBit()) {
      cursor += (available_main - needed) / 2;
    } else if (align & axis.MainEndBit()) {
      cursor += available_main - needed;
    }
  }

  // Placing pass.
  long long remaining = available_main;
  // What the children not yet reached still need. Take 300 available, gaps of 10, a fixed 100, an
  // adjustable child and a fixed 50: needed is 170. After the first child 70 is left here and
  // remaining is 190; the second removes its gap, leaving 60, and so is offered 130. The total is
  // 100 + 10 + 130 + 10 + 50 = 300.
  long long fixed_rest = needed;
  long long used = 0;
  int adjustables_left = adjustables;
  int placed = 0;
  const UINT cross_align = axis.CrossAlign(layout);
  for (int i = 0; i < count; ++i) {
    CControlUI* child = layout.GetItemAt(i);
    if (!child->IsVisible()) continue;
    if (child->IsFloat()) {
      layout.SetFloatPos(i);
      continue;
    }
    const RECT padding = child->GetPadding();
    const long long pad_main0 = axis.MainStart(padding);
    const long long pad_main1 = axis.MainEnd(padding);
    const long long pad_cross0 = axis.CrossStart(padding);
    const long long pad_cross1 = axis.CrossEnd(padding);
    // The leading padding goes now, so the estimate below sees the room after it; the trailing
    // padding and the gap are taken off once the child is placed.
    remaining -= pad_main0;
    const long long cross_limit =
        std::min(LimitCross(axis, *child), available_cross - pad_cross0 - pad_cross1);
    fixed_rest -= pad_main0 + pad_main1;
    // The gap before this child; the first placed child has none.
    if (placed > 0) fixed_rest -= child_padding;
    const SIZE estimate = child->EstimateSize(
        axis.MakeSize(std::min(LimitMain(axis, *child), remaining), cross_limit));

    long long size = axis.Main(estimate);
    if (size == 0) {
      // Counted down before the test, so the last adjustable child is recognised as such. The
      // third argument keeps back the room for later children and this child's trailing padding.
      --adjustables_left;
      size = AdjustableSize(adjustables_left == 0, expand, remaining - fixed_rest - pad_main1,
                            axis.MinMain(*child), axis.MaxMain(*child));
    } else {
      size = ClampedSize(size, axis.MinMain(*child), axis.MaxMain(*child));
      fixed_rest -= size;
    }

    long long cross;
    // A row starts from the child's maximum height and relies on cross_limit to bring it down to
    // the fixed or available height; the estimated height is not used. A column starts from the
    // estimated width and takes the available width when there is none.
    if (axis.horizontal()) {
      cross = axis.MaxCross(*child);
      if (cross == 0) cross = available_cross - pad_cross0 - pad_cross1;
    } else {
      cross = axis.Cross(estimate);
      if (cross <= 0) cross = available_cross - pad_cross0 - pad_cross1;
    }
    // The order matters: the minimum comes last and wins over the limit, so a child with a minimum
    // of 60 in a space of 40 still gets 60.
    cross = std::max(cross, 0LL);
    cross = std::min(cross, cross_limit);
    cross = std::max(cross, static_cast<long long>(axis.MinCross(*child)));

    long long cross0;
    if (cross_align & axis.CrossCenterBit()) {
      long long centre = (static_cast<long long>(axis.CrossStart(rc)) + axis.CrossEnd(rc)) / 2;
      if (cross_bar_visible) {
        // The centre is that of the scrolled content: for a view from 0 to 200 with a range of 100
        // it is 150 at position 0 and 50 at position 100.
        centre += cross_bar->GetScrollRange() / 2 - cross_bar->GetScrollPos();
      }
      cross0 = centre - cross / 2;
    } else if (cross_align & axis.CrossEndBit()) {
      long long base = axis.CrossEnd(rc);
      // At the end of the range the two terms cancel and the child meets the view's far edge;
      // before that it lies beyond it.
      if (cross_bar_visible) base += cross_bar->GetScrollRange() - cross_bar->GetScrollPos();
      cross0 = base - pad_cross1 - cross;
    } else {
      long long base = axis.CrossStart(rc);
      if (cross_bar_visible) base -= cross_bar->GetScrollPos();
      cross0 = base + pad_cross0;
    }

    const long long main0 = cursor + pad_main0;
    child->SetPos(axis.MakeRect(main0, main0 + size, cross0, cross0 + cross), false);
    cursor += size + pad_main0 + pad_main1 + child_padding;
    // The leading padding was already subtracted above, so it is left out here.
    remaining -= size + pad_main1 + child_padding;
    used += size + pad_main0 + pad_main1;
    ++placed;
  }

  // Built from the sizes actually given, so adjustable children count in full, unlike in needed.
  const long long content = used + (counted - 1) * child_padding;
  if (axis.horizontal()) {
    // ProcessScrollBar takes width before height, hence the swapped arguments for a column.
    layout.ProcessScrollBar(rc, SaturatedInt(content), SaturatedInt(needed_cross));
  } else {
    layout.ProcessScrollBar(rc, SaturatedInt(needed_cross), SaturatedInt(content));
  }
}

void LayoutSeparator::SetImmMode(CContainerUI& layout, bool imm) {
  if (m_bImmMode == imm) return;
  // A drag begun in preview mode has registered the layout for post-painting. Button up
  // unregisters it only outside immediate mode, so a switch in mid-drag must do it here.
  if (IsDragging() && !m_bImmMode && layout.GetManager() != nullptr) {
    layout.GetManager()->RemovePostPaint(&layout);
  }
  m_bImmMode = imm;
}

RECT LayoutSeparator::GetThumbRect(const RECT& item, bool use_new) const {
  const RECT& rc = (IsDragging() && use_new) ? m_rcNewPos : item;
  // The sign selects the edge: in a row from 0 to 200, a size of 4 gives 196 to 200 and -4 gives 0
  // to 4. In a column the strip is also kept within the rectangle's height.
  const long long s = m_iSepSize;
  if (m_axis == LayoutAxis::kHorizontal) {
    if (s < 0) return RECT{rc.left, rc.top, SaturatedInt(rc.left - s), rc.bottom};
    return RECT{SaturatedInt(rc.right - s), rc.top, rc.right, rc.bottom};
  }
  if (s < 0)
    return RECT{rc.left, rc.top, rc.right,
                SaturatedInt(std::min<long long>(rc.bottom, rc.top - s))};
  return RECT{rc.left, SaturatedInt(std::max<long long>(rc.top, rc.bottom - s)), rc.right,
              rc.bottom};
}

UINT LayoutSeparator::GetControlFlags(const CContainerUI& layout) const {
  return layout.IsEnabled() && m_iSepSize != 0 ? ControlFlagSetCursor : 0;
}

bool LayoutSeparator::DraggedRect(const CContainerUI& layout, POINT pt, int delta,
                                  RECT* dragged) const {
  const AxisView axis(m_axis);
  const long long s = m_iSepSize;
  const long long at = axis.horizontal() ? pt.x : pt.y;
  *dragged = m_rcNewPos;
  const long long near_edge = axis.MainStart(m_rcNewPos);
  const long long far_edge = axis.MainEnd(m_rcNewPos);
  const long long current = far_edge - near_edge;
  long long size;
  if (s > 0) {
    // The separator is at the far edge: only a pointer on its side moves it.
    if (delta > 0 && at < far_edge - s) return false;
    if (delta < 0 && at > far_edge) return false;
    size = current + delta;
  } else {
    if (delta > 0 && at < near_edge) return false;
    if (delta < 0 && at > near_edge - s) return false;
    // At the near edge, moving toward the start enlarges the layout: a delta of -5 adds 5.
    size = current - delta;
  }
  const long long min_size = axis.horizontal() ? layout.GetMinWidth() : layout.GetMinHeight();
  const long long max_size = axis.horizontal() ? layout.GetMaxWidth() : layout.GetMaxHeight();
  // A move past the limit stops on it, and later ones are ignored: with a minimum of 100, going
  // from 105 by -10 gives 100, not 95. The maximum works the same way.
  if (size <= min_size) {
    if (current <= min_size) return false;
    size = min_size;
  }
  if (size >= max_size) {
    if (current >= max_size) return false;
    size = max_size;
  }
  // The edge opposite the separator stays where it is.
  if (s > 0) {
    axis.MainEnd(*dragged) = SaturatedInt(near_edge + size);
  } else {
    axis.MainStart(*dragged) = SaturatedInt(far_edge - size);
  }
  return true;
}

// Button down starts a drag, moves update it and button up commits it. The caller's rectangle and
// fixed size are changed in place.
bool LayoutSeparator::DoEvent(CContainerUI& layout, RECT& item, SIZE& fixed, ControlEvent& event) {
  if (m_iSepSize == 0) return false;
  const AxisView axis(m_axis);
  CPaintManagerUI* manager = layout.GetManager();
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN: {
      if (!layout.IsEnabled()) return false;
      const RECT thumb = GetThumbRect(item, false);
      if (!::PtInRect(&thumb, event.ptMouse)) return false;
      m_uButtonState |= kDragging;
      m_ptLastMouse = event.ptMouse;
      // Moves are applied to this copy, so the layout's real rectangle can stay unchanged during a
      // preview.
      m_rcNewPos = item;
      if (!m_bImmMode && manager != nullptr) manager->AddPostPaint(&layout);
      return true;
    }
    case UIEVENT_BUTTONUP:
      if (!IsDragging()) return false;
      m_uButtonState &= ~kDragging;
      // In preview mode this is where the layout takes its new rectangle; in immediate mode the
      // moves have already set it.
      item = m_rcNewPos;
      if (!m_bImmMode && manager != nullptr) manager->RemovePostPaint(&layout);
      layout.NeedParentUpdate();
      return true;
    case UIEVENT_MOUSEMOVE: {
      if (!IsDragging()) return false;
      const int delta =
          axis.horizontal() ? event.ptMouse.x - m_ptLastMouse.x : event.ptMouse.y - m_ptLastMouse.y;
      // Updated even when the move is then ignored, so each delta covers one move and not the
      // distance since the last accepted one.
      m_ptLastMouse = event.ptMouse;
      RECT dragged;
      // An ignored move still belongs to the drag and must not reach the container handling.
      if (!DraggedRect(layout, event.ptMouse, delta, &dragged)) return true;
      // Taken before m_rcNewPos changes, to cover the old preview strip; the new strip and the one
      // at the layout's real edge are added below so all three are repainted.
      CUIRect invalidate(GetThumbRect(item, true));
      m_rcNewPos = dragged;
      // The fixed size is stored in markup units, as the size getters scale it.
      const int size =
          SaturatedInt(static_cast<long long>(axis.MainEnd(dragged)) - axis.MainStart(dragged));
      const int stored = manager != nullptr ? manager->GetDpiScaler()->ScaleBack(size) : size;
      (axis.horizontal() ? fixed.cx : fixed.cy) = stored;
      if (m_bImmMode) {
        item = m_rcNewPos;
        layout.NeedParentUpdate();
      } else if (manager != nullptr) {
        invalidate.Union(GetThumbRect(item, true));
        invalidate.Union(GetThumbRect(item, false));
        manager->Invalidate(invalidate);
      }
      return true;
    }
    case UIEVENT_SETCURSOR: {
      const RECT thumb = GetThumbRect(item, false);
      if (!layout.IsEnabled() || !::PtInRect(&thumb, event.ptMouse)) return false;
      ::SetCursor(::LoadCursorW(nullptr, axis.horizontal() ? IDC_SIZEWE : IDC_SIZENS));
      return true;
    }
    default:
      return false;
  }
}

// Paints the preview strip at the dragged position; immediate mode needs none because the layout
// itself moves.
void LayoutSeparator::DoPostPaint(HDC hDC) const {
  if (!IsDragging() || m_bImmMode) return;
  CDrawEngine::DrawColor(hDC, GetThumbRect(m_rcNewPos, true), kPreviewColor);
}

}  // namespace uifw
