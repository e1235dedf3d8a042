// CListUI: child routing between header and body, selection, keyboard and wheel, and the layout
// that keeps the columns of the header and the items in step.
#include "uiframework/control/list.h"

#include <climits>
#include <cwchar>
#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/list_body.h"
#include "uiframework/control/list_header.h"
#include "uiframework/control/saturate.h"
#include "uiframework/control/scroll_bar.h"
#include "uiframework/layout/leftover_space.h"
#include "uiframework/layout/size_limits.h"
#include "uiframework/render/clip_region.h"

namespace uifw {

namespace {

// Runs a list made of two children of its own, a header with the columns and a body with the rows.
// Calls that add, find, move or remove a child are routed to one of them by the kind of control.
// The selection is held as row indices, cast to pointers in m_aSelItems, next to m_iCurSel,
// m_iFirstSel and m_iExpandedItem, so changes to the row order must remap all of them. Layout
// places the header first and copies its column rectangles to m_ListInfo before the body is laid
// out again. Keys and the wheel end in the selection and scroll methods.
LPVOID IndexEntry(int index) { return reinterpret_cast<LPVOID>(static_cast<INT_PTR>(index)); }

// Reverses IndexEntry, going through INT_PTR to match the pointer's width. Row 0 is stored as a
// null pointer, so a null entry is a valid one.
int EntryIndex(LPVOID entry) { return static_cast<int>(reinterpret_cast<INT_PTR>(entry)); }

bool IsControlHeld(const ControlEvent& event) {
  // Either source is enough: the key state sent with the event, or the keyboard state, where a
  // negative value means the key is down.
  return (event.wKeyState & MK_CONTROL) != 0 || ::GetKeyState(VK_CONTROL) < 0;
}

}  // namespace

CListUI::CListUI() {
  m_pList = new CListBodyUI(this);
  m_pHeader = new CListHeaderUI();
  // The base class's Add is named so that both land among the list's own children without the
  // routing of CListUI::Add. The header goes first and is therefore placed above the body.
  CVerticalLayoutUI::Add(m_pHeader);
  CVerticalLayoutUI::Add(m_pList);
}

CListUI::~CListUI() = default;

CControlUI* CListUI::CreateControl() { return new (std::nothrow) CListUI(); }

LPCTSTR CListUI::GetClass() const { return L"ListUI"; }

LPVOID CListUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"List") == 0) return static_cast<CListUI*>(this);
  if (CompareNoCaseAscii(name, L"IList") == 0 || CompareNoCaseAscii(name, L"IListOwner") == 0) {
    // The cast picks the IListUI part of the object. As the result travels as a plain pointer, the
    // caller must cast it back to IListUI and not to CListUI.
    return static_cast<IListUI*>(this);
  }
  return CVerticalLayoutUI::GetInterface(name);
}

UINT CListUI::GetControlFlags() const { return ControlFlagTabStop; }

void CListUI::Move(SIZE szOffset, bool bNeedInvalidate) {
  CContainerUI::Move(szOffset, bNeedInvalidate);
  // A hidden header keeps its place relative to the list.
  if (!m_pHeader->IsVisible()) m_pHeader->Move(szOffset, false);
}

int CListUI::FindSelectable(int iIndex, bool bForward) const {
  return m_pList->FindSelectable(iIndex, bForward);
}

