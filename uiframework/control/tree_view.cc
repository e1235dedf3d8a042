// CTreeViewUI: adding and removing whole subtrees, folding, checking and the view-wide switches.
#include "uiframework/control/tree_view.h"

#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/check_box.h"
#include "uiframework/control/label.h"
#include "uiframework/control/list_header.h"
#include "uiframework/control/tree_node.h"

namespace uifw {

namespace {

// The indent of one level when the folder button has no width of its own.
constexpr int kDefaultLevelIndent = 16;

}  // namespace

// The handler number takes the place of a function pointer in the base class and is never called
// as one; Invoke picks the method from m_handler.
CTreeViewDelegate::CTreeViewDelegate(CTreeViewUI* view, Handler handler)
    : CDelegateBase(view, reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(handler))),
      m_pView(view),
      m_handler(handler) {}

// Null when the allocation fails.
CDelegateBase* CTreeViewDelegate::Copy() const {
  return new (std::nothrow) CTreeViewDelegate(m_pView, m_handler);
}

bool CTreeViewDelegate::Invoke(LPVOID param) {
  auto* msg = static_cast<NotifyMessage*>(param);
  switch (m_handler) {
    case kDblClickItem:
      return m_pView->OnDblClickItem(msg);
    case kFolderChanged:
      return m_pView->OnFolderChanged(msg);
    case kCheckBoxChanged:
      return m_pView->OnCheckBoxChanged(msg);
  }
  return true;
}

CTreeViewUI::CTreeViewUI() { m_pHeader->SetVisible(false); }

CTreeViewUI::~CTreeViewUI() = default;

CControlUI* CTreeViewUI::CreateControl() { return new (std::nothrow) CTreeViewUI(); }

LPCTSTR CTreeViewUI::GetClass() const { return L"TreeViewUI"; }

LPVOID CTreeViewUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"TreeView") == 0) return static_cast<CTreeViewUI*>(this);
  return CListUI::GetInterface(name);
}

int CTreeViewUI::GetListType() { return kListTypeTree; }

// Does nothing: node events arrive through the delegates that PrepareNode attaches.
void CTreeViewUI::Notify(NotifyMessage& /*msg*/) {}

CTreeNodeUI* CTreeViewUI::TreeNodeOf(CControlUI* pControl) {
  return pControl != nullptr ? static_cast<CTreeNodeUI*>(pControl->GetInterface(L"TreeNode"))
                             : nullptr;
}

// Climbs from the button to the horizontal layout and from there to the node, matching the row
// built in the node's constructor. A break anywhere on the way gives null, which the handlers
// check.
CTreeNodeUI* CTreeViewUI::NodeOfPart(CControlUI* pPart) {
  CControlUI* row = pPart != nullptr ? pPart->GetParent() : nullptr;
  return row != nullptr ? TreeNodeOf(row->GetParent()) : nullptr;
}

// Runs once for each insertion of a node, before the node enters the list. It passes on the
// view-wide switches, so nodes added later look like those already shown.
void CTreeViewUI::PrepareNode(CTreeNodeUI* pNode) {
  pNode->OnNotify += CTreeViewDelegate(this, CTreeViewDelegate::kDblClickItem);
  pNode->GetFolderButton()->OnNotify += CTreeViewDelegate(this, CTreeViewDelegate::kFolderChanged);
  pNode->GetCheckBox()->OnNotify += CTreeViewDelegate(this, CTreeViewDelegate::kCheckBoxChanged);
  // Must precede IndentNode, which gives no indent to a hidden folder button.
  pNode->SetVisibleFolderButton(m_bVisibleFolderBtn);
  pNode->SetVisibleCheckBox(m_bVisibleCheckBtn);
  // A width of 0 means the view sets no minimum, and the node keeps its own.
  if (m_uItemMinWidth > 0) pNode->SetMinWidth(static_cast<int>(m_uItemMinWidth));
}

