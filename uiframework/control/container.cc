// CContainerUI: the child list, its placement, painting, hit-testing and scrolling.
#include "uiframework/control/container.h"

#include <climits>
#include <cmath>
#include <cwchar>
#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/saturate.h"
#include "uiframework/control/scroll_bar.h"
#include "uiframework/render/clip_region.h"

namespace uifw {

namespace {

// trunc(length x fraction), saturated to the int range.
long long FractionOf(long long length, double fraction) {
  // Truncation is toward zero, so 101 x 0.5 gives 50 and -101 x 0.5 gives -50. The two range
  // checks are written as negated comparisons because a NaN fails every comparison: it leaves
  // through the first check as INT_MIN and never reaches the cast, which would be undefined for
  // it.
  const double value = std::trunc(static_cast<double>(length) * fraction);
  if (!(value > INT_MIN)) return INT_MIN;
  if (!(value < INT_MAX)) return INT_MAX;
  return static_cast<long long>(value);
}

// A bar that was never created and one that is hidden count alike: neither takes space from the
// client area, scrolls or is painted.
bool IsVisibleBar(const CScrollBarUI* bar) { return bar != nullptr && bar->IsVisible(); }

// Relayouts that the bars of one container may ask for within one another.
constexpr int kMaxScrollRelayouts = 8;

}  // namespace

CContainerUI::CContainerUI() = default;

// Delayed destruction is switched off first, so RemoveAll deletes the children here instead of
// queueing them with the manager. With auto-destroy off, the children are only dropped from the
// list and stay with whoever owns them. The bars are not in the list and are deleted separately.
CContainerUI::~CContainerUI() {
  m_bDelayedDestroy = false;
  RemoveAll();
  delete m_pVerticalScrollBar;
  m_pVerticalScrollBar = nullptr;
  delete m_pHorizontalScrollBar;
  m_pHorizontalScrollBar = nullptr;
}

CControlUI* CContainerUI::CreateControl() { return new (std::nothrow) CContainerUI(); }

LPCTSTR CContainerUI::GetClass() const { return L"ContainerUI"; }

LPVOID CContainerUI::GetInterface(LPCTSTR name) {
  // The result travels as a void pointer, so the cast fixes which base it points to. A caller must
  // cast it back to the very type that belongs to the name it asked for.
  if (CompareNoCaseAscii(name, L"IContainer") == 0) return static_cast<IContainerUI*>(this);
  if (CompareNoCaseAscii(name, L"Container") == 0) return static_cast<CContainerUI*>(this);
  return CControlUI::GetInterface(name);
}

CControlUI* CContainerUI::GetItemAt(int iIndex) const { return OwnItemAt(iIndex); }

int CContainerUI::GetItemIndex(CControlUI* pControl) const { return m_items.Find(pControl); }

bool CContainerUI::SetItemIndex(CControlUI* pControl, int iNewIndex) {
  const int index = GetItemIndex(pControl);
  // An index the child cannot move to leaves it where it is.
  if (index < 0 || iNewIndex < 0 || iNewIndex >= m_items.GetSize()) return false;
  // The new index counts in the list as it is once the child has been taken out. Moving A to 2 in
  // A B C D first leaves B C D, then gives B C A D. The last valid index is therefore the count
  // less one, which puts the child at the end.
  NeedUpdate();
  m_items.Remove(index);
  return m_items.InsertAt(iNewIndex, pControl);
}

int CContainerUI::GetCount() const { return m_items.GetSize(); }

bool CContainerUI::Add(CControlUI* pControl) {
  if (pControl == nullptr) return false;
  // With no manager yet, this step is skipped, and the child gets its manager when SetManager
  // later walks the list.
  if (m_pManager != nullptr) m_pManager->InitControls(pControl, this);
  if (IsVisible()) {
    NeedUpdate();
  } else {
    // A child added to a hidden container is told that it is hidden as well. SetVisible and
    // SetInternVisible pass the new state down when the container is shown.
    pControl->SetInternVisible(false);
  }
  return m_items.Add(pControl);
}

bool CContainerUI::AddAt(CControlUI* pControl, int iIndex) {
  // An index equal to the count is accepted and appends. Unlike in SetItemIndex, nothing is
  // removed before the insertion.
  if (pControl == nullptr || iIndex < 0 || iIndex > m_items.GetSize()) return false;
  if (m_pManager != nullptr) m_pManager->InitControls(pControl, this);
  if (IsVisible()) {
    NeedUpdate();
  } else {
    pControl->SetInternVisible(false);
  }
  return m_items.InsertAt(iIndex, pControl);
}

void CContainerUI::DestroyChild(CControlUI* pControl) {
  // Both the flag and a manager are needed to put the deletion off. Without either, the child is
  // deleted at once and the caller's pointer is dead when Remove returns.
  if (m_bDelayedDestroy && m_pManager != nullptr) {
    m_pManager->AddDelayedCleanup(pControl);
  } else {
    delete pControl;
  }
}

// Only a child in this list can be removed; a null or foreign control changes nothing and gives
// false. The child leaves the list before it is destroyed. With auto-destroy off it is not
// deleted, and the caller has to take care of it.
bool CContainerUI::Remove(CControlUI* pControl) {
  if (pControl == nullptr) return false;
  const int index = GetItemIndex(pControl);
  if (index < 0) return false;
  NeedUpdate();
  const bool removed = m_items.Remove(index);
  if (m_bAutoDestroy) DestroyChild(pControl);
  return removed;
}

bool CContainerUI::RemoveAt(int iIndex) {
  CControlUI* control = OwnItemAt(iIndex);
  if (control == nullptr) return false;
  // The qualified call runs this class's Remove even where a derived class overrides it.
  return CContainerUI::Remove(control);
}

void CContainerUI::RemoveAll() {
  // The list is emptied first, so that no destructor below sees a child being destroyed.
  CUIPtrArray children(m_items);
  m_items.Empty();
  if (m_bAutoDestroy) {
    for (int i = 0; i < children.GetSize(); ++i) {
      DestroyChild(static_cast<CControlUI*>(children[i]));
    }
  }
  NeedUpdate();
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  // The children and the bars get this container as their parent, whatever parent the container
  // itself is given.
  for (int i = 0; i < m_items.GetSize(); ++i) OwnItemAt(i)->SetManager(manager, this, init);
  if (m_pVerticalScrollBar != nullptr) m_pVerticalScrollBar->SetManager(manager, this, init);
  if (m_pHorizontalScrollBar != nullptr) m_pHorizontalScrollBar->SetManager(manager, this, init);
  CControlUI::SetManager(manager, parent, init);
}

// The stored inset is unscaled and is scaled on each read, as is the child padding. A value read
// here should not be handed back to SetInset, or it would be scaled twice.
RECT CContainerUI::GetInset() const { return ScaledRect(m_rcInset); }

void CContainerUI::SetInset(RECT rcInset) {
  m_rcInset = rcInset;
  NeedUpdate();
}

int CContainerUI::GetChildPadding() const { return Scaled(m_iChildPadding); }

void CContainerUI::SetChildPadding(int iPadding) {
  m_iChildPadding = iPadding;
  NeedUpdate();
}

UINT CContainerUI::GetChildAlign() const { return m_iChildAlign; }

void CContainerUI::SetChildAlign(UINT iAlign) {
  m_iChildAlign = iAlign;
  NeedUpdate();
}

UINT CContainerUI::GetChildVAlign() const { return m_iChildVAlign; }

void CContainerUI::SetChildVAlign(UINT iVAlign) {
  m_iChildVAlign = iVAlign;
  NeedUpdate();
}

bool CContainerUI::IsAutoDestroy() const { return m_bAutoDestroy; }

void CContainerUI::SetAutoDestroy(bool bAuto) { m_bAutoDestroy = bAuto; }

bool CContainerUI::IsDelayedDestroy() const { return m_bDelayedDestroy; }

void CContainerUI::SetDelayedDestroy(bool bDelayed) { m_bDelayedDestroy = bDelayed; }

bool CContainerUI::IsMouseChildEnabled() const { return m_bMouseChildEnabled; }

void CContainerUI::SetMouseChildEnabled(bool bEnable) { m_bMouseChildEnabled = bEnable; }

void CContainerUI::SetVisible(bool visible) {
  if (m_bVisible == visible) return;
  CControlUI::SetVisible(visible);
  // The children get what IsVisible() says after the base call, not the argument, so any other
  // condition that keeps this container hidden reaches them too.
  for (int i = 0; i < m_items.GetSize(); ++i) OwnItemAt(i)->SetInternVisible(IsVisible());
}

void CContainerUI::SetInternVisible(bool visible) {
  CControlUI::SetInternVisible(visible);
  for (int i = 0; i < m_items.GetSize(); ++i) OwnItemAt(i)->SetInternVisible(IsVisible());
}

void CContainerUI::SetEnabled(bool enable) {
  // When the flag does not change, the children are left alone. When it does, each child receives
  // the new state, and a different state set earlier on a single child is not kept.
  if (m_bEnabled == enable) return;
  m_bEnabled = enable;
  for (int i = 0; i < m_items.GetSize(); ++i) OwnItemAt(i)->SetEnabled(enable);
  Invalidate();
}

void CContainerUI::SetMouseEnabled(bool enable) {
  // The bars follow the container's mouse setting, but the children do not; for them FindControl
  // looks at the separate mouse-child flag.
  if (m_pVerticalScrollBar != nullptr) m_pVerticalScrollBar->SetMouseEnabled(enable);
  if (m_pHorizontalScrollBar != nullptr) m_pHorizontalScrollBar->SetMouseEnabled(enable);
  CControlUI::SetMouseEnabled(enable);
}

int CContainerUI::FindSelectable(int iIndex, bool bForward) const {
  const int count = m_items.GetSize();
  if (count == 0) return -1;
  // An index out of range is pulled to the nearest end: with 5 items, -3 becomes 0 and 9 becomes
  // 4.
  if (iIndex < 0) iIndex = 0;
  if (iIndex > count - 1) iIndex = count - 1;
  auto selectable = [this](int i) {
    CControlUI* control = OwnItemAt(i);
    return control->GetInterface(L"ListItem") != nullptr && control->IsVisible() &&
           control->IsEnabled();
  };
  if (bForward) {
    for (int i = iIndex; i < count; ++i) {
      if (selectable(i)) return i;
    }
    // A forward search does not wrap round to the items before the start, so -1 here means only
    // that nothing from the start onward qualifies.
    return -1;
  }
  for (int i = iIndex; i >= 0; --i) {
    if (selectable(i)) return i;
  }
  // When nothing at or before the start qualifies, the search goes forward from the first item. If
  // only item 2 is selectable, a backward search from 1 gives 2. A backward search thus gives -1
  // only when no item qualifies, and the recursion goes one level deep.
  return FindSelectable(0, true);
}

// Gives the rectangle of the whole scrolled content, which can reach beyond the control on both
// sides. The sums are made in 64 bits and saturated once at the end, so extreme coordinates cannot
// wrap.
RECT CContainerUI::GetClientPos() const {
  const RECT inset = GetInset();
  long long left = static_cast<long long>(m_rcItem.left) + inset.left;
  long long top = static_cast<long long>(m_rcItem.top) + inset.top;
  long long right = static_cast<long long>(m_rcItem.right) - inset.right;
  long long bottom = static_cast<long long>(m_rcItem.bottom) - inset.bottom;
  if (IsVisibleBar(m_pVerticalScrollBar)) {
    // The top moves up by the position, and the bottom moves down by what is still left to scroll.
    // For a control from 0 to 100 with range 50 and position 20, the content runs from -20 to 130:
    // 150 high, the visible 100 plus the range.
    top -= m_pVerticalScrollBar->GetScrollPos();
    bottom += static_cast<long long>(m_pVerticalScrollBar->GetScrollRange()) -
              m_pVerticalScrollBar->GetScrollPos();
    right -= m_pVerticalScrollBar->GetFixedWidth();
  }
  if (IsVisibleBar(m_pHorizontalScrollBar)) {
    left -= m_pHorizontalScrollBar->GetScrollPos();
    right += static_cast<long long>(m_pHorizontalScrollBar->GetScrollRange()) -
             m_pHorizontalScrollBar->GetScrollPos();
    bottom -= m_pHorizontalScrollBar->GetFixedHeight();
  }
  return SaturatedRect(left, top, right, bottom);
}

// The part of the control through which the content is seen. Unlike GetClientPos, it ignores
// scroll positions; painting, hit-testing and page steps are measured against it.
RECT CContainerUI::GetVisibleClientRect() const {
  RECT rc = DeflatedRect(m_rcItem, GetInset());
  if (IsVisibleBar(m_pVerticalScrollBar)) {
    rc.right =
        SaturatedInt(static_cast<long long>(rc.right) - m_pVerticalScrollBar->GetFixedWidth());
  }
  if (IsVisibleBar(m_pHorizontalScrollBar)) {
    rc.bottom =
        SaturatedInt(static_cast<long long>(rc.bottom) - m_pHorizontalScrollBar->GetFixedHeight());
  }
  return rc;
}

void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  if (m_items.IsEmpty()) return;
  // This basic layout gives each visible, non-floating child the same client rectangle, so such
  // children lie over one another.
  const RECT client = CContainerUI::GetClientPos();
  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* control = OwnItemAt(i);
    if (!control->IsVisible()) continue;
    if (control->IsFloat()) {
      SetFloatPos(i);
      continue;
    }
    long long cx = static_cast<long long>(client.right) - client.left;
    long long cy = static_cast<long long>(client.bottom) - client.top;
    // The minimum is applied before the maximum, so the maximum wins if the two conflict. The
    // child stays at the top left corner: in a client area 300 wide, a child with a maximum of 200
    // covers the left 200.
    if (cx < control->GetMinWidth()) cx = control->GetMinWidth();
    if (cx > control->GetMaxWidth()) cx = control->GetMaxWidth();
    if (cy < control->GetMinHeight()) cy = control->GetMinHeight();
    if (cy > control->GetMaxHeight()) cy = control->GetMaxHeight();
    control->SetPos(
        RECT{client.left, client.top, SaturatedInt(static_cast<long long>(client.left) + cx),
             SaturatedInt(static_cast<long long>(client.top) + cy)},
        false);
  }
}