// Stacks the list's own children in two passes. The first adds up the fixed heights and counts the
// children whose estimated height is 0; the second places them from the top and shares the rest
// among those. Without paddings, a height of 400 and a header of 24 leave 376 for the body.
void CListUI::ArrangeOwnChildren(RECT rc) {
  rc = DeflatedRect(rc, GetInset());
  const long long available_cx = static_cast<long long>(rc.right) - rc.left;
  const long long available_cy = static_cast<long long>(rc.bottom) - rc.top;
  const SIZE available = {SaturatedInt(available_cx), SaturatedInt(available_cy)};
  const long long padding_between = Scaled(m_iChildPadding);
  int adjustables = 0;
  int placed = 0;
  long long fixed = 0;
  for (int i = 0; i < m_items.GetSize(); ++i) {
    // OwnItemAt is needed because GetItemAt of this class returns rows of the body.
    CControlUI* child = OwnItemAt(i);
    if (!child->IsVisible() || child->IsFloat()) continue;
    const SIZE size = child->EstimateSize(available);
    if (size.cy == 0) {
      ++adjustables;
    } else {
      fixed += ClampedSize(size.cy, child->GetMinHeight(), child->GetMaxHeight());
    }
    const RECT padding = child->GetPadding();
    fixed += static_cast<long long>(padding.top) + padding.bottom;
    ++placed;
  }
  // The gap lies between neighbours, so three placed children have two gaps.
  if (placed > 1) fixed += padding_between * (placed - 1);
  const long long expand = LeftoverShare(available_cy, fixed, adjustables);

  long long y = rc.top;
  int adjustables_seen = 0;
  long long outstanding = fixed;
  long long remaining = available_cy;
  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* child = OwnItemAt(i);
    if (!child->IsVisible() || child->IsFloat()) continue;
    const RECT padding = child->GetPadding();
    remaining -= padding.top;
    long long height = child->EstimateSize(available).cy;
    if (height == 0) {
      ++adjustables_seen;
      // The first argument marks the last flexible child, and the third is the space still left
      // once the fixed children to come are counted.
      height = AdjustableSize(adjustables_seen == adjustables, expand,
                              remaining - padding.bottom - outstanding, child->GetMinHeight(),
                              child->GetMaxHeight());
    } else {
      height = ClampedSize(height, child->GetMinHeight(), child->GetMaxHeight());
      outstanding -= height;
    }
    const long long width = ClampedSize(available_cx - padding.left - padding.right,
                                        child->GetMinWidth(), child->GetMaxWidth());
    const long long left = static_cast<long long>(rc.left) + padding.left;
    const long long top = SaturatedInt(y + padding.top);
    child->SetPos(SaturatedRect(left, top, left + width, top + height), false);
    y += padding.top + height + padding.bottom + padding_between;
    remaining -= height + padding.bottom + padding_between;
  }
}

void CListUI::SetHiddenHeaderItemsVisible(bool visible) {
  for (int i = 0; i < m_pHeader->GetCount(); ++i) {
    m_pHeader->GetItemAt(i)->SetInternVisible(visible);
  }
}

// Needs an up-to-date nColumns, which also keeps the index below kListMaxColumns. The slot of a
// hidden or floating column is not written and keeps its earlier rectangle.
void CListUI::CopyColumnRects() {
  for (int i = 0; i < m_ListInfo.nColumns; ++i) {
    CControlUI* column = m_pHeader->GetItemAt(i);
    if (!column->IsVisible() || column->IsFloat()) continue;
    m_ListInfo.rcColumn[i] = column->GetPos();
  }
}

// The order matters: the children are placed, the columns counted, their rectangles copied, and
// the body laid out last so that its rows can use the new columns.
void CListUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  ArrangeOwnChildren(m_rcItem);
  UpdateColumnCount();
  const bool hidden = !m_pHeader->IsVisible();
  if (hidden) {
    // CopyColumnRects skips invisible columns, so the items of a hidden header are shown for the
    // time of the copy. The header gets the list's full width but no height, which still gives the
    // columns their left and right edges.
    SetHiddenHeaderItemsVisible(true);
    m_pHeader->SetPos(RECT{rc.left, 0, rc.right, 0}, false);
  }
  CopyColumnRects();
  if (hidden) SetHiddenHeaderItemsVisible(false);
  // The body keeps its position; the call repeats its layout now that the column rectangles are
  // current.
  m_pList->SetPos(m_pList->GetPos(), bNeedInvalidate);
}

// Child routing.

bool CListUI::IsHeader(CControlUI* pControl) {
  return pControl->GetInterface(L"ListHeader") != nullptr;
}

bool CListUI::IsHeaderItem(CControlUI* pControl) {
  // Looks for the name inside the class name, so a derived class whose name contains it counts as
  // well.
  return std::wcsstr(pControl->GetClass(), L"ListHeaderItemUI") != nullptr;
}

void CListUI::UpdateColumnCount() {
  const int count = m_pHeader->GetCount();
  // Columns past the limit stay in the header but are not counted in the shared column data.
  m_ListInfo.nColumns = count < kListMaxColumns ? count : kListMaxColumns;
}

