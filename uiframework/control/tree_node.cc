// CTreeNodeUI: the row of parts, child nodes and their placement in the tree view, and the text
// colours that follow hot and selected states.
#include "uiframework/control/tree_node.h"

#include <new>

#include "uiframework/control/check_box.h"
#include "uiframework/control/label.h"
#include "uiframework/control/list_element.h"
#include "uiframework/control/tree_view.h"
#include "uiframework/layout/horizontal_layout.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// Each level of nesting moves the dotted line this much further in.
constexpr int kLevelIndent = 16;

// Null for a null control and for one that is not a tree node, so callers can test and convert in
// one step.
CTreeNodeUI* TreeNodeOf(CControlUI* control) {
  return control != nullptr ? static_cast<CTreeNodeUI*>(control->GetInterface(L"TreeNode"))
                            : nullptr;
}

}  // namespace

// The stored width is in window pixels while SetFixedWidth takes markup units. Feeding the raw
// value back would scale it twice: at 150 percent a width of 24 has to be passed on as 16. Without
// a manager there is no scale to undo.
int MarkupFixedWidth(const CControlUI& control) {
  const int width = control.GetFixedWidth();
  CPaintManagerUI* manager = control.GetManager();
  return manager != nullptr ? manager->GetDpiScaler()->ScaleBack(width) : width;
}

// Builds the row as node, horizontal layout, then the parts from left to right. The tree view
// finds a node from one of its buttons by climbing exactly these two levels, so another layer in
// between would break folding and checking. The folder button and check box are as wide as the row
// is high.
CTreeNodeUI::CTreeNodeUI(CTreeNodeUI* pParentNode) {
  SetFixedHeight(18);
  SetFixedWidth(250);
  m_pHorizontal = new CHorizontalLayoutUI();
  m_pFolderButton = new CCheckBoxUI();
  m_pDottedLine = new CLabelUI();
  m_pCheckBox = new CCheckBoxUI();
  m_pItemButton = new COptionUI();
  m_pFolderButton->SetFixedWidth(m_cxyFixed.cy);
  m_pCheckBox->SetFixedWidth(m_cxyFixed.cy);
  m_pDottedLine->SetFixedWidth(2);
  m_pItemButton->SetAttribute(L"align", L"left");
  m_pDottedLine->SetVisible(false);
  m_pCheckBox->SetVisible(false);
  // The text button takes no mouse input of its own; the node handles hover and selection and sets
  // the button's colour.
  m_pItemButton->SetMouseEnabled(false);
  if (pParentNode != nullptr && CompareNoCaseAscii(pParentNode->GetClass(), L"TreeNodeUI") == 0) {
    m_pDottedLine->SetVisible(pParentNode->GetDottedLine()->IsVisible());
    // The line grows by one step per level: 2 for a root, 18 for its child, 34 for a grandchild.
    m_pDottedLine->SetFixedWidth(MarkupFixedWidth(*pParentNode->GetDottedLine()) + kLevelIndent);
    // Only the upward link is set here. The node joins the parent's child list through Add, AddAt
    // or AppendChildNode.
    m_pParentTreeNode = pParentNode;
  }
  m_pHorizontal->SetChildVAlign(DT_VCENTER);
  m_pHorizontal->Add(m_pDottedLine);
  m_pHorizontal->Add(m_pFolderButton);
  m_pHorizontal->Add(m_pCheckBox);
  m_pHorizontal->Add(m_pItemButton);
  CContainerUI::Add(m_pHorizontal);
}

CTreeNodeUI::~CTreeNodeUI() {
  if (m_pParentTreeNode != nullptr) m_pParentTreeNode->ForgetChildNode(this);
  // The loop works on a copy, and the member is emptied first, so nothing can reach a
  // half-destroyed list. Clearing each child's parent before deleting it keeps the child's
  // destructor from calling back into this node.
  const CUIPtrArray children(m_aTreeNodes);
  m_aTreeNodes.Empty();
  for (int i = 0; i < children.GetSize(); ++i) {
    auto* child = static_cast<CTreeNodeUI*>(children[i]);
    child->SetParentNode(nullptr);
    // A view owns the nodes it shows; the others belong to their parent node alone.
    if (child->GetTreeView() == nullptr) delete child;
  }
}