// The indent is the level times the folder button's width, set as left padding. At level 2 a
// button 18 wide gives 36; a button without a width falls back to 16 and gives 32; a hidden one
// gives 0. The parent links must be in place before the call.
void CTreeViewUI::IndentNode(CTreeNodeUI* pNode) {
  CCheckBoxUI* folder = pNode->GetFolderButton();
  int width = MarkupFixedWidth(*folder);
  if (width <= 0) width = kDefaultLevelIndent;
  const int left = folder->IsVisible() ? pNode->GetLevel() * width : 0;
  folder->SetPadding(RECT{left, 0, 0, 0});
}

// Appends the node and then its children recursively, so each parent stands directly above its
// descendants. That row order is what AppendChildNode relies on when it looks for the bottom row
// of a subtree.
bool CTreeViewUI::Add(CTreeNodeUI* pControl) {
  CTreeNodeUI* node = TreeNodeOf(pControl);
  if (node == nullptr) return false;
  PrepareNode(node);
  CListUI::Add(node);
  IndentNode(node);
  for (int i = 0; i < node->GetChildCount(); ++i) Add(node->GetChildNode(i));
  node->SetTreeView(this);
  return true;
}

// Returns the index just after the inserted subtree, or -1 for something that is not a node. A
// node with two leaf children put at 5 takes row 5, the children take 6 and 7, and the result is
// 8. The recursion uses each result as the place of the next sibling.
long CTreeViewUI::AddAt(CTreeNodeUI* pControl, int iIndex) {
  CTreeNodeUI* node = TreeNodeOf(pControl);
  if (node == nullptr) return -1;
  PrepareNode(node);
  CListUI::AddAt(node, iIndex);
  IndentNode(node);
  long next = iIndex + 1;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const long after = AddAt(node->GetChildNode(i), static_cast<int>(next));
    // A child that was refused answers -1 and leaves the position for the next one unchanged.
    if (after > 0) next = after;
  }
  node->SetTreeView(this);
  return next;
}

// Puts the subtree before pIndexNode, which then moves down by the size of that subtree. Fails
// when pIndexNode is not in this view.
bool CTreeViewUI::AddAt(CTreeNodeUI* pControl, CTreeNodeUI* pIndexNode) {
  if (pControl == nullptr || pIndexNode == nullptr) return false;
  const int index = GetItemIndex(pIndexNode);
  if (index < 0) return false;
  if (AddAt(pControl, index) < 0) return false;
  IndentNode(pControl);
  return true;
}

bool CTreeViewUI::Remove(CTreeNodeUI* pControl) {
  if (pControl == nullptr) return false;
  // Goes backwards because each removal shortens the child list; the indexes still to come stay
  // valid.
  for (int i = pControl->GetChildCount() - 1; i >= 0; --i) {
    pControl->Remove(pControl->GetChildNode(i));
  }
  if (CTreeNodeUI* parent = pControl->GetParentNode()) {
    // The parent has to drop its pointer before the row goes, or its child list would keep a node
    // that is no longer in the view. When the call comes from the parent's own Remove, this link
    // is already cut.
    parent->ForgetChildNode(pControl);
    pControl->SetParentNode(nullptr);
  }
  CListUI::Remove(pControl);
  return true;
}

bool CTreeViewUI::Remove(CControlUI* pControl) {
  if (CTreeNodeUI* node = TreeNodeOf(pControl)) {
    // Checked up front because Remove(node) takes the children apart before it touches the list; a
    // node from elsewhere would lose its subtree.
    if (GetItemIndex(node) < 0) return false;
    return Remove(node);
  }
  return CListUI::Remove(pControl);
}

// Removing a node also takes its descendants, so later rows can move up by more than one. A node
// at row 2 with three descendants clears rows 2 to 5.
bool CTreeViewUI::RemoveAt(int iIndex) {
  CControlUI* control = GetItemAt(iIndex);
  if (control == nullptr) return false;
  if (CTreeNodeUI* node = TreeNodeOf(control)) return Remove(node);
  return CListUI::RemoveAt(iIndex);
}