// Rewrites the stored indices after rows have moved. `map` returns the new index of a row, or a
// negative value if the row is gone. m_iCurSel is not touched, so each caller has to update it
// separately.
template <typename Map>
void CListUI::RemapSelection(Map map) {
  // Going backwards keeps the positions still to be visited valid when an entry is removed.
  for (int i = m_aSelItems.GetSize() - 1; i >= 0; --i) {
    const int index = map(EntryIndex(m_aSelItems[i]));
    if (index < 0) {
      m_aSelItems.Remove(i);
    } else {
      m_aSelItems.SetAt(i, IndexEntry(index));
    }
  }
  if (m_iFirstSel >= 0) m_iFirstSel = map(m_iFirstSel);
  if (m_iExpandedItem >= 0) m_iExpandedItem = map(m_iExpandedItem);
}

CControlUI* CListUI::GetItemAt(int iIndex) const { return m_pList->GetItemAt(iIndex); }

int CListUI::GetCount() const { return m_pList->GetCount(); }

// The meaning of the result depends on the control: a header gives its place among the list's own
// children, a header item its column, and other controls their row in the body.
int CListUI::GetItemIndex(CControlUI* pControl) const {
  if (pControl == nullptr) return -1;
  if (pControl->GetInterface(L"ListHeader") != nullptr) {
    return CVerticalLayoutUI::GetItemIndex(pControl);
  }
  if (IsHeaderItem(pControl)) return m_pHeader->GetItemIndex(pControl);
  return m_pList->GetItemIndex(pControl);
}

bool CListUI::SetItemIndex(CControlUI* pControl, int iNewIndex) {
  if (pControl == nullptr) return false;
  if (IsHeader(pControl)) return CVerticalLayoutUI::SetItemIndex(pControl, iNewIndex);
  if (IsHeaderItem(pControl)) return m_pHeader->SetItemIndex(pControl, iNewIndex);
  const int old_index = m_pList->GetItemIndex(pControl);
  if (old_index < 0) return false;
  if (old_index == iNewIndex) return true;
  // The current row is remembered as a control, so its index can simply be looked up again after
  // the move.
  CControlUI* selected = m_iCurSel >= 0 ? m_pList->GetItemAt(m_iCurSel) : nullptr;
  if (!m_pList->SetItemIndex(pControl, iNewIndex)) return false;
  const int low = old_index < iNewIndex ? old_index : iNewIndex;
  const int high = old_index < iNewIndex ? iNewIndex : old_index;
  // Rows outside the span between the old and the new place keep their index.
  RenumberListItems(*m_pList, low, high);
  if (selected != nullptr) m_iCurSel = m_pList->GetItemIndex(selected);
  // Moving row 1 to 3 turns 1 into 3, 2 into 1 and 3 into 2. Moving row 3 to 1 turns 3 into 1, 1
  // into 2 and 2 into 3.
  RemapSelection([=](int index) {
    if (index == old_index) return iNewIndex;
    if (old_index < iNewIndex && index > old_index && index <= iNewIndex) return index - 1;
    if (iNewIndex < old_index && index >= iNewIndex && index < old_index) return index + 1;
    return index;
  });
  return true;
}

bool CListUI::Add(CControlUI* pControl) {
  if (pControl == nullptr) return false;
  if (IsHeader(pControl)) {
    // A new header replaces the current one only while that has no columns. The base class's
    // Remove is called because CListUI::Remove refuses the current header.
    if (pControl != m_pHeader && m_pHeader->GetCount() == 0) {
      CVerticalLayoutUI::Remove(m_pHeader);
      m_pHeader = static_cast<CListHeaderUI*>(pControl->GetInterface(L"ListHeader"));
    }
    UpdateColumnCount();
    return CVerticalLayoutUI::AddAt(pControl, 0);
  }
  if (IsHeaderItem(pControl)) {
    const bool added = m_pHeader->Add(pControl);
    UpdateColumnCount();
    return added;
  }
  if (IListItemUI* item = ListItemOf(pControl)) {
    // The item learns its owner and index before it joins the body. The present count is the index
    // it will get at the end.
    item->SetOwner(this);
    item->SetIndex(m_pList->GetCount());
    return m_pList->Add(pControl);
  }
  // A control that is neither header, header item nor list item becomes a child of the list
  // itself, whereas AddAt puts such a control into the body.
  return CVerticalLayoutUI::Add(pControl);
}