void CContainerUI::Move(SIZE szOffset, bool bNeedInvalidate) {
  CControlUI::Move(szOffset, bNeedInvalidate);
  if (IsVisibleBar(m_pVerticalScrollBar)) m_pVerticalScrollBar->Move(szOffset, false);
  if (IsVisibleBar(m_pHorizontalScrollBar)) m_pHorizontalScrollBar->Move(szOffset, false);
  // Everything is shifted by the same offset without a new layout. Floating children move along
  // here, whereas ScrollChildren leaves them in place. Hidden children keep their old rectangles.
  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* control = OwnItemAt(i);
    if (control->IsVisible()) control->Move(szOffset, false);
  }
}

void CContainerUI::SetFloatPos(int iIndex) {
  CControlUI* control = OwnItemAt(iIndex);
  if (control == nullptr || !control->IsVisible() || !control->IsFloat()) return;

  const SIZE xy = control->GetFixedXY();
  const long long cx = control->GetFixedWidth();
  const long long cy = control->GetFixedHeight();
  const long long width = static_cast<long long>(m_rcItem.right) - m_rcItem.left;
  const long long height = static_cast<long long>(m_rcItem.bottom) - m_rcItem.top;
  const UINT align = control->GetFloatAlign();
  long long left, top, right, bottom;
  if (align != 0) {
    // In a container 200 wide, a child 50 wide gets left 75 when centred and 150 when aligned
    // right. Centre is tested first and wins if both flags are set. The child's own offset counts
    // only on an axis that has neither flag.
    left = (align & kAlignCenter) ? (width - cx) / 2 : (align & kAlignRight) ? width - cx : xy.cx;
    top = (align & kAlignVCenter)  ? (height - cy) / 2
          : (align & kAlignBottom) ? height - cy
                                   : xy.cy;
    left += m_rcItem.left;
    top += m_rcItem.top;
    right = left + cx;
    bottom = top + cy;
  } else {
    // Each edge has its own fraction of the container, and the fixed size is added to the right
    // and bottom edges only. With width 200, both horizontal fractions 0.5, a fixed width of 50
    // and an offset of -25, the child runs from 75 to 125, which centres it.
    const TPercentInfo percent = control->GetFloatPercent();
    left = m_rcItem.left + FractionOf(width, percent.left) + xy.cx;
    top = m_rcItem.top + FractionOf(height, percent.top) + xy.cy;
    right = m_rcItem.left + FractionOf(width, percent.right) + cx + xy.cx;
    bottom = m_rcItem.top + FractionOf(height, percent.bottom) + cy + xy.cy;
  }
  control->SetPos(
      RECT{SaturatedInt(left), SaturatedInt(top), SaturatedInt(right), SaturatedInt(bottom)},
      false);
}

