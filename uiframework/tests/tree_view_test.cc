// Tests of CTreeViewUI and CTreeNodeUI: display order, indentation, folding, checking, adding and
// removing subtrees.
#include "uiframework/control/tree_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "uiframework/control/check_box.h"
#include "uiframework/control/label.h"
#include "uiframework/control/tree_node.h"
#include "uiframework/tests/markup_window.h"
#include "uiframework/tests/window_fixture.h"

namespace uifw {
namespace {

// Checks a tree view on a small tree: A with the children A1 and A2, then B. The view holds its
// nodes as one flat list in display order, while the nodes hold the parent and child links, and
// many tests compare the two after a change. Open must run first, as the helpers read the window
// and view it stores. Tests then act through attributes, buttons, events or direct calls and read
// back order, visibility, checks and colours.
class TreeViewTest : public ::testing::Test {
 protected:
  // Both strings are pasted into the markup as attributes, the first on the view and the second on
  // node A. Opening again replaces the window, so nodes fetched earlier must not be used after it.
  void Open(const std::wstring& view_attributes, const std::wstring& a_attributes = L"") {
    window_ = std::make_unique<MarkupWindow>(
        L"<Window><TreeView name=\"view\" " + view_attributes +
        L"><TreeNode name=\"A\" text=\"A\" " + a_attributes +
        L"><TreeNode name=\"A1\" text=\"A1\"/><TreeNode name=\"A2\" text=\"A2\"/></TreeNode>"
        L"<TreeNode name=\"B\" text=\"B\"/></TreeView></Window>");
    ASSERT_TRUE(window_->Open(300, 200));
    window_->Layout(300, 200);
    view_ = window_->Find<CTreeViewUI>(L"view");
    ASSERT_NE(view_, nullptr);
  }
  CTreeNodeUI* Node(LPCTSTR name) { return window_->Find<CTreeNodeUI>(name); }
  // Names of the view's items in display order.
  std::vector<std::wstring> Items() {
    std::vector<std::wstring> names;
    for (int i = 0; i < view_->GetCount(); ++i) {
      names.push_back(view_->GetItemAt(i)->GetName().GetData());
    }
    return names;
  }
  // Looks nodes up by name and uses them unchecked, so each name must exist in the tree. The
  // answers keep the order of the names given.
  std::vector<bool> Visible(std::initializer_list<LPCTSTR> names) {
    std::vector<bool> visible;
    for (LPCTSTR name : names) visible.push_back(Node(name)->IsVisible());
    return visible;
  }
  std::vector<bool> Checked(std::initializer_list<LPCTSTR> names) {
    std::vector<bool> checked;
    for (LPCTSTR name : names) checked.push_back(Node(name)->GetCheckBox()->IsSelected());
    return checked;
  }
  // Delivers the event straight to the node, so no mouse position or hit test is involved.
  void DoubleClick(CTreeNodeUI* node) {
    ControlEvent event;
    event.Type = UIEVENT_DBLCLICK;
    event.pSender = node;
    node->DoEvent(event);
  }