bool CListUI::AddAt(CControlUI* pControl, int iIndex) {
  if (pControl == nullptr) return false;
  // The index is ignored for a header, which Add places at the front.
  if (IsHeader(pControl)) return Add(pControl);
  if (IsHeaderItem(pControl)) {
    const bool added = m_pHeader->AddAt(pControl, iIndex);
    UpdateColumnCount();
    return added;
  }
  if (!m_pList->AddAt(pControl, iIndex)) return false;
  if (IListItemUI* item = ListItemOf(pControl)) {
    item->SetOwner(this);
    item->SetIndex(iIndex);
  }
  RenumberListItems(*m_pList, iIndex + 1, m_pList->GetCount() - 1);
  // Indices from the insertion point on move up by one: inserting at 2 turns a selection of 1, 2
  // and 5 into 1, 3 and 6.
  if (m_iCurSel >= iIndex) ++m_iCurSel;
  RemapSelection([=](int index) { return index >= iIndex ? index + 1 : index; });
  return true;
}

bool CListUI::Remove(CControlUI* pControl) {
  if (pControl == nullptr) return false;
  if (IsHeader(pControl)) {
    // The list always keeps a header: the current one is not removed.
    if (pControl == m_pHeader) return false;
    return CVerticalLayoutUI::Remove(pControl);
  }
  if (IsHeaderItem(pControl)) return m_pHeader->Remove(pControl);
  const int index = m_pList->GetItemIndex(pControl);
  if (index < 0) return false;
  // The qualified call stays in this class even if a derived class overrides RemoveAt.
  return CListUI::RemoveAt(index);
}

// Nothing is changed if the body refuses the index. Otherwise the later rows are renumbered and
// the stored indices follow: removing row 2 turns a selection of 1, 2 and 5 into 1 and 4.
// RemapSelection leaves m_iCurSel out, so it is handed to KeepSelectionAfterRemoval at the end.
bool CListUI::RemoveAt(int iIndex) {
  if (!m_pList->RemoveAt(iIndex)) return false;
  RenumberListItems(*m_pList, iIndex, m_pList->GetCount() - 1);
  RemapSelection([=](int index) {
    if (index == iIndex) return -1;
    return index > iIndex ? index - 1 : index;
  });
  KeepSelectionAfterRemoval(*this, *m_pList, m_iCurSel, iIndex);
  return true;
}

// Clears the stored indices before the rows go, so that none outlives its row. The header and its
// columns stay.
void CListUI::RemoveAll() {
  m_iCurSel = -1;
  m_iFirstSel = -1;
  m_iExpandedItem = -1;
  m_aSelItems.Empty();
  m_pList->RemoveAll();
}

// Operations answered by the body.

int CListUI::GetChildPadding() const { return m_pList->GetChildPadding(); }
// This sets the body's padding. The gap between header and body comes from the list's own
// m_iChildPadding, which is not changed here.
void CListUI::SetChildPadding(int iPadding) { m_pList->SetChildPadding(iPadding); }
bool CListUI::IsDelayedDestroy() const { return m_pList->IsDelayedDestroy(); }
void CListUI::SetDelayedDestroy(bool bDelayed) { m_pList->SetDelayedDestroy(bDelayed); }
SIZE CListUI::GetScrollPos() const { return m_pList->GetScrollPos(); }
SIZE CListUI::GetScrollRange() const { return m_pList->GetScrollRange(); }
void CListUI::SetScrollPos(SIZE szPos, bool bMsg) { m_pList->SetScrollPos(szPos, bMsg); }
void CListUI::LineUp() { m_pList->LineUp(); }
void CListUI::LineDown() { m_pList->LineDown(); }
void CListUI::PageUp() { m_pList->PageUp(); }
void CListUI::PageDown() { m_pList->PageDown(); }
void CListUI::HomeUp() { m_pList->HomeUp(); }
void CListUI::EndDown() { m_pList->EndDown(); }
void CListUI::LineLeft() { m_pList->LineLeft(); }
void CListUI::LineRight() { m_pList->LineRight(); }
void CListUI::PageLeft() { m_pList->PageLeft(); }
void CListUI::PageRight() { m_pList->PageRight(); }
void CListUI::HomeLeft() { m_pList->HomeLeft(); }
void CListUI::EndRight() { m_pList->EndRight(); }
CScrollBarUI* CListUI::GetVerticalScrollBar() const { return m_pList->GetVerticalScrollBar(); }
CScrollBarUI* CListUI::GetHorizontalScrollBar() const { return m_pList->GetHorizontalScrollBar(); }