CControlUI* CTreeNodeUI::CreateControl() { return new (std::nothrow) CTreeNodeUI(); }

LPCTSTR CTreeNodeUI::GetClass() const { return L"TreeNodeUI"; }

LPVOID CTreeNodeUI::GetInterface(LPCTSTR name) {
  // The cast fixes which base address leaves as an untyped pointer; callers cast it straight back
  // to CTreeNodeUI.
  if (CompareNoCaseAscii(name, L"TreeNode") == 0) return static_cast<CTreeNodeUI*>(this);
  return CListContainerElementUI::GetInterface(name);
}

void CTreeNodeUI::Invalidate() { InvalidateItem(this); }

void CTreeNodeUI::DoEvent(ControlEvent& event) {
  if (PassOnMouseEvent<CContainerUI>(*this, m_pOwner, event)) return;
  // The base class goes first because it may change the selection, which the colour choice below
  // reads.
  CListContainerElementUI::DoEvent(event);
  switch (event.Type) {
    case UIEVENT_DBLCLICK:
      if (IsEnabled()) {
        if (m_pManager != nullptr) m_pManager->SendNotify(this, L"treeitemdbclick");
        Invalidate();
      }
      break;
    // Disabled outranks selected, and selected outranks plain hot. A selected hot colour of 0
    // counts as unset, and the row then takes the ordinary hot colour.
    case UIEVENT_MOUSEENTER:
      if (!IsEnabled()) {
        m_pItemButton->SetTextColor(m_pItemButton->GetDisabledTextColor());
      } else if (IsSelected() && m_dwSelItemHotTextColor != 0) {
        m_pItemButton->SetTextColor(m_dwSelItemHotTextColor);
      } else {
        m_pItemButton->SetTextColor(m_dwItemHotTextColor);
      }
      break;
    case UIEVENT_MOUSELEAVE:
      if (!IsEnabled()) {
        m_pItemButton->SetTextColor(m_pItemButton->GetDisabledTextColor());
      } else if (IsSelected()) {
        if (m_dwSelItemTextColor != 0) m_pItemButton->SetTextColor(m_dwSelItemTextColor);
      } else {
        m_pItemButton->SetTextColor(m_dwItemTextColor);
      }
      break;
    default:
      break;
  }
}

void CTreeNodeUI::ApplySelectionColor() {
  m_pItemButton->SetTextColor(IsSelected() ? m_dwSelItemTextColor : m_dwItemTextColor);
}

bool CTreeNodeUI::Select(bool bSelect) {
  const bool result = CListContainerElementUI::Select(bSelect);
  // Runs whatever the base class answered, since the colour is taken from the actual selection
  // state and not from bSelect.
  ApplySelectionColor();
  return result;
}

bool CTreeNodeUI::SelectMulti(bool bSelect) {
  const bool result = CListContainerElementUI::SelectMulti(bSelect);
  ApplySelectionColor();
  return result;
}

// Five keys hand a whole attribute list to one part of the row, and "text" goes to the item
// button. Colour keys come next, and what is left goes to the base class. A null value is read as
// empty text.
void CTreeNodeUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  if (pstrValue == nullptr) pstrValue = L"";
  auto is = [pstrName](LPCTSTR name) { return CompareNoCaseAscii(pstrName, name) == 0; };
  if (is(L"text")) {
    m_pItemButton->SetText(pstrValue);
  } else if (is(L"horizattr")) {
    m_pHorizontal->ApplyAttributeList(pstrValue);
  } else if (is(L"dotlineattr")) {
    m_pDottedLine->ApplyAttributeList(pstrValue);
  } else if (is(L"folderattr")) {
    m_pFolderButton->ApplyAttributeList(pstrValue);
  } else if (is(L"checkboxattr")) {
    m_pCheckBox->ApplyAttributeList(pstrValue);
  } else if (is(L"itemattr")) {
    m_pItemButton->ApplyAttributeList(pstrValue);
  } else if (!SetItemTextColorAttribute(*this, pstrName, pstrValue)) {
    CListContainerElementUI::SetAttribute(pstrName, pstrValue);
  }
}