void CContainerUI::RelayoutForScrollBars() {
  // A layout run by SetPos may call ProcessScrollBar, which may ask for another layout. As one bar
  // takes space from the other direction, showing and hiding could go on without end; at the depth
  // limit the request is dropped and the last layout stands.
  if (m_nScrollRelayoutDepth >= kMaxScrollRelayouts) return;
  ++m_nScrollRelayoutDepth;
  SetPos(m_rcItem, true);
  --m_nScrollRelayoutDepth;
}

void CContainerUI::ProcessScrollBar(RECT rc, int cxRequired, int cyRequired) {
  // A relayout measures again and places both bars itself, so the rectangle and sizes given
  // here are stale after one: the vertical bar is then left to that layout.
  if (CScrollBarUI* bar = m_pHorizontalScrollBar) {
    // Overflow is the content size less the room for it: 150 required in 100 gives a range of 50.
    // Zero or less means that everything fits and no bar is needed.
    const int overflow = SaturatedInt(static_cast<long long>(cxRequired) - rc.right + rc.left);
    if (!bar->IsVisible()) {
      if (overflow > 0) {
        // The bar is made visible before the relayout, because the client rectangle leaves room
        // only for visible bars.
        bar->SetVisible(true);
        bar->SetScrollRange(overflow);
        bar->SetScrollPos(0);
        RelayoutForScrollBars();
        return;
      }
    } else if (overflow <= 0) {
      bar->SetVisible(false);
      bar->SetScrollPos(0);
      bar->SetScrollRange(0);
      RelayoutForScrollBars();
      return;
    } else {
      // The bar lies directly below the rectangle, so the caller must already have taken the bar's
      // height off it.
      bar->SetPos(SaturatedRect(rc.left, rc.bottom, rc.right,
                                static_cast<long long>(rc.bottom) + bar->GetFixedHeight()),
                  true);
      if (bar->GetScrollRange() != overflow) {
        const int old_pos = bar->GetScrollPos();
        bar->SetScrollRange(overflow);
        // A smaller range can pull the position back, say from 50 to 30, and the children then
        // stand at the old offset and need a new layout. If the position holds, the children are
        // already in the right place.
        if (old_pos > bar->GetScrollPos()) {
          RelayoutForScrollBars();
          return;
        }
      }
    }
  }

  if (CScrollBarUI* bar = m_pVerticalScrollBar) {
    const int overflow = SaturatedInt(static_cast<long long>(cyRequired) - rc.bottom + rc.top);
    if (!bar->IsVisible()) {
      if (overflow <= 0) return;
      bar->SetVisible(true);
      bar->SetScrollRange(overflow);
      bar->SetScrollPos(0);
      RelayoutForScrollBars();
    } else if (overflow <= 0) {
      bar->SetVisible(false);
      bar->SetScrollPos(0);
      bar->SetScrollRange(0);
      RelayoutForScrollBars();
    } else {
      // The vertical bar lies directly to the right of the rectangle, which must therefore already
      // exclude its width. The steps below mirror those for the horizontal bar.
      bar->SetPos(SaturatedRect(rc.right, rc.top,
                                static_cast<long long>(rc.right) + bar->GetFixedWidth(), rc.bottom),
                  true);
      if (bar->GetScrollRange() != overflow) {
        const int old_pos = bar->GetScrollPos();
        bar->SetScrollRange(overflow);
        if (old_pos > bar->GetScrollPos()) RelayoutForScrollBars();
      }
    }
  }
}