void CTreeViewUI::RemoveAll() { CListUI::RemoveAll(); }

bool CTreeViewUI::OnCheckBoxChanged(NotifyMessage* pMsg) {
  if (pMsg->sType != L"selectchanged") return true;
  auto* box = static_cast<COptionUI*>(pMsg->pSender->GetInterface(L"Option"));
  CTreeNodeUI* node = NodeOfPart(pMsg->pSender);
  // The new state spreads downwards only; the boxes of the parents stay as they are.
  if (box != nullptr && node != nullptr) SetItemCheckBox(box->IsSelected(), node);
  return true;
}

bool CTreeViewUI::OnFolderChanged(NotifyMessage* pMsg) {
  if (pMsg->sType != L"selectchanged") return true;
  auto* folder = static_cast<COptionUI*>(pMsg->pSender->GetInterface(L"Option"));
  CTreeNodeUI* node = NodeOfPart(pMsg->pSender);
  // A selected folder button means folded, so the flag is inverted here and wherever the two meet.
  if (folder != nullptr && node != nullptr) SetItemExpand(!folder->IsSelected(), node);
  return true;
}

bool CTreeViewUI::OnDblClickItem(NotifyMessage* pMsg) {
  if (CompareNoCaseAscii(pMsg->sType.GetData(), L"treeitemdbclick") != 0) return false;
  CTreeNodeUI* node = TreeNodeOf(pMsg->pSender);
  if (node == nullptr) return false;
  CCheckBoxUI* folder = node->GetFolderButton();
  // The button is flipped first, and the children then follow its new state: an open node becomes
  // selected, and its children are hidden.
  folder->Selected(!folder->IsSelected(), true);
  SetItemExpand(!folder->IsSelected(), node);
  return true;
}

// With a node, sets the boxes of its descendants but not its own, which the user has already
// changed when the call comes from OnCheckBoxChanged. With null, goes through the rows of the view
// and sets their boxes too.
bool CTreeViewUI::SetItemCheckBox(bool bSelected, CTreeNodeUI* pTreeNode) {
  if (pTreeNode != nullptr) {
    for (int i = 0; i < pTreeNode->GetChildCount(); ++i) {
      CTreeNodeUI* child = pTreeNode->GetChildNode(i);
      child->GetCheckBox()->Selected(bSelected, true);
      if (child->HasChildNodes()) SetItemCheckBox(bSelected, child);
    }
    return true;
  }
  for (int i = 0; i < GetCount(); ++i) {
    CTreeNodeUI* node = TreeNodeOf(GetItemAt(i));
    if (node == nullptr) continue;
    node->GetCheckBox()->Selected(bSelected, true);
    SetItemCheckBox(bSelected, node);
  }
  return true;
}

// With a node, shows or hides its descendants without touching its own folder button, which the
// caller sets.
void CTreeViewUI::SetItemExpand(bool bExpanded, CTreeNodeUI* pTreeNode) {
  if (pTreeNode != nullptr) {
    const int count = pTreeNode->GetChildCount();
    for (int i = 0; i < count; ++i) {
      CTreeNodeUI* child = pTreeNode->GetChildNode(i);
      if (child == nullptr) continue;
      child->SetVisible(bExpanded);
      // A folded child keeps its subtree hidden when its parent opens. If A holds B and a folded B
      // holds C, expanding A shows B and leaves C hidden until B is opened.
      if (child->HasChildNodes() && !child->GetFolderButton()->IsSelected()) {
        SetItemExpand(bExpanded, child);
      }
    }
    return;
  }
  for (int i = 0; i < GetCount(); ++i) {
    CTreeNodeUI* node = TreeNodeOf(GetItemAt(i));
    if (node == nullptr) continue;
    node->GetFolderButton()->Selected(!bExpanded, true);
    if (node->HasChildNodes() && !node->GetFolderButton()->IsSelected()) {
      SetItemExpand(bExpanded, node);
    }
  }
}