void CListUI::EnableScrollBar(bool bEnableVertical, bool bEnableHorizontal) {
  m_pList->EnableScrollBar(bEnableVertical, bEnableHorizontal);
}

void CListUI::SetScrollStepSize(int nSize) {
  // The body scrolls by the list's step.
  CVerticalLayoutUI::SetScrollStepSize(nSize);
  m_pList->SetScrollStepSize(nSize);
}

bool CListUI::IsColumnEditable(int /*iColumn*/) { return false; }
CControlUI* CListUI::GetColumnEditor() { return nullptr; }
bool CListUI::IsColumnComboable(int /*iColumn*/) { return false; }
CControlUI* CListUI::GetColumnCombo() { return nullptr; }

// IListUI.

int CListUI::GetListType() { return kListTypeList; }
ListInfo* CListUI::GetListInfo() { return &m_ListInfo; }
CListHeaderUI* CListUI::GetHeader() const { return m_pHeader; }
CContainerUI* CListUI::GetList() const { return m_pList; }
IListTextCallbackUI* CListUI::GetTextCallback() const { return m_pCallback; }
void CListUI::SetTextCallback(IListTextCallbackUI* pCallback) { m_pCallback = pCallback; }
int CListUI::GetExpandedItem() const { return m_iExpandedItem; }
bool CListUI::IsMultiSelect() const { return m_bMultiSel; }
int CListUI::GetSelectCount() const { return m_aSelItems.GetSize(); }

// Returns the oldest entry of the selection, which can differ from m_iCurSel: after adding row 4
// and then row 2, this gives 4 while m_iCurSel is 2.
int CListUI::GetCurSel() const { return m_aSelItems.IsEmpty() ? -1 : EntryIndex(m_aSelItems[0]); }

// Walks the selection in the order it is stored, not in row order. With entries 4, 2 and 7, a
// start of -1 gives 4, then 2, then 7, then -1. A row that is not selected also gives -1.
int CListUI::GetNextSelItem(int nItem) const {
  if (m_aSelItems.IsEmpty()) return -1;
  if (nItem < 0) return EntryIndex(m_aSelItems[0]);
  const int pos = m_aSelItems.Find(IndexEntry(nItem));
  if (pos < 0 || pos + 1 >= m_aSelItems.GetSize()) return -1;
  return EntryIndex(m_aSelItems[pos + 1]);
}

bool CListUI::IsInSelection(int iIndex) const { return m_aSelItems.Find(IndexEntry(iIndex)) >= 0; }

// Updates the list's records only; the callers have already told the item itself.
void CListUI::RemoveFromSelection(int iIndex) {
  const int pos = m_aSelItems.Find(IndexEntry(iIndex));
  if (pos >= 0) m_aSelItems.Remove(pos);
  if (m_iCurSel == iIndex) m_iCurSel = -1;
}

void CListUI::SendItemSelect(int iIndex, LPARAM lParam) {
  if (m_pManager != nullptr) m_pManager->SendNotify(this, L"itemselect", iIndex, lParam);
}

void CListUI::SetMultiSelect(bool bMultiSel) {
  m_bMultiSel = bMultiSel;
  // Passing false clears the selection even if multiple selection was already off.
  if (!bMultiSel) UnSelectAllItems();
}

bool CListUI::SelectItem(int iIndex, bool bTakeFocus) {
  m_iFirstSel = -1;
  // The other rows are released before the index is checked, so a negative index clears them and
  // returns false.
  UnSelectItem(iIndex, true);
  if (iIndex < 0) return false;
  // A row that is already selected is left as it is, with no scrolling, focus change or
  // notification.
  if (IsInSelection(iIndex)) return true;
  CControlUI* control = GetItemAt(iIndex);
  IListItemUI* item = ListItemOf(control);
  if (item == nullptr || !item->Select(true)) return false;
  const int old_sel = m_iCurSel;
  m_iCurSel = iIndex;
  // The test is repeated after Select has run, so that the row gets no second entry.
  if (!IsInSelection(iIndex)) m_aSelItems.Add(IndexEntry(iIndex));
  EnsureVisible(iIndex);
  if (bTakeFocus) control->SetFocus();
  if (m_iCurSel != old_sel) SendItemSelect(iIndex, 0);
  return true;
}