  std::unique_ptr<MarkupWindow> window_;
  CTreeViewUI* view_ = nullptr;
};

TEST_F(TreeViewTest, NodesAreShownInDisplayOrderAndIndentedByLevel) {
  Open(L"");
  EXPECT_EQ(Items(), (std::vector<std::wstring>{L"A", L"A1", L"A2", L"B"}));
  EXPECT_EQ(view_->GetListType(), kListTypeTree);
  struct Case {
    LPCTSTR name;
    int level;
    bool dotted;
    int dotted_width;
    int folder_padding;
  };
  // Top-level nodes keep a hidden dotted line of width 2 and no folder padding. One level down the
  // line shows, and both values are 18.
  const Case cases[] = {
      {L"A", 0, false, 2, 0},
      {L"A1", 1, true, 18, 18},
      {L"A2", 1, true, 18, 18},
      {L"B", 0, false, 2, 0},
  };
  for (const Case& c : cases) {
    CTreeNodeUI* node = Node(c.name);
    ASSERT_NE(node, nullptr) << c.name;
    EXPECT_EQ(node->GetLevel(), c.level) << c.name;
    EXPECT_EQ(node->GetDottedLine()->IsVisible(), c.dotted) << c.name;
    EXPECT_EQ(node->GetDottedLine()->GetFixedWidth(), c.dotted_width) << c.name;
    EXPECT_EQ(node->GetFolderButton()->GetPadding().left, c.folder_padding) << c.name;
    EXPECT_EQ(node->GetTreeView(), view_) << c.name;
  }
  EXPECT_EQ(Node(L"A1")->GetParentNode(), Node(L"A"));
  EXPECT_EQ(Node(L"A")->GetChildCount(), 2);
  // The last descendant marks where a node's subtree ends in the flat list.
  EXPECT_EQ(Node(L"A")->GetLastDescendant(), Node(L"A2"));
  EXPECT_EQ(Node(L"A")->GetItemButton()->GetText(), L"A");
}

TEST_F(TreeViewTest, FolderSelectedInMarkupCollapsesAndDoubleClickExpands) {
  // The value of folderattr is itself an attribute list for the folder button, so its quotes are
  // escaped. A selected folder button means a collapsed node.
  Open(L"", L"folderattr=\"selected=&quot;true&quot;\"");
  // Collapsing hides the children only: A itself and its sibling B stay visible.
  EXPECT_EQ(Visible({L"A", L"A1", L"A2", L"B"}), (std::vector<bool>{true, false, false, true}));
  DoubleClick(Node(L"A"));
  EXPECT_FALSE(Node(L"A")->GetFolderButton()->IsSelected());
  EXPECT_EQ(Visible({L"A", L"A1", L"A2", L"B"}), (std::vector<bool>{true, true, true, true}));
  bool reported = false;
  for (const Notification& n : window_->notifications) {
    // Once a match is found the flag stays true, whatever notifications follow. Both type and
    // sender must fit.
    reported |= n.type == L"treeitemdbclick" && n.sender == Node(L"A");
  }
  EXPECT_TRUE(reported);
}

TEST_F(TreeViewTest, CollapsedChildKeepsItsSubtreeHiddenWhenItsParentExpands) {
  Open(L"");
  auto* deep = new CTreeNodeUI();
  deep->SetName(L"A1a");
  ASSERT_TRUE(Node(L"A1")->Add(deep));
  EXPECT_EQ(Items(), (std::vector<std::wstring>{L"A", L"A1", L"A1a", L"A2", L"B"}));
  // Collapses A1 alone, which hides its child A1a.
  Node(L"A1")->GetFolderButton()->Selected(true);
  EXPECT_FALSE(deep->IsVisible());
  view_->SetItemExpand(false, Node(L"A"));
  // Expanding A again shows A1, but A1's own folder is still selected, so A1a stays hidden.
  view_->SetItemExpand(true, Node(L"A"));
  EXPECT_TRUE(Node(L"A1")->IsVisible());
  EXPECT_FALSE(deep->IsVisible());
  // Expanding the whole view opens every folder.
  view_->SetItemExpand(true);
  EXPECT_TRUE(deep->IsVisible());
}

TEST_F(TreeViewTest, CheckingANodeChecksItsSubtree) {
  // Only A is marked in the markup. A1 and A2 end up checked through it, while the sibling B does
  // not.
  Open(L"", L"checkboxattr=\"selected=&quot;true&quot;\"");
  EXPECT_EQ(Checked({L"A", L"A1", L"A2", L"B"}), (std::vector<bool>{true, true, true, false}));
  Node(L"A")->GetCheckBox()->Selected(false);
  EXPECT_EQ(Checked({L"A", L"A1", L"A2", L"B"}), (std::vector<bool>{false, false, false, false}));
  // Without a node argument the call covers the whole view, B included.
  view_->SetItemCheckBox(true);
  EXPECT_EQ(Checked({L"A", L"A1", L"A2", L"B"}), (std::vector<bool>{true, true, true, true}));
}

TEST_F(TreeViewTest, ViewSwitchesReachEveryNode) {
  struct Case {
    const wchar_t* attributes;
    bool check_boxes;
    bool folders;
  };
  // The switch accepts "TRUE" in capitals, but "yes" does not turn it on. The rows that leave an
  // attribute out show the defaults: check boxes hidden, folder buttons visible.
  const Case cases[] = {
      {L"visiblecheckbtn=\"TRUE\"", true, true},
      {L"visiblecheckbtn=\"yes\"", false, true},
      {L"visiblefolderbtn=\"false\"", false, false},
  };
  for (const Case& c : cases) {
    // Each case gets a new window, so no switch carries over from the one before.
    Open(c.attributes);
    for (LPCTSTR name : {L"A", L"A1", L"A2", L"B"}) {
      EXPECT_EQ(Node(name)->GetCheckBox()->IsVisible(), c.check_boxes) << c.attributes << name;
      EXPECT_EQ(Node(name)->GetFolderButton()->IsVisible(), c.folders) << c.attributes << name;
    }
  }
  // The indentation computed when the nodes were added stays.
  EXPECT_EQ(Node(L"A1")->GetFolderButton()->GetPadding().left, 18);
}

TEST_F(TreeViewTest, SelectionColoursTheItemText) {
  Open(L"itemtextcolor=\"#FF112233\" itemhottextcolor=\"#FF445566\"");
  CTreeNodeUI* b = Node(L"B");
  EXPECT_EQ(b->GetItemButton()->GetTextColor(), 0xFF112233u);
  ControlEvent enter;
  enter.Type = UIEVENT_MOUSEENTER;
  b->DoEvent(enter);
  // Hovering applies the hot colour while the node is not selected.
  EXPECT_EQ(b->GetItemButton()->GetTextColor(), 0xFF445566u);
  // Without a selected colour the selected text takes the window default (0).
  ASSERT_TRUE(view_->SelectItem(3));
  EXPECT_EQ(b->GetItemButton()->GetTextColor(), 0u);
  ControlEvent leave;
  leave.Type = UIEVENT_MOUSELEAVE;
  b->DoEvent(leave);
  // Leaving a selected node must not bring back the normal item colour.
  EXPECT_EQ(b->GetItemButton()->GetTextColor(), 0u);
}

TEST_F(TreeViewTest, InsertingPlacesSubtreesAndAnswersTheNextIndex) {
  Open(L"");
  auto* node = new CTreeNodeUI();
  node->SetName(L"N");
  auto* first = new CTreeNodeUI();
  first->SetName(L"N1");
  auto* second = new CTreeNodeUI();
  second->SetName(L"N2");
  // The subtree is built before the view knows it, so adding N has to bring its children along.
  ASSERT_TRUE(node->Add(first));
  ASSERT_TRUE(node->Add(second));
  // N goes to index 1 and its children to 2 and 3, so the next free index is 4.
  EXPECT_EQ(view_->AddAt(node, 1), 4);
  EXPECT_EQ(Items(), (std::vector<std::wstring>{L"A", L"N", L"N1", L"N2", L"A1", L"A2", L"B"}));
  // N1 is at level 1 because N is a top-level node. Standing between A and A1 in the list does not
  // make N a child of A.
  EXPECT_EQ(first->GetLevel(), 1);
  EXPECT_EQ(first->GetFolderButton()->GetPadding().left, 18);

  // A child inserted past the end of its node's children shows right after the node.
  auto* late = new CTreeNodeUI();
  late->SetName(L"A3");
  ASSERT_TRUE(Node(L"A")->AddAt(late, 9));
  EXPECT_EQ(Items(),
            (std::vector<std::wstring>{L"A", L"A3", L"N", L"N1", L"N2", L"A1", L"A2", L"B"}));
  // The two orders differ here: the new node is last among A's children, at index 2, yet second in
  // the display list.
  EXPECT_EQ(Node(L"A")->GetChildNode(2), late);
  // A null node is refused with -1 instead of an index.
  EXPECT_EQ(view_->AddAt(static_cast<CTreeNodeUI*>(nullptr), 0), -1);
}

TEST_F(TreeViewTest, RemovingANodeTakesItsSubtreeFromTheViewAndItsParent) {
  Open(L"");
  auto* deep = new CTreeNodeUI();
  deep->SetName(L"A1a");
  ASSERT_TRUE(Node(L"A1")->Add(deep));
  CTreeNodeUI* a = Node(L"A");
  // Removes A1 together with A1a below it, so neither pointer is used after this. A's own child
  // list has to shrink as well.
  ASSERT_TRUE(view_->Remove(Node(L"A1")));
  EXPECT_EQ(Items(), (std::vector<std::wstring>{L"A", L"A2", L"B"}));
  EXPECT_EQ(a->GetChildCount(), 1);
  EXPECT_EQ(a->GetChildNode(0), Node(L"A2"));
  // B is a sibling of A, not one of its children, so A refuses to remove it.
  EXPECT_FALSE(a->Remove(Node(L"B")));
}

TEST_F(TreeViewTest, ContainerRemovalGoesThroughTheView) {
  Open(L"");
  CTreeNodeUI* a = Node(L"A");
  auto* container = static_cast<IContainerUI*>(view_->GetInterface(L"IContainer"));
  // Removal through the generic container interface must also update the node links, which the
  // child count of A shows.
  ASSERT_TRUE(container->Remove(Node(L"A2")));
  EXPECT_EQ(a->GetChildCount(), 1);
  // Index 0 is A, and its remaining child A1 goes with it, leaving only B.
  ASSERT_TRUE(container->RemoveAt(0));
  EXPECT_EQ(Items(), (std::vector<std::wstring>{L"B"}));
  // The remaining node is intact and can take children again.
  auto* child = new CTreeNodeUI();
  ASSERT_TRUE(Node(L"B")->Add(child));
  EXPECT_EQ(view_->GetCount(), 2);
  EXPECT_EQ(child->GetParentNode(), Node(L"B"));
  // The removed nodes are destroyed with the window's delayed clean-up.
  PumpMessages();
  // Checked after the clean-up has run: destroying the removed nodes must leave the new child
  // attached to the view.
  EXPECT_EQ(child->GetTreeView(), view_);
}

TEST(TreeMarkupTest, OtherElementsUnderANodeJoinItsRow) {
  MarkupWindow window(
      L"<Window><VerticalLayout><TreeView name=\"view\"><TreeNode name=\"A\">"
      L"<Label name=\"extra\" text=\"x\"/><TreeNode name=\"A1\"/></TreeNode></TreeView>"
      L"<TreeNode name=\"loose\"/></VerticalLayout></Window>");
  ASSERT_TRUE(window.Open(300, 200));
  auto* a = window.Find<CTreeNodeUI>(L"A");
  ASSERT_NE(a, nullptr);
  CControlUI* extra = window.Find(L"extra");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->GetParent(), a->GetTreeNodeHorizontal());
  // The label is the fifth control in the row, after the four the node has already. It is no item
  // of the view, whose count is 2 for A and A1.
  EXPECT_EQ(a->GetTreeNodeHorizontal()->GetCount(), 5);
  EXPECT_EQ(window.Find<CTreeViewUI>(L"view")->GetCount(), 2);
  // A node outside any tree view is kept as a plain control.
  auto* loose = window.Find<CTreeNodeUI>(L"loose");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->GetTreeView(), nullptr);
  // The vertical layout is the window's root, so the loose node sits directly in it.
  EXPECT_EQ(loose->GetParent(), window.root());
}

}  // namespace
}  // namespace uifw