void CTreeViewUI::SetVisibleFolderBtn(bool bIsVisible) {
  // Kept for PrepareNode, which applies it to nodes added later; the loop covers the rows already
  // there.
  m_bVisibleFolderBtn = bIsVisible;
  for (int i = 0; i < GetCount(); ++i) {
    if (CTreeNodeUI* node = TreeNodeOf(GetItemAt(i))) node->SetVisibleFolderButton(bIsVisible);
  }
}

bool CTreeViewUI::GetVisibleFolderBtn() { return m_bVisibleFolderBtn; }

void CTreeViewUI::SetVisibleCheckBtn(bool bIsVisible) {
  m_bVisibleCheckBtn = bIsVisible;
  for (int i = 0; i < GetCount(); ++i) {
    if (CTreeNodeUI* node = TreeNodeOf(GetItemAt(i))) node->SetVisibleCheckBox(bIsVisible);
  }
}

bool CTreeViewUI::GetVisibleCheckBtn() { return m_bVisibleCheckBtn; }

// Applies to each row at once, and a 0 lifts the minimum from the present rows.
void CTreeViewUI::SetItemMinWidth(UINT uItemMinWidth) {
  m_uItemMinWidth = uItemMinWidth;
  for (int i = 0; i < GetCount(); ++i) GetItemAt(i)->SetMinWidth(static_cast<int>(uItemMinWidth));
  Invalidate();
}

UINT CTreeViewUI::GetItemMinWidth() { return m_uItemMinWidth; }

// Works on the rows present at the time of the call. The view stores no colour itself, so nodes
// added afterwards keep their own; the three colour setters below work the same way.
void CTreeViewUI::SetItemTextColor(DWORD dwItemTextColor) {
  for (int i = 0; i < GetCount(); ++i) {
    if (CTreeNodeUI* node = TreeNodeOf(GetItemAt(i))) node->SetItemTextColor(dwItemTextColor);
  }
}

void CTreeViewUI::SetItemHotTextColor(DWORD dwItemHotTextColor) {
  for (int i = 0; i < GetCount(); ++i) {
    if (CTreeNodeUI* node = TreeNodeOf(GetItemAt(i))) node->SetItemHotTextColor(dwItemHotTextColor);
  }
}

void CTreeViewUI::SetSelItemTextColor(DWORD dwSelItemTextColor) {
  for (int i = 0; i < GetCount(); ++i) {
    if (CTreeNodeUI* node = TreeNodeOf(GetItemAt(i))) node->SetSelItemTextColor(dwSelItemTextColor);
  }
}

void CTreeViewUI::SetSelItemHotTextColor(DWORD dwSelHotItemTextColor) {
  for (int i = 0; i < GetCount(); ++i) {
    if (CTreeNodeUI* node = TreeNodeOf(GetItemAt(i))) {
      node->SetSelItemHotTextColor(dwSelHotItemTextColor);
    }
  }
}

// The view's own keys come first, then the colour keys shared with the nodes, and the rest goes to
// the list. A null name is ignored, and a null value is read as empty text.
void CTreeViewUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  if (pstrValue == nullptr) pstrValue = L"";
  auto is = [pstrName](LPCTSTR name) { return CompareNoCaseAscii(pstrName, name) == 0; };
  if (is(L"visiblefolderbtn")) {
    SetVisibleFolderBtn(ParseBoolValue(pstrValue));
  } else if (is(L"visiblecheckbtn")) {
    SetVisibleCheckBtn(ParseBoolValue(pstrValue));
  } else if (is(L"itemminwidth")) {
    SetItemMinWidth(static_cast<UINT>(ParseIntValue(pstrValue)));
  } else if (!SetItemTextColorAttribute(*this, pstrName, pstrValue)) {
    CListUI::SetAttribute(pstrName, pstrValue);
  }
}

}  // namespace uifw