// An axis with no visible bar reads as zero, both here and in the range, so callers need no bar
// checks of their own.
SIZE CContainerUI::GetScrollPos() const {
  SIZE pos = {0, 0};
  if (IsVisibleBar(m_pVerticalScrollBar)) pos.cy = m_pVerticalScrollBar->GetScrollPos();
  if (IsVisibleBar(m_pHorizontalScrollBar)) pos.cx = m_pHorizontalScrollBar->GetScrollPos();
  return pos;
}

SIZE CContainerUI::GetScrollRange() const {
  SIZE range = {0, 0};
  if (IsVisibleBar(m_pVerticalScrollBar)) range.cy = m_pVerticalScrollBar->GetScrollRange();
  if (IsVisibleBar(m_pHorizontalScrollBar)) range.cx = m_pHorizontalScrollBar->GetScrollRange();
  return range;
}

void CContainerUI::SetScrollPos(SIZE szPos, bool bMsg) {
  SIZE moved;
  // A request that moves nothing, such as scrolling on at the very end, sends no notification.
  if (ScrollChildren(szPos, &moved)) NotifyScrolled(bMsg);
}

bool CContainerUI::ScrollChildren(SIZE pos, SIZE* moved) {
  int dx = 0;
  int dy = 0;
  if (IsVisibleBar(m_pVerticalScrollBar)) {
    const int old_pos = m_pVerticalScrollBar->GetScrollPos();
    m_pVerticalScrollBar->SetScrollPos(pos.cy);
    // The shift is read back from the bar rather than taken from the request, since the bar may
    // not accept the full value. If 130 is asked for from 90 and the bar stops at 100, the
    // children move by 10 and stay in step with the bar.
    dy = m_pVerticalScrollBar->GetScrollPos() - old_pos;
  }
  if (IsVisibleBar(m_pHorizontalScrollBar)) {
    const int old_pos = m_pHorizontalScrollBar->GetScrollPos();
    m_pHorizontalScrollBar->SetScrollPos(pos.cx);
    dx = m_pHorizontalScrollBar->GetScrollPos() - old_pos;
  }
  *moved = SIZE{dx, dy};
  if (dx == 0 && dy == 0) return false;

  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* control = OwnItemAt(i);
    // Floating children are placed against the container, not its content, so scrolling leaves
    // them where they are. Content moves against the scroll direction, hence the negative offsets
    // below.
    if (!control->IsVisible() || control->IsFloat()) continue;
    control->SetPos(OffsetRect64(control->GetPos(), -dx, -dy), true);
  }
  Invalidate();
  return true;
}

