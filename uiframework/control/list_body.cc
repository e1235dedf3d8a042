// CListBodyUI: stacks a list's items, sizes its horizontal range from the header and keeps the
// header's columns in step with its horizontal scroll position.
#include "uiframework/control/list_body.h"

#include <climits>

#include "uiframework/control/list.h"
#include "uiframework/control/list_header.h"
#include "uiframework/control/scroll_bar.h"

namespace uifw {

namespace {

bool IsVisibleBar(const CScrollBarUI* bar) { return bar != nullptr && bar->IsVisible(); }

int ClampToInt(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

long long Clamp(long long value, int low, int high) {
  if (value < low) value = low;
  if (value > high) value = high;
  return value;
}

}  // namespace

CListBodyUI::CListBodyUI(CListUI* pOwner) : m_pOwner(pOwner) {}

int CListBodyUI::GetScrollStepSize() const {
  return m_pOwner != nullptr ? m_pOwner->GetScrollStepSize() : CContainerUI::GetScrollStepSize();
}

void CListBodyUI::DoEvent(ControlEvent& event) {
  const bool mouse = event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND;
  if (!IsMouseEnabled() && mouse && m_pOwner != nullptr) {
    m_pOwner->DoEvent(event);
    return;
  }
  CVerticalLayoutUI::DoEvent(event);
}

void CListBodyUI::SetScrollPos(SIZE szPos, bool bMsg) {
  int dx = 0;
  int dy = 0;
  if (IsVisibleBar(m_pVerticalScrollBar)) {
    const int old_pos = m_pVerticalScrollBar->GetScrollPos();
    m_pVerticalScrollBar->SetScrollPos(szPos.cy);
    dy = m_pVerticalScrollBar->GetScrollPos() - old_pos;
  }
  if (IsVisibleBar(m_pHorizontalScrollBar)) {
    const int old_pos = m_pHorizontalScrollBar->GetScrollPos();
    m_pHorizontalScrollBar->SetScrollPos(szPos.cx);
    dx = m_pHorizontalScrollBar->GetScrollPos() - old_pos;
  }
  if (dx == 0 && dy == 0) return;
  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* control = GetItemAt(i);
    if (!control->IsVisible() || control->IsFloat()) continue;
    RECT rc = control->GetPos();
    ::OffsetRect(&rc, -dx, -dy);
    control->SetPos(rc, true);
  }
  Invalidate();

  if (m_pOwner != nullptr) {
    CListHeaderUI* header = m_pOwner->GetHeader();
    ListInfo* info = m_pOwner->GetListInfo();
    info->nColumns = header->GetCount() < kListMaxColumns ? header->GetCount() : kListMaxColumns;
    const bool hidden = !header->IsVisible();
    if (hidden) {
      for (int i = 0; i < header->GetCount(); ++i) header->GetItemAt(i)->SetInternVisible(true);
    }
    for (int i = 0; i < info->nColumns; ++i) {
      CControlUI* column = header->GetItemAt(i);
      if (!column->IsVisible() || column->IsFloat()) continue;
      RECT rc = column->GetPos();
      ::OffsetRect(&rc, -dx, 0);
      column->SetPos(rc, true);
      info->rcColumn[i] = column->GetPos();
    }
    if (hidden) {
      for (int i = 0; i < header->GetCount(); ++i) header->GetItemAt(i)->SetInternVisible(false);
    }
  }
  if (m_pVerticalScrollBar != nullptr && m_pManager != nullptr && bMsg) {
    const int line = m_pVerticalScrollBar->GetLineSize();
    m_pManager->SendNotify(this, L"scroll", (m_pVerticalScrollBar->GetScrollPos() + line) / line,
                           0);
  }
}

void CListBodyUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  rc = m_rcItem;
  const RECT inset = GetInset();
  rc.left += inset.left;
  rc.top += inset.top;
  rc.right -= inset.right;
  rc.bottom -= inset.bottom;
  if (m_pVerticalScrollBar != nullptr && (m_pVerticalScrollBar->IsVisible() ||
                                          (m_pOwner != nullptr && m_pOwner->IsFixedScrollbar()))) {
    rc.right -= m_pVerticalScrollBar->GetFixedWidth();
  }
  if (IsVisibleBar(m_pHorizontalScrollBar)) rc.bottom -= m_pHorizontalScrollBar->GetFixedHeight();

  SIZE available = {rc.right - rc.left, rc.bottom - rc.top};
  if (IsVisibleBar(m_pHorizontalScrollBar)) {
    available.cx =
        ClampToInt(static_cast<long long>(available.cx) + m_pHorizontalScrollBar->GetScrollRange());
  }

