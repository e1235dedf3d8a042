// CListHeaderUI: places its captions side by side, by their widths or as shares of its width.
#include "uiframework/control/list_header.h"

#include <algorithm>
#include <climits>
#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/list_header_item.h"
#include "uiframework/control/saturate.h"
#include "uiframework/control/scroll_bar.h"
#include "uiframework/layout/leftover_space.h"
#include "uiframework/layout/size_limits.h"

namespace uifw {

// Lays out a list's captions in one row and estimates the header's size. SetPos makes two passes
// over the children: the first adds up the widths already known, the second places the captions
// from left to right. A caption whose width comes out as 0 is flexible and takes a share of what
// is left. With scaling on, the width comes from each caption's percentage instead of its
// estimate.
CListHeaderUI::CListHeaderUI() = default;

CListHeaderUI::~CListHeaderUI() = default;

CControlUI* CListHeaderUI::CreateControl() { return new (std::nothrow) CListHeaderUI(); }

LPCTSTR CListHeaderUI::GetClass() const { return L"ListHeaderUI"; }

LPVOID CListHeaderUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"ListHeader") == 0) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

void CListHeaderUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName != nullptr && CompareNoCaseAscii(pstrName, L"scaleheader") == 0) {
    SetScaleHeader(ParseBoolValue(pstrValue != nullptr ? pstrValue : L""));
    return;
  }
  CHorizontalLayoutUI::SetAttribute(pstrName, pstrValue);
}

// The empty body keeps the base class's post-paint from running for a header.
void CListHeaderUI::DoPostPaint(HDC /*hDC*/, const RECT& /*rcPaint*/) {}

SIZE CListHeaderUI::EstimateSize(SIZE szAvailable) {
  SIZE size = {0, GetFixedHeight()};
  // A fixed height is used as it is. Otherwise the tallest caption decides, but never less than
  // the default font's height plus 6: a font of 16 and a tallest caption of 18 give 22. Without a
  // manager the height stays 0.
  if (size.cy == 0 && m_pManager != nullptr) {
    for (int i = 0; i < m_items.GetSize(); ++i) {
      const int height = GetItemAt(i)->EstimateSize(szAvailable).cy;
      if (height > size.cy) size.cy = height;
    }
    const int least = m_pManager->GetDefaultFontInfo()->tm.tmHeight + 6;
    if (size.cy < least) size.cy = least;
  }
  // Summed in 64 bits and capped at INT_MAX. The result is at least the available width: captions
  // of 100 and 150 in 400 give 400, while 300 and 250 give 550.
  long long width = 0;
  for (int i = 0; i < m_items.GetSize(); ++i) width += GetItemAt(i)->EstimateSize(szAvailable).cx;
  if (width < szAvailable.cx) width = szAvailable.cx;
  size.cx = width > INT_MAX ? INT_MAX : static_cast<int>(width);
  return size;
}

void CListHeaderUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // This goes straight to CControlUI, past the horizontal layout's own placement, which the loops
  // below replace. It comes first because the rectangle is then read back from m_rcItem.
  CControlUI::SetPos(rc, bNeedInvalidate);
  rc = DeflatedRect(m_rcItem, GetInset());
  if (m_items.IsEmpty()) return;

  const long long available_cx = static_cast<long long>(rc.right) - rc.left;
  const long long available_cy = static_cast<long long>(rc.bottom) - rc.top;
  const SIZE available = {SaturatedInt(available_cx), SaturatedInt(available_cy)};
  const long long child_padding = GetChildPadding();
  int adjustables = 0;
  long long fixed = 0;
  int measured = 0;
  // Hidden and floating captions take no room, so this pass must skip the same children as the
  // placing one. Widths of 100, 0 and 150 in 500, without padding, give a fixed width of 250 and
  // one flexible caption for the rest.
  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* child = GetItemAt(i);
    if (!child->IsVisible() || child->IsFloat()) continue;
    const int width = child->EstimateSize(available).cx;
    if (width == 0) {
      ++adjustables;
    } else {
      fixed += ClampWidth(*child, width);
    }
    const RECT padding = child->GetPadding();
    fixed += static_cast<long long>(padding.left) + padding.right;
    ++measured;
  }
  // Gaps lie only between captions, so three captions have two.
  if (measured > 1) fixed += child_padding * (measured - 1);
  const long long expand = LeftoverShare(available_cx, fixed, adjustables);

  // Scaled captions share the width that the list's vertical bar leaves, shown or not.
  long long scale_base = available_cx;
  auto* parent = m_pParent != nullptr
                     ? static_cast<CContainerUI*>(m_pParent->GetInterface(L"Container"))
                     : nullptr;
  if (parent != nullptr && parent->GetVerticalScrollBar() != nullptr) {
    scale_base -= parent->GetVerticalScrollBar()->GetWidth();
  }

  long long remaining = scale_base;
  long long outstanding = fixed;
  long long x = rc.left;
  int adjustables_seen = 0;
  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* child = GetItemAt(i);
    if (!child->IsVisible()) continue;
    if (child->IsFloat()) {
      // A floating child is placed on its own and moves neither x nor the remaining width.
      SetFloatPos(i);
      continue;
    }
    const RECT padding = child->GetPadding();
    remaining -= padding.left;
    long long width = 0;
    if (m_bIsScaleHeader) {
      int scale = 0;
      // A child that is not a CListHeaderItemUI keeps scale 0, and so does not get a percentage
      // but falls into the flexible branch below. A scale of 25 on a base of 400 gives 100.
      if (auto* item = static_cast<CListHeaderItemUI*>(child->GetInterface(L"ListHeaderItem"))) {
        scale = item->GetScale();
      }
      width = static_cast<long long>(static_cast<float>(scale) * static_cast<float>(scale_base) /
                                     100.0f);
    } else {
      width = child->EstimateSize(SIZE{SaturatedInt(remaining), available.cy}).cx;
    }
    if (width != 0) {
      width = ClampedSize(width, child->GetMinWidth(), child->GetMaxWidth());
      outstanding -= width;
    } else {
      ++adjustables_seen;
      // The first argument marks the last flexible caption. Without scaling it relies on both
      // passes counting the same children.
      width = AdjustableSize(adjustables_seen == adjustables, expand,
                             remaining - padding.right - outstanding, child->GetMinWidth(),
                             child->GetMaxWidth());
    }
    long long height = child->GetFixedHeight();
    if (height == 0) {
      // Without a fixed height the caption fills the header less its own padding: 30 high with 2
      // above and 2 below gives 26. The floor of 0 covers padding larger than the header.
      height = std::max(0LL, available_cy - padding.top - padding.bottom);
    }
    height = ClampHeight(*child, SaturatedInt(height));
    const long long left = x + padding.left;
    const long long top = static_cast<long long>(rc.top) + padding.top;
    // Captions are placed without asking for a repaint of their own; bNeedInvalidate went to the
    // base call at the top.
    child->SetPos(SaturatedRect(left, top, left + width + padding.right, top + height), false);
    // Placement steps by the stored padding, measuring by the scaled one.
    x += padding.left + width + padding.right + m_iChildPadding;
    remaining -= width + padding.right + m_iChildPadding;
  }
}

}  // namespace uifw