void CContainerUI::NotifyScrolled(bool send) {
  // The message depends on a vertical bar existing, even a hidden one; a container with only a
  // horizontal bar scrolls without it.
  if (m_pVerticalScrollBar != nullptr && m_pManager != nullptr && send) {
    const int line = m_pVerticalScrollBar->GetLineSize();
    // The value sent is a line number that counts from 1: with a line size of 8, position 0 gives
    // 1 and position 20 gives 28 / 8 = 3.
    m_pManager->SendNotify(this, L"scroll", (m_pVerticalScrollBar->GetScrollPos() + line) / line,
                           0);
  }
}

void CContainerUI::SetScrollStepSize(int nSize) {
  // Zero and negative sizes are ignored, so once a step has been set it can be changed but not
  // cleared.
  if (nSize > 0) m_nScrollStepSize = nSize;
}

int CContainerUI::GetScrollStepSize() const { return Scaled(m_nScrollStepSize); }

int CContainerUI::GetLineStep() const {
  // A set step comes first, then the default font's height plus 8, so a height of 16 gives 24.
  // With no manager there is no font to ask, and 8 is used.
  if (m_nScrollStepSize > 0) return GetScrollStepSize();
  if (m_pManager != nullptr) return m_pManager->GetDefaultFontInfo()->tm.tmHeight + 8;
  return 8;
}

void CContainerUI::LineUp() {
  SIZE pos = GetScrollPos();
  if (pos.cy == 0) return;
  // The target may fall below zero. It goes to the bar as it is, and ScrollChildren then moves the
  // children by what the bar accepted. The horizontal position is passed on unchanged.
  pos.cy = SaturatedInt(static_cast<long long>(pos.cy) - GetLineStep());
  SetScrollPos(pos);
}

void CContainerUI::LineDown() {
  SIZE pos = GetScrollPos();
  if (pos.cy >= GetScrollRange().cy) return;
  pos.cy = SaturatedInt(static_cast<long long>(pos.cy) + GetLineStep());
  SetScrollPos(pos);
}

long long CContainerUI::GetPageHeight() const {
  // A page is the visible height without inset and horizontal bar, so it changes when that bar
  // comes or goes.
  const RECT client = GetVisibleClientRect();
  return static_cast<long long>(client.bottom) - client.top;
}

long long CContainerUI::GetPageWidth() const {
  const RECT client = GetVisibleClientRect();
  return static_cast<long long>(client.right) - client.left;
}

void CContainerUI::PageUp() {
  SIZE pos = GetScrollPos();
  pos.cy = SaturatedInt(pos.cy - GetPageHeight());
  SetScrollPos(pos);
}

void CContainerUI::PageDown() {
  SIZE pos = GetScrollPos();
  pos.cy = SaturatedInt(pos.cy + GetPageHeight());
  SetScrollPos(pos);
}

void CContainerUI::HomeUp() {
  SIZE pos = GetScrollPos();
  pos.cy = 0;
  SetScrollPos(pos);
}