bool CListUI::SelectMultiItem(int iIndex, bool bTakeFocus) {
  if (!m_bMultiSel) return SelectItem(iIndex, bTakeFocus);
  if (iIndex < 0) {
    UnSelectAllItems();
    return true;
  }
  // Fixes the row from which a Shift range starts. It stays until SelectItem or RemoveAll resets
  // it or a row change remaps it, so several Shift selections can grow from the same row.
  if (m_iFirstSel == -1) m_iFirstSel = m_iCurSel >= 0 ? m_iCurSel : iIndex;
  CControlUI* control = GetItemAt(iIndex);
  IListItemUI* item = ListItemOf(control);
  if (item == nullptr || !control->IsEnabled()) return false;

  // Shared ending of the successful selections. m_iCurSel has to be set before EnsureVisible,
  // which does nothing while it is negative.
  auto finish = [&](LPARAM lParam) {
    m_iCurSel = iIndex;
    if (!IsInSelection(iIndex)) m_aSelItems.Add(IndexEntry(iIndex));
    EnsureVisible(iIndex);
    if (bTakeFocus) control->SetFocus();
    SendItemSelect(iIndex, lParam);
    return true;
  };
  // Ctrl toggles the row. Taking a row out sends no "itemselect".
  if (::GetKeyState(VK_CONTROL) < 0) {
    if (IsInSelection(iIndex)) {
      item->SelectMulti(false);
      RemoveFromSelection(iIndex);
      return true;
    }
    if (!item->SelectMulti(true)) return false;
    return finish(0);
  }
  // Shift replaces the selection by the range between the anchor and the row, in either direction:
  // anchor 5 and row 2 select 2 to 5. Disabled or refusing rows are left out, and the notification
  // carries the anchor.
  if (::GetKeyState(VK_SHIFT) < 0) {
    const int anchor = m_iFirstSel;
    UnSelectAllItems();
    const int first = anchor < iIndex ? anchor : iIndex;
    const int last = anchor < iIndex ? iIndex : anchor;
    for (int i = first; i <= last; ++i) {
      CControlUI* ranged = GetItemAt(i);
      IListItemUI* ranged_item = ListItemOf(ranged);
      if (ranged_item == nullptr || !ranged->IsEnabled() || !ranged_item->SelectMulti(true)) {
        continue;
      }
      if (!IsInSelection(i)) m_aSelItems.Add(IndexEntry(i));
    }
    return finish(anchor);
  }
  // Without Ctrl or Shift the row is added and the rows already selected stay.
  if (!item->SelectMulti(true)) return false;
  return finish(0);
}

// With bOthers, iIndex names the row to keep and the others are released; disabled or refusing
// rows stay selected, and the result is true regardless. Without it, only iIndex is released, and
// false means that nothing changed.
bool CListUI::UnSelectItem(int iIndex, bool bOthers) {
  if (bOthers) {
    for (int i = m_aSelItems.GetSize() - 1; i >= 0; --i) {
      const int selected = EntryIndex(m_aSelItems[i]);
      if (selected == iIndex) continue;
      CControlUI* control = GetItemAt(selected);
      IListItemUI* item = ListItemOf(control);
      if (item == nullptr || !control->IsEnabled() || !item->SelectMulti(false)) continue;
      if (m_iCurSel == selected) m_iCurSel = -1;
      m_aSelItems.Remove(i);
    }
    return true;
  }
  if (iIndex < 0) return false;
  CControlUI* control = GetItemAt(iIndex);
  IListItemUI* item = ListItemOf(control);
  if (item == nullptr || !control->IsEnabled() || !IsInSelection(iIndex)) return false;
  if (!item->SelectMulti(false)) return false;
  RemoveFromSelection(iIndex);
  return true;
}