  int adjustables = 0;
  long long fixed = 0;
  int measured = 0;
  long long needed_width = 0;
  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* control = GetItemAt(i);
    if (!control->IsVisible() || control->IsFloat()) continue;
    const SIZE size = control->EstimateSize(available);
    if (size.cy == 0) {
      ++adjustables;
    } else {
      fixed += Clamp(size.cy, control->GetMinHeight(), control->GetMaxHeight());
    }
    const RECT padding = control->GetPadding();
    fixed += padding.top + padding.bottom;
    const long long width =
        Clamp(size.cx < 0 ? 0 : size.cx, control->GetMinWidth(), control->GetMaxWidth());
    if (width > needed_width) needed_width = width;
    ++measured;
  }
  const int child_padding = GetChildPadding();
  if (measured > 1) fixed += static_cast<long long>(child_padding) * (measured - 1);

  CListHeaderUI* header = m_pOwner != nullptr ? m_pOwner->GetHeader() : nullptr;
  if (header != nullptr && header->GetCount() > 0) {
    const int width = header->EstimateSize(SIZE{rc.right - rc.left, available.cy}).cx;
    needed_width = width < 0 ? 0 : width;
    if (IsVisibleBar(m_pHorizontalScrollBar)) {
      RECT header_pos = header->GetPos();
      header_pos.left = rc.left - m_pHorizontalScrollBar->GetScrollPos();
      header->SetPos(header_pos, false);
    }
  }

  long long expand = 0;
  if (adjustables > 0) {
    expand = (available.cy - fixed) / adjustables;
    if (expand < 0) expand = 0;
  }

  long long y = rc.top;
  long long x = rc.left;
  if (IsVisibleBar(m_pVerticalScrollBar)) y -= m_pVerticalScrollBar->GetScrollPos();
  if (IsVisibleBar(m_pHorizontalScrollBar)) x -= m_pHorizontalScrollBar->GetScrollPos();
  long long remaining = available.cy;
  long long outstanding = fixed;
  long long content = 0;
  int adjustables_seen = 0;
  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* control = GetItemAt(i);
    if (!control->IsVisible()) continue;
    if (control->IsFloat()) {
      SetFloatPos(i);
      continue;
    }
    const RECT padding = control->GetPadding();
    remaining -= padding.top;
    SIZE size = control->EstimateSize(SIZE{available.cx, ClampToInt(remaining)});
    long long height = size.cy;
    if (height == 0) {
      ++adjustables_seen;
      height = expand;
      if (adjustables_seen == adjustables) {
        height = remaining - padding.bottom - outstanding;
        if (height < 0) height = 0;
      }
      height = Clamp(height, control->GetMinHeight(), control->GetMaxHeight());
    } else {
      height = Clamp(height, control->GetMinHeight(), control->GetMaxHeight());
      outstanding -= height;
    }
    long long width = available.cx - padding.left - padding.right;
    if (needed_width > width) width = needed_width;
    width = Clamp(width, control->GetMinWidth(), control->GetMaxWidth());

    const long long left = x + padding.left;
    const long long top = y + padding.top;
    control->SetPos(RECT{ClampToInt(left), ClampToInt(top), ClampToInt(left + width),
                         ClampToInt(top + height + padding.bottom)},
                    false);
    y += height + padding.top + padding.bottom + m_iChildPadding;
    content += height + padding.top + padding.bottom;
    remaining -= height + padding.bottom + child_padding;
  }
  if (measured > 1) content += static_cast<long long>(child_padding) * (measured - 1);

  if (CScrollBarUI* bar = m_pHorizontalScrollBar) {
    const long long overflow = needed_width - (rc.right - rc.left);
    if (overflow > 0) {
      if (!bar->IsVisible()) {
        bar->SetVisible(true);
        bar->SetScrollPos(0);
        rc.bottom -= bar->GetFixedHeight();
      }
      bar->SetScrollRange(ClampToInt(overflow));
    } else if (bar->IsVisible()) {
      bar->SetVisible(false);
      bar->SetScrollRange(0);
      bar->SetScrollPos(0);
      rc.bottom += bar->GetFixedHeight();
    }
  }

  if (m_pOwner != nullptr && m_pOwner->GetListType() == kListTypeList && !m_items.IsEmpty()) {
    CControlUI* first = GetItemAt(0);
    const int item_width = first->GetFixedWidth();
    if (item_width > 0) {
      const int columns = (rc.right - rc.left) / item_width;
      if (columns >= 1) {
        const long long rows = (m_items.GetSize() - 1) / columns + 1;
        content = static_cast<long long>(first->GetFixedHeight()) * rows;
      }
    }
  }

  ProcessScrollBar(rc, ClampToInt(needed_width), ClampToInt(content));
}

}  // namespace uifw