void CContainerUI::EndDown() {
  // UpdateWindow handles a pending paint at once, so the range is read after any layout done in
  // that paint. Reading it earlier could stop short of the end of newly added content.
  if (m_pManager != nullptr) ::UpdateWindow(m_pManager->GetPaintWindow());
  SIZE pos = GetScrollPos();
  pos.cy = GetScrollRange().cy;
  SetScrollPos(pos);
}

void CContainerUI::LineLeft() {
  // Sideways scrolling does not use the font height: without a set step it moves by 8.
  const int step = m_nScrollStepSize > 0 ? GetScrollStepSize() : 8;
  SIZE pos = GetScrollPos();
  pos.cx = SaturatedInt(static_cast<long long>(pos.cx) - step);
  SetScrollPos(pos);
}

void CContainerUI::LineRight() {
  const int step = m_nScrollStepSize > 0 ? GetScrollStepSize() : 8;
  SIZE pos = GetScrollPos();
  pos.cx = SaturatedInt(static_cast<long long>(pos.cx) + step);
  SetScrollPos(pos);
}

void CContainerUI::PageLeft() {
  SIZE pos = GetScrollPos();
  pos.cx = SaturatedInt(pos.cx - GetPageWidth());
  SetScrollPos(pos);
}

void CContainerUI::PageRight() {
  SIZE pos = GetScrollPos();
  pos.cx = SaturatedInt(pos.cx + GetPageWidth());
  SetScrollPos(pos);
}

void CContainerUI::HomeLeft() {
  SIZE pos = GetScrollPos();
  pos.cx = 0;
  SetScrollPos(pos);
}

void CContainerUI::EndRight() {
  if (m_pManager != nullptr) ::UpdateWindow(m_pManager->GetPaintWindow());
  SIZE pos = GetScrollPos();
  pos.cx = GetScrollRange().cx;
  SetScrollPos(pos);
}

// Both arguments state the wanted end state, so a caller that changes one bar must pass the other
// bar's present state, or that bar is deleted or created too. A bar that already exists and stays
// enabled is kept with its settings.
void CContainerUI::EnableScrollBar(bool bEnableVertical, bool bEnableHorizontal) {
  auto create_bar = [this](bool horizontal) -> CScrollBarUI* {
    auto* bar = new (std::nothrow) CScrollBarUI();
    if (bar == nullptr) return nullptr;
    // The direction, owner and manager are set before the manager's default attributes, so those
    // defaults are applied to a bar that is already set up and may override what came before.
    if (horizontal) bar->SetHorizontal(true);
    bar->SetOwner(this);
    bar->SetManager(m_pManager, nullptr, false);
    if (m_pManager != nullptr) {
      LPCTSTR defaults =
          m_pManager->GetDefaultAttributeList(horizontal ? L"HScrollBar" : L"VScrollBar");
      if (defaults != nullptr) bar->ApplyAttributeList(defaults);
    }
    return bar;
  };
  if (bEnableVertical && m_pVerticalScrollBar == nullptr) {
    m_pVerticalScrollBar = create_bar(false);
  } else if (!bEnableVertical && m_pVerticalScrollBar != nullptr) {
    delete m_pVerticalScrollBar;
    m_pVerticalScrollBar = nullptr;
  }
  if (bEnableHorizontal && m_pHorizontalScrollBar == nullptr) {
    m_pHorizontalScrollBar = create_bar(true);
  } else if (!bEnableHorizontal && m_pHorizontalScrollBar != nullptr) {
    delete m_pHorizontalScrollBar;
    m_pHorizontalScrollBar = nullptr;
  }
  NeedUpdate();
}

CScrollBarUI* CContainerUI::GetVerticalScrollBar() const { return m_pVerticalScrollBar; }

CScrollBarUI* CContainerUI::GetHorizontalScrollBar() const { return m_pHorizontalScrollBar; }

CControlUI* CContainerUI::FindControl(FindControlProc proc, LPVOID data, UINT flags) {
  const bool hit_test = (flags & FindFlagHitTest) != 0;
  if ((flags & FindFlagVisible) != 0 && !IsVisible()) return nullptr;
  if ((flags & FindFlagEnabled) != 0 && !IsEnabled()) return nullptr;
  // The data is read as a point only for a hit test; in other searches it belongs to the callback
  // and may be anything.
  if (hit_test && !::PtInRect(&m_rcItem, *static_cast<const POINT*>(data))) return nullptr;
  // In a pruning search the callback is first asked about this container, and any non-null answer
  // drops the container with its whole subtree.
  if ((flags & FindFlagPrune) != 0 && proc(this, data) != nullptr) return nullptr;

  // A container that ignores the mouse cannot be hit itself, nor can its bars, but its children
  // are still searched.
  const bool self_blocked = hit_test && !IsMouseEnabled();
  if ((flags & FindFlagSelfFirst) != 0 && !self_blocked) {
    if (CControlUI* result = proc(this, data)) return result;
  }
  if (!self_blocked) {
    // The bars are asked before the children because they are painted over them.
    for (CScrollBarUI* bar : {m_pVerticalScrollBar, m_pHorizontalScrollBar}) {
      if (bar == nullptr) continue;
      if (CControlUI* result = bar->FindControl(proc, data, flags)) return result;
    }
  }

  if (!hit_test || m_bMouseChildEnabled) {
    const RECT client = GetVisibleClientRect();
    const int count = m_items.GetSize();
    const bool top_first = (flags & FindFlagTopFirst) != 0;
    for (int n = 0; n < count; ++n) {
      // Later children are painted over earlier ones, so a search from the top runs backwards:
      // with three children the order is 2, 1, 0.
      CControlUI* child = OwnItemAt(top_first ? count - 1 - n : n);
      CControlUI* result = child->FindControl(proc, data, flags);
      if (result == nullptr) continue;
      // A child may reach beyond the visible client area, for instance when scrolled partly out of
      // view. A hit on that hidden part is dropped and the search goes on with the next child.
      // Floating controls are exempt, as they may lie outside that area.
      if (!hit_test || result->IsFloat() || ::PtInRect(&client, *static_cast<const POINT*>(data))) {
        return result;
      }
    }
  }

  // With the self-first flag the callback has already been asked about this container, so it is
  // not asked again.
  if ((flags & FindFlagSelfFirst) != 0 || self_blocked) return nullptr;
  return proc(this, data);
}