void CListUI::SelectAllItems() {
  for (int i = 0; i < GetCount(); ++i) {
    CControlUI* control = GetItemAt(i);
    IListItemUI* item = ListItemOf(control);
    if (item == nullptr || !control->IsVisible() || !control->IsEnabled()) continue;
    if (!item->SelectMulti(true)) continue;
    if (!IsInSelection(i)) m_aSelItems.Add(IndexEntry(i));
    // Ends on the last row that accepted the selection. No notification is sent from here.
    m_iCurSel = i;
  }
}

void CListUI::UnSelectAllItems() {
  for (int i = 0; i < m_aSelItems.GetSize(); ++i) {
    CControlUI* control = GetItemAt(EntryIndex(m_aSelItems[i]));
    IListItemUI* item = ListItemOf(control);
    if (item == nullptr || !control->IsEnabled()) continue;
    item->SelectMulti(false);
  }
  // m_iFirstSel is left alone, which lets a Shift selection clear the rows and keep its anchor.
  m_aSelItems.Empty();
  m_iCurSel = -1;
}

bool CListUI::ExpandItem(int iIndex, bool bExpand) {
  // Unless several rows may be open, the open one is closed first, whatever iIndex and bExpand
  // are.
  if (m_iExpandedItem >= 0 && !m_ListInfo.bMultiExpandable) {
    if (IListItemUI* expanded = ListItemOf(GetItemAt(m_iExpandedItem))) expanded->Expand(false);
    m_iExpandedItem = -1;
  }
  if (bExpand) {
    CControlUI* control = GetItemAt(iIndex);
    IListItemUI* item = ListItemOf(control);
    if (item == nullptr || !control->IsVisible()) return false;
    // The index is stored before the call, so a row that asks for the expanded item while it
    // expands already finds itself. It is reset if the row refuses.
    m_iExpandedItem = iIndex;
    if (!item->Expand(true)) {
      m_iExpandedItem = -1;
      return false;
    }
  }
  NeedUpdate();
  return true;
}

void CListUI::EnsureVisible(int iIndex) {
  if (m_iCurSel < 0) return;
  CControlUI* control = GetItemAt(iIndex);
  if (control == nullptr) return;
  const RECT item = control->GetPos();
  RECT area = m_pList->GetPos();
  const RECT inset = m_pList->GetInset();
  area.left += inset.left;
  area.top += inset.top;
  area.right -= inset.right;
  area.bottom -= inset.bottom;
  CScrollBarUI* hbar = m_pList->GetHorizontalScrollBar();
  // A visible horizontal scroll bar covers the bottom of the body, so its height is taken off the
  // usable area.
  if (hbar != nullptr && hbar->IsVisible()) area.bottom -= hbar->GetFixedHeight();
  if (item.top >= area.top && item.bottom < area.bottom) return;
  // Moves by just the missing part: in an area from 100 to 300, a row from 290 to 320 scrolls by
  // 20 and one starting at 80 by -20. If a row sticks out on both sides, its bottom edge decides.
  int dy = 0;
  if (item.top < area.top) dy = item.top - area.top;
  if (item.bottom > area.bottom) dy = item.bottom - area.bottom;
  Scroll(0, dy);
}

void CListUI::Scroll(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  const SIZE pos = m_pList->GetScrollPos();
  m_pList->SetScrollPos(SIZE{pos.cx + dx, pos.cy + dy});
}

// Events and attributes.

