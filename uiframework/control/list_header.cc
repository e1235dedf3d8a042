// CListHeaderUI: places its captions side by side, by their widths or as shares of its width.
#include "uiframework/control/list_header.h"

#include <climits>
#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/list_header_item.h"
#include "uiframework/control/scroll_bar.h"

namespace uifw {

namespace {

int Clamp(int value, int low, int high) {
  if (value < low) value = low;
  if (value > high) value = high;
  return value;
}

}  // namespace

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

void CListHeaderUI::DoPostPaint(HDC /*hDC*/, const RECT& /*rcPaint*/) {}

SIZE CListHeaderUI::EstimateSize(SIZE szAvailable) {
  SIZE size = {0, GetFixedHeight()};
  if (size.cy == 0 && m_pManager != nullptr) {
    for (int i = 0; i < m_items.GetSize(); ++i) {
      const int height = GetItemAt(i)->EstimateSize(szAvailable).cy;
      if (height > size.cy) size.cy = height;
    }
    const int least = m_pManager->GetDefaultFontInfo()->tm.tmHeight + 6;
    if (size.cy < least) size.cy = least;
  }
  long long width = 0;
  for (int i = 0; i < m_items.GetSize(); ++i) width += GetItemAt(i)->EstimateSize(szAvailable).cx;
  if (width < szAvailable.cx) width = szAvailable.cx;
  size.cx = width > INT_MAX ? INT_MAX : static_cast<int>(width);
  return size;
}

void CListHeaderUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  rc = m_rcItem;
  const RECT inset = GetInset();
  rc.left += inset.left;
  rc.top += inset.top;
  rc.right -= inset.right;
  rc.bottom -= inset.bottom;
  if (m_items.IsEmpty()) return;

  const SIZE available = {rc.right - rc.left, rc.bottom - rc.top};
  const int child_padding = GetChildPadding();
  int adjustables = 0;
  long long fixed = 0;
  int measured = 0;
  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* child = GetItemAt(i);
    if (!child->IsVisible() || child->IsFloat()) continue;
    const int width = child->EstimateSize(available).cx;
    if (width == 0) {
      ++adjustables;
    } else {
      fixed += Clamp(width, child->GetMinWidth(), child->GetMaxWidth());
    }
    const RECT padding = child->GetPadding();
    fixed += padding.left + padding.right;
    ++measured;
  }
  if (measured > 1) fixed += static_cast<long long>(child_padding) * (measured - 1);
  long long expand = 0;
  if (adjustables > 0) {
    expand = (available.cx - fixed) / adjustables;
    if (expand < 0) expand = 0;
  }

  // Scaled captions share the width that the list's vertical bar leaves, shown or not.
  int scale_base = available.cx;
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
      SetFloatPos(i);
      continue;
    }
    const RECT padding = child->GetPadding();
    remaining -= padding.left;
    long long width = 0;
    if (m_bIsScaleHeader) {
      int scale = 0;
      if (auto* item = static_cast<CListHeaderItemUI*>(child->GetInterface(L"ListHeaderItem"))) {
        scale = item->GetScale();
      }
      width = static_cast<long long>(static_cast<float>(scale) * scale_base / 100.0f);
    } else {
      const int estimate_width = remaining > INT_MAX ? INT_MAX : static_cast<int>(remaining);
      width = child->EstimateSize(SIZE{estimate_width, available.cy}).cx;
    }
    if (width != 0) {
      width = Clamp(static_cast<int>(width), child->GetMinWidth(), child->GetMaxWidth());
      outstanding -= width;
    } else {
      ++adjustables_seen;
      width = expand;
      if (adjustables_seen == adjustables) {
        width = remaining - padding.right - outstanding;
        if (width < 0) width = 0;
      }
      width = Clamp(static_cast<int>(width), child->GetMinWidth(), child->GetMaxWidth());
    }
    int height = child->GetFixedHeight();
    if (height == 0) height = available.cy - padding.top - padding.bottom;
    if (height < 0) height = 0;
    height = Clamp(height, child->GetMinHeight(), child->GetMaxHeight());
    const long long left = x + padding.left;
    child->SetPos(
        RECT{static_cast<int>(left), rc.top + padding.top,
             static_cast<int>(left + width + padding.right), rc.top + padding.top + height},
        false);
    x += padding.left + width + padding.right + m_iChildPadding;
    remaining -= width + padding.right + m_iChildPadding;
  }
}

}  // namespace uifw