bool CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
  RECT rcTemp;
  // Having nothing to paint is reported as true. False is kept for reaching the stop control, and
  // it makes each caller up the tree end its painting as well.
  if (!::IntersectRect(&rcTemp, &rcPaint, &m_rcItem)) return true;
  CClipRegion clip;
  CClipRegion::GenerateClip(hDC, rcTemp, clip);
  // The container's own drawing comes first, then the children, then the bars, so each layer
  // covers the one before.
  CControlUI::DoPaint(hDC, rcPaint, pStopControl);
  if (!PaintChildren(hDC, rcPaint, pStopControl)) return false;
  return PaintScrollBars(hDC, rcPaint, pStopControl);
}

bool CContainerUI::PaintChildren(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl,
                                 bool (*skip)(CControlUI*)) {
  RECT rcTemp;
  if (!m_items.IsEmpty()) {
    const RECT client = GetVisibleClientRect();
    // When the area to paint misses the client area, for instance lying wholly within the inset,
    // only floating children can show there, and the others are passed over.
    if (!::IntersectRect(&rcTemp, &rcPaint, &client)) {
      for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* control = OwnItemAt(i);
        // The stop control is tested before visibility, so painting ends at it even when it is
        // hidden.
        if (control == pStopControl) return false;
        if (!control->IsVisible() || !control->IsFloat()) continue;
        if (skip != nullptr && skip(control)) continue;
        const RECT paint_pos = control->GetPaintPos();
        if (!::IntersectRect(&rcTemp, &rcPaint, &paint_pos)) continue;
        if (!::IntersectRect(&rcTemp, &m_rcItem, &paint_pos)) continue;
        if (!control->Paint(hDC, rcPaint, pStopControl)) return false;
      }
    } else {
      CClipRegion child_clip;
      CClipRegion::GenerateClip(hDC, rcTemp, child_clip);
      for (int i = 0; i < m_items.GetSize(); ++i) {
        CControlUI* control = OwnItemAt(i);
        if (control == pStopControl) return false;
        if (!control->IsVisible()) continue;
        if (skip != nullptr && skip(control)) continue;
        const RECT paint_pos = control->GetPaintPos();
        if (!::IntersectRect(&rcTemp, &rcPaint, &paint_pos)) continue;
        if (control->IsFloat()) {
          if (!::IntersectRect(&rcTemp, &m_rcItem, &paint_pos)) continue;
          // The child clip covers only the client area, but a floating child may extend over the
          // inset or a bar. The earlier clip is brought back while it paints, and the child clip
          // again afterwards for the next siblings.
          CClipRegion::UseOldClipBegin(hDC, child_clip);
          if (!control->Paint(hDC, rcPaint, pStopControl)) return false;
          CClipRegion::UseOldClipEnd(hDC, child_clip);
        } else {
          // A child scrolled wholly out of the client area is not painted at all.
          if (!::IntersectRect(&rcTemp, &client, &paint_pos)) continue;
          if (!control->Paint(hDC, rcPaint, pStopControl)) return false;
        }
      }
    }
  }
  return true;
}

bool CContainerUI::PaintScrollBars(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
  RECT rcTemp;
  // Hidden or missing bars are skipped before the stop test, so a bar ends the painting only if it
  // is visible.
  for (CScrollBarUI* bar : {m_pVerticalScrollBar, m_pHorizontalScrollBar}) {
    if (!IsVisibleBar(bar)) continue;
    if (bar == pStopControl) return false;
    const RECT& bar_pos = bar->GetPos();
    if (!::IntersectRect(&rcTemp, &rcPaint, &bar_pos)) continue;
    if (!bar->Paint(hDC, rcPaint, pStopControl)) return false;
  }
  return true;
}