void CTreeNodeUI::SetItemTextColor(DWORD dwColor) {
  m_dwItemTextColor = dwColor;
  m_pItemButton->SetTextColor(dwColor);
}

// The colour is only stored here; the item button takes it the next time the mouse enters the
// node.
void CTreeNodeUI::SetItemHotTextColor(DWORD dwColor) {
  m_dwItemHotTextColor = dwColor;
  Invalidate();
}

void CTreeNodeUI::SetSelItemTextColor(DWORD dwColor) {
  m_dwSelItemTextColor = dwColor;
  Invalidate();
}

void CTreeNodeUI::SetSelItemHotTextColor(DWORD dwColor) {
  m_dwSelItemHotTextColor = dwColor;
  Invalidate();
}

void CTreeNodeUI::SetVisibleFolderButton(bool bVisible) { m_pFolderButton->SetVisible(bVisible); }

void CTreeNodeUI::SetVisibleCheckBox(bool bVisible) { m_pCheckBox->SetVisible(bVisible); }

CTreeNodeUI* CTreeNodeUI::GetChildNode(int iIndex) const {
  return static_cast<CTreeNodeUI*>(m_aTreeNodes.GetAt(iIndex));
}

// Counts the parent links upwards, so a root is level 0 and its grandchild level 2. The tree view
// multiplies this by the indent width.
int CTreeNodeUI::GetLevel() const {
  int level = 0;
  for (CTreeNodeUI* node = m_pParentTreeNode; node != nullptr; node = node->GetParentNode()) {
    ++level;
  }
  return level;
}

int CTreeNodeUI::GetViewIndex() const {
  if (m_pTreeView == nullptr) return -1;
  return m_pTreeView->GetItemIndex(const_cast<CTreeNodeUI*>(this));
}

// Follows the last child at each level down to a leaf. If A has children B and C, and C has D, the
// answer for A is D; a leaf answers itself. In the view this is the bottom row of the subtree.
CTreeNodeUI* CTreeNodeUI::GetLastDescendant() {
  CTreeNodeUI* node = this;
  while (node->HasChildNodes()) node = node->GetChildNode(node->GetChildCount() - 1);
  return node;
}

// Leaves m_aTreeNodes alone, so callers must add the node to the list themselves. The line width
// is computed from this node's, hence the parent needs its own indent before it adopts.
void CTreeNodeUI::AdoptChildNode(CTreeNodeUI* pNode) {
  pNode->GetDottedLine()->SetVisible(true);
  pNode->GetDottedLine()->SetFixedWidth(MarkupFixedWidth(*m_pDottedLine) + kLevelIndent);
  pNode->SetParentNode(this);
  pNode->GetItemButton()->SetGroup(m_pItemButton->GetGroup());
  pNode->SetTreeView(m_pTreeView);
}

void CTreeNodeUI::ForgetChildNode(CTreeNodeUI* pNode) {
  const int index = m_aTreeNodes.Find(pNode);
  if (index >= 0) m_aTreeNodes.Remove(index);
}

