// CTabLayoutUI: a container that shows one of its children at a time, like the pages of a tab.
#include "uiframework/layout/tab_layout.h"

#include <algorithm>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/saturate.h"
#include "uiframework/layout/size_limits.h"

namespace uifw {

namespace {

// The size a page gets in an area: its estimate, the whole area where that is 0, then clamped.
SIZE PageSize(CControlUI& page, SIZE area) {
  // An estimate of 0 means "fill", and it is widened to the area before the clamp so that the
  // page's limits still apply: with an area 400 wide, an estimate of 0 and a maximum width of 300,
  // the page gets 300. An area turned negative by insets or padding counts as 0.
  SIZE size = page.EstimateSize(area);
  if (size.cx == 0) size.cx = std::max<LONG>(0, area.cx);
  size.cx = ClampWidth(page, size.cx);
  if (size.cy == 0) size.cy = std::max<LONG>(0, area.cy);
  size.cy = ClampHeight(page, size.cy);
  return size;
}

}  // namespace

CTabLayoutUI::CTabLayoutUI() = default;

CTabLayoutUI::~CTabLayoutUI() = default;

CControlUI* CTabLayoutUI::CreateControl() { return new CTabLayoutUI(); }

LPCTSTR CTabLayoutUI::GetClass() const { return L"TabLayoutUI"; }

LPVOID CTabLayoutUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"TabLayout") == 0) return this;
  return CContainerUI::GetInterface(name);
}

bool CTabLayoutUI::Add(CControlUI* pControl) {
  if (!CContainerUI::Add(pControl)) return false;
  // The first visible page added becomes the selection; a page added later, or one that arrives
  // hidden, ends up hidden and leaves the selection alone.
  if (m_iCurSel == -1 && pControl->IsVisible()) {
    m_iCurSel = GetItemIndex(pControl);
  } else {
    pControl->SetVisible(false);
  }
  return true;
}

bool CTabLayoutUI::AddAt(CControlUI* pControl, int iIndex) {
  if (!CContainerUI::AddAt(pControl, iIndex)) return false;
  if (m_iCurSel == -1 && pControl->IsVisible()) {
    m_iCurSel = GetItemIndex(pControl);
  } else if (m_iCurSel != -1 && iIndex <= m_iCurSel) {
    // The insertion moved the selected page one place up, so the index follows it: with page 2
    // selected, inserting at 1 makes it 3.
    ++m_iCurSel;
  } else {
    pControl->SetVisible(false);
  }
  return true;
}

bool CTabLayoutUI::Remove(CControlUI* pControl) {
  if (pControl == nullptr) return false;
  // Looked up before the base call, because afterwards the control is no longer among the children
  // and may not be touched.
  const int index = GetItemIndex(pControl);
  if (!CContainerUI::Remove(pControl)) return false;
  if (index == m_iCurSel) {
    if (GetCount() > 0) {
      // Losing the selected page falls back to the first remaining one, which was hidden and has
      // to be shown. No "tabselect" notification is sent for this change.
      m_iCurSel = 0;
      GetItemAt(0)->SetVisible(true);
    } else {
      m_iCurSel = -1;
    }
    NeedParentUpdate();
  } else if (index < m_iCurSel) {
    // A page before the selected one went away, so the same page now sits one index lower.
    --m_iCurSel;
  }
  return true;
}

bool CTabLayoutUI::RemoveAt(int iIndex) {
  // Through this layout's Remove, so that the selection follows the removed page.
  CControlUI* control = GetItemAt(iIndex);
  return control != nullptr && Remove(control);
}

void CTabLayoutUI::RemoveAll() {
  // Reset before the children go, so the index does not point at a removed page while the base
  // class clears them.
  m_iCurSel = -1;
  CContainerUI::RemoveAll();
  NeedParentUpdate();
}

bool CTabLayoutUI::SelectItemByControl(CControlUI* pControl) {
  const int index = GetItemIndex(pControl);
  if (index == -1) return false;
  return SelectItem(index);
}

bool CTabLayoutUI::SelectItem(int iIndex) {
  if (iIndex < 0 || iIndex >= GetCount()) return false;
  // Selecting the current page again succeeds without a new layout or notification.
  if (iIndex == m_iCurSel) return true;
  const int old = m_iCurSel;
  // Set before the loop because the SetPos call inside it places just the page at m_iCurSel.
  m_iCurSel = iIndex;
  for (int i = 0; i < GetCount(); ++i) {
    CControlUI* control = GetItemAt(i);
    if (i == iIndex) {
      control->SetVisible(true);
      SetPos(m_rcItem, true);
    } else {
      control->SetVisible(false);
    }
  }
  NeedParentUpdate();
  // Sent last, once visibility and layout match the new index; it carries the new index, then the
  // old one.
  if (m_pManager != nullptr) m_pManager->SendNotify(this, L"tabselect", m_iCurSel, old);
  return true;
}

void CTabLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName != nullptr && CompareNoCaseAscii(pstrName, L"selectedid") == 0) {
    SelectItem(ParseIntValue(pstrValue));
  }
  // Runs for "selectedid" too, so the base class sees that attribute as well.
  CContainerUI::SetAttribute(pstrName, pstrValue);
}

void CTabLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  const RECT area = DeflatedRect(m_rcItem, GetInset());
  for (int i = 0; i < GetCount(); ++i) {
    CControlUI* control = GetItemAt(i);
    if (!control->IsVisible()) continue;
    // Floating children are placed by their own position whether or not they are the selected
    // page.
    if (control->IsFloat()) {
      SetFloatPos(i);
      continue;
    }
    if (i != m_iCurSel) continue;
    const RECT page = DeflatedRect(area, control->GetPadding());
    const SIZE size =
        PageSize(*control, SIZE{SaturatedInt(static_cast<long long>(page.right) - page.left),
                                SaturatedInt(static_cast<long long>(page.bottom) - page.top)});
    // The page is anchored at the top left of its padded area, so one smaller than the area is not
    // centred.
    control->SetPos(OffsetRect64(RECT{0, 0, size.cx, size.cy}, page.left, page.top), true);
  }
}

}  // namespace uifw