void CContainerUI::DoEvent(ControlEvent& event) {
  // When the event has been passed on, this container must not handle it again.
  if (PassOnMouseEvent<CControlUI>(*this, m_pParent, event)) return;
  if (event.Type == UIEVENT_SETFOCUS) {
    m_bFocused = true;
    return;
  }
  if (event.Type == UIEVENT_KILLFOCUS) {
    m_bFocused = false;
    return;
  }
  // Keys and the wheel drive one bar only. The vertical bar has priority, and the horizontal one
  // is used only if the vertical is missing, hidden or disabled; the wheel then scrolls sideways.
  const bool vertical = IsVisibleBar(m_pVerticalScrollBar) && m_pVerticalScrollBar->IsEnabled();
  const bool horizontal =
      !vertical && IsVisibleBar(m_pHorizontalScrollBar) && m_pHorizontalScrollBar->IsEnabled();
  if (vertical || horizontal) {
    if (event.Type == UIEVENT_KEYDOWN) {
      switch (event.chKey) {
        case VK_PRIOR:
          vertical ? PageUp() : PageLeft();
          return;
        case VK_NEXT:
          vertical ? PageDown() : PageRight();
          return;
        case VK_END:
          vertical ? EndDown() : EndRight();
          return;
        case VK_HOME:
          vertical ? HomeUp() : HomeLeft();
          return;
        case VK_UP:
          vertical ? LineUp() : LineLeft();
          return;
        case VK_DOWN:
          vertical ? LineDown() : LineRight();
          return;
        default:
          break;
      }
    } else if (event.Type == UIEVENT_SCROLLWHEEL) {
      switch (LOWORD(event.wParam)) {
        case SB_LINEUP:
          vertical ? LineUp() : LineLeft();
          return;
        case SB_LINEDOWN:
          vertical ? LineDown() : LineRight();
          return;
        default:
          break;
      }
    }
  }
  // Keys and wheel codes not handled above, and everything else when no bar is usable, go to the
  // base class.
  CControlUI::DoEvent(event);
}

void CContainerUI::ApplyScrollBarStyle(CScrollBarUI* pBar, const CUIString& style) {
  if (pBar == nullptr) return;
  // The text may be the name of a style known to the manager or an attribute list itself. The name
  // is tried first; if it is unknown or there is no manager, the text is applied as the list.
  LPCTSTR named = m_pManager != nullptr ? m_pManager->GetStyle(style.GetData()) : nullptr;
  pBar->ApplyAttributeList(named != nullptr ? named : style.GetData());
}

void CContainerUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  // A null value is treated as empty text, so the parsers and comparisons below never receive
  // null.
  if (pstrValue == nullptr) pstrValue = L"";
  if (CompareNoCaseAscii(pstrName, L"inset") == 0) {
    SetInset(ParseRectValue(pstrValue));
  } else if (CompareNoCaseAscii(pstrName, L"mousechild") == 0) {
    SetMouseChildEnabled(ParseBoolValue(pstrValue));
  } else if (CompareNoCaseAscii(pstrName, L"vscrollbar") == 0) {
    // The other bar's present state is passed along, so switching this one does not remove it.
    EnableScrollBar(ParseBoolValue(pstrValue), m_pHorizontalScrollBar != nullptr);
  } else if (CompareNoCaseAscii(pstrName, L"vscrollbarstyle") == 0) {
    m_sVerticalScrollBarStyle = pstrValue;
    // Giving a style also creates the bar if there is none yet, so the style has something to
    // apply to. The order of the two attributes matters: a later attribute that turns the bar off
    // deletes it together with the style applied to it.
    EnableScrollBar(true, m_pHorizontalScrollBar != nullptr);
    ApplyScrollBarStyle(m_pVerticalScrollBar, m_sVerticalScrollBarStyle);
  } else if (CompareNoCaseAscii(pstrName, L"hscrollbar") == 0) {
    EnableScrollBar(m_pVerticalScrollBar != nullptr, ParseBoolValue(pstrValue));
  } else if (CompareNoCaseAscii(pstrName, L"hscrollbarstyle") == 0) {
    m_sHorizontalScrollBarStyle = pstrValue;
    EnableScrollBar(m_pVerticalScrollBar != nullptr, true);
    ApplyScrollBarStyle(m_pHorizontalScrollBar, m_sHorizontalScrollBarStyle);
  } else if (CompareNoCaseAscii(pstrName, L"childpadding") == 0) {
    SetChildPadding(ParseIntValue(pstrValue));
  } else if (wcscmp(pstrName, L"childalign") == 0) {
    // This attribute's name and values are matched with exact case, unlike most names here. An
    // unknown value leaves the alignment as it was.
    if (wcscmp(pstrValue, L"left") == 0) {
      m_iChildAlign = 0;
    } else if (wcscmp(pstrValue, L"center") == 0) {
      m_iChildAlign = kAlignCenter;
    } else if (wcscmp(pstrValue, L"right") == 0) {
      m_iChildAlign = kAlignRight;
    }
  } else if (wcscmp(pstrName, L"childvalign") == 0) {
    if (wcscmp(pstrValue, L"top") == 0) {
      m_iChildVAlign = 0;
    } else if (wcscmp(pstrValue, L"vcenter") == 0) {
      m_iChildVAlign = kAlignVCenter;
    } else if (wcscmp(pstrValue, L"bottom") == 0) {
      m_iChildVAlign = kAlignBottom;
    }
  } else if (CompareNoCaseAscii(pstrName, L"scrollstepsize") == 0) {
    SetScrollStepSize(ParseIntValue(pstrValue));
  } else {
    CControlUI::SetAttribute(pstrName, pstrValue);
  }
}

}  // namespace uifw