void CListUI::DoEvent(ControlEvent& event) {
  if (PassOnMouseEvent<CVerticalLayoutUI>(*this, m_pParent, event)) return;
  if (event.Type == UIEVENT_SETFOCUS) {
    m_bFocused = true;
    return;
  }
  if (event.Type == UIEVENT_KILLFOCUS) {
    m_bFocused = false;
    return;
  }
  if (event.Type == UIEVENT_KEYDOWN) {
    switch (event.chKey) {
      case VK_UP:
      case VK_DOWN: {
        if (m_aSelItems.IsEmpty()) return;
        int low = INT_MAX;
        int high = -1;
        // The entries are not sorted by row, so both ends of the selection have to be searched
        // for. With rows 3 and 5 selected, Up goes to 2 and Down to 6, held within the first and
        // last row.
        for (int i = 0; i < m_aSelItems.GetSize(); ++i) {
          const int index = EntryIndex(m_aSelItems[i]);
          if (index < low) low = index;
          if (index > high) high = index;
        }
        UnSelectAllItems();
        if (event.chKey == VK_UP) {
          SelectItem(low - 1 < 0 ? 0 : low - 1, true);
        } else {
          SelectItem(high + 1 > GetCount() - 1 ? GetCount() - 1 : high + 1, true);
        }
        return;
      }
      case VK_PRIOR:
        PageUp();
        return;
      case VK_NEXT:
        PageDown();
        return;
      case VK_HOME:
        SelectItem(FindSelectable(0, false), true);
        return;
      case VK_END:
        SelectItem(FindSelectable(GetCount() - 1, true), true);
        return;
      case VK_RETURN:
        if (CControlUI* control = GetItemAt(m_iCurSel)) control->Activate();
        return;
      case 'A':
        // Without multiple selection or Ctrl, the key goes on to the base class.
        if (m_bMultiSel && IsControlHeld(event)) {
          SelectAllItems();
          return;
        }
        break;
      default:
        break;
    }
  } else if (event.Type == UIEVENT_SCROLLWHEEL) {
    const WORD direction = LOWORD(event.wParam);
    if (direction == SB_LINEUP || direction == SB_LINEDOWN) {
      const bool up = direction == SB_LINEUP;
      // With scroll-select and single selection, the wheel moves the selection instead of the
      // view. From row 4 the search starts at 3 going up and at 5 going down.
      if (m_bScrollSelect && !m_bMultiSel) {
        SelectItem(up ? FindSelectable(m_iCurSel - 1, false) : FindSelectable(m_iCurSel + 1, true),
                   true);
      } else if (up) {
        LineUp();
      } else {
        LineDown();
      }
      return;
    }
  }
  CVerticalLayoutUI::DoEvent(event);
}

void CListUI::SetFixedScrollbar(bool bFixed) {
  m_bFixedScrollbar = bFixed;
  Invalidate();
}

void CListUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  if (pstrValue == nullptr) pstrValue = L"";
  auto is = [pstrName](LPCTSTR name) { return CompareNoCaseAscii(pstrName, name) == 0; };
  if (is(L"header")) {
    // Any value other than "hidden", compared without case, shows the header.
    m_pHeader->SetVisible(CompareNoCaseAscii(pstrValue, L"hidden") != 0);
    return;
  }
  if (is(L"headerbkimage")) {
    m_pHeader->SetBkImage(pstrValue);
    return;
  }
  if (is(L"scrollselect")) {
    SetScrollSelect(ParseBoolValue(pstrValue));
    return;
  }
  if (is(L"fixedscrollbar")) {
    SetFixedScrollbar(ParseBoolValue(pstrValue));
    return;
  }
  // The body holds the scroll bars: their keys are the body's.
  if (is(L"vscrollbar") || is(L"hscrollbar") || is(L"vscrollbarstyle") || is(L"hscrollbarstyle")) {
    m_pList->SetAttribute(pstrName, pstrValue);
    return;
  }
  // Tries the key on the shared list data, and the result says what has to follow. kNone means
  // that the key is not one of these, so the search goes on below.
  switch (SetListInfoAttribute(m_ListInfo, pstrName, pstrValue, true)) {
    case ListInfoKey::kNone:
      break;
    case ListInfoKey::kTextColor:
    case ListInfoKey::kAppearance:
    case ListInfoKey::kLines:
      Invalidate();
      return;
    // These settings need a new layout, while the group above needs only a repaint.
    case ListInfoKey::kTextPadding:
    case ListInfoKey::kShowHtml:
    case ListInfoKey::kRSelected:
      NeedUpdate();
      return;
    case ListInfoKey::kFont:
    case ListInfoKey::kTextStyle:
    case ListInfoKey::kMultiExpand:
    case ListInfoKey::kUnchanged:
      return;
  }
  // This key and its value are compared with case.
  if (std::wcscmp(pstrName, L"multiselect") == 0) {
    // Any value but the exact "true" turns multiple selection off and so clears the selection.
    SetMultiSelect(std::wcscmp(pstrValue, L"true") == 0);
    return;
  }
  CVerticalLayoutUI::SetAttribute(pstrName, pstrValue);
}

}  // namespace uifw