bool CTreeNodeUI::AppendChildNode(CTreeNodeUI* pNode) {
  if (pNode == nullptr || pNode->GetInterface(L"TreeNode") == nullptr) return false;
  // Adoption comes before the view insertion because the view indents by level, which is counted
  // through the parent link.
  AdoptChildNode(pNode);
  if (m_pTreeView != nullptr) {
    // The anchor is the bottom row of the existing subtree, and it must be found before the new
    // node joins the list. With this node at row 3, children at 4 and 5, and a grandchild at 6
    // under the last one, the new node goes to row 7.
    CTreeNodeUI* anchor =
        HasChildNodes() ? GetChildNode(GetChildCount() - 1)->GetLastDescendant() : this;
    if (m_pTreeView->AddAt(pNode, anchor->GetViewIndex() + 1) < 0) return false;
  }
  return m_aTreeNodes.Add(pNode);
}

bool CTreeNodeUI::Add(CControlUI* pControl) {
  if (pControl == nullptr) return false;
  if (CTreeNodeUI* node = TreeNodeOf(pControl)) {
    return AppendChildNode(node);
  }
  return CContainerUI::Add(pControl);
}

bool CTreeNodeUI::AddAt(CControlUI* pControl, int iIndex) {
  CTreeNodeUI* node = TreeNodeOf(pControl);
  if (node == nullptr) return false;
  CTreeNodeUI* before = nullptr;
  // An index that has a child puts the new node before that child, in the list as well as in the
  // view. Any other index appends to the list.
  if (CTreeNodeUI* sibling = GetChildNode(iIndex)) {
    if (!m_aTreeNodes.InsertAt(iIndex, node)) return false;
    before = sibling;
  } else {
    if (!m_aTreeNodes.Add(node)) return false;
    // Shown right after this node, ahead of its older children.
    if (m_pTreeView != nullptr) before = TreeNodeOf(m_pTreeView->GetItemAt(GetViewIndex() + 1));
  }
  AdoptChildNode(node);
  if (m_pTreeView == nullptr) return true;
  // No following row means this node is the bottom row of the view, so adding at the end puts the
  // new node right below it.
  return before != nullptr ? m_pTreeView->AddAt(node, before) : m_pTreeView->Add(node);
}

// Takes out the whole subtree, deepest nodes first, always removing child 0 as the list shrinks. A
// control that is not a direct child node is refused. Afterwards the caller must not use the
// pointer, as a node without a view is deleted here.
bool CTreeNodeUI::Remove(CControlUI* pControl) {
  CTreeNodeUI* node = TreeNodeOf(pControl);
  const int index = m_aTreeNodes.Find(node);
  if (node == nullptr || index < 0) return false;
  while (node->HasChildNodes()) node->Remove(node->GetChildNode(0));
  // Both links are cut before the node is handed on, so the view's Remove and the node's
  // destructor find no parent to notify.
  m_aTreeNodes.Remove(index);
  node->SetParentNode(nullptr);
  if (m_pTreeView != nullptr) {
    m_pTreeView->Remove(node);
  } else {
    delete node;
  }
  return true;
}

template <typename Target>
bool SetItemTextColorAttribute(Target& target, LPCTSTR name, LPCTSTR value) {
  auto is = [name](LPCTSTR key) { return CompareNoCaseAscii(name, key) == 0; };
  if (is(L"itemtextcolor")) {
    target.SetItemTextColor(CDrawEngine::ParseColor(value));
  } else if (is(L"itemhottextcolor")) {
    target.SetItemHotTextColor(CDrawEngine::ParseColor(value));
  } else if (is(L"selitemtextcolor")) {
    target.SetSelItemTextColor(CDrawEngine::ParseColor(value));
  } else if (is(L"selitemhottextcolor")) {
    target.SetSelItemHotTextColor(CDrawEngine::ParseColor(value));
  } else {
    return false;
  }
  return true;
}

// The template body is visible only in this source file, so each target type needs its
// instantiation here for other files to link. A further target type needs a line of its own.
template bool SetItemTextColorAttribute(CTreeNodeUI&, LPCTSTR, LPCTSTR);
template bool SetItemTextColorAttribute(CTreeViewUI&, LPCTSTR, LPCTSTR);

}  // namespace uifw
