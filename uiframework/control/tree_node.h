// CTreeNodeUI: one row of a tree view, with its fold button, check box and text, and the links
// to its parent and child nodes.
#pragma once

#include <windows.h>

#include "uiframework/control/list_container_element.h"
#include "uiframework/utils/ptr_array.h"

namespace uifw {

class CCheckBoxUI;
class CHorizontalLayoutUI;
class CLabelUI;
class COptionUI;
class CTreeViewUI;

class CTreeNodeUI : public CListContainerElementUI {
 public:
  explicit CTreeNodeUI(CTreeNodeUI* pParentNode = nullptr);
  // Unlinks the node from its parent and children, so that none keeps a pointer to it.
  ~CTreeNodeUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

  // IContainerUI: tree nodes become child nodes, other controls plain children.
  bool Add(CControlUI* pControl) override;
  bool AddAt(CControlUI* pControl, int iIndex) override;
  bool Remove(CControlUI* pControl) override;

  // IListItemUI: the text follows the selection's colours.
  bool Select(bool bSelect = true) override;
  bool SelectMulti(bool bSelect = true) override;

  static CControlUI* CreateControl();

  // Repaints the part of the node that its ancestors let be seen; nothing while hidden.
  void Invalidate();

  CTreeNodeUI* GetChildNode(int iIndex) const;
  int GetChildCount() const { return m_aTreeNodes.GetSize(); }
  CUIPtrArray GetChildNodes() const { return m_aTreeNodes; }
  bool HasChildNodes() const { return GetChildCount() > 0; }
  CTreeNodeUI* GetParentNode() const { return m_pParentTreeNode; }
  void SetParentNode(CTreeNodeUI* pParentNode) { m_pParentTreeNode = pParentNode; }
  CTreeViewUI* GetTreeView() const { return m_pTreeView; }
  void SetTreeView(CTreeViewUI* pTreeView) { m_pTreeView = pTreeView; }
  int GetLevel() const;
  int GetViewIndex() const;
  CTreeNodeUI* GetLastDescendant();
  bool AppendChildNode(CTreeNodeUI* pNode);
  // Makes the node a child of this one: indent, parent, option group and tree view.
  void AdoptChildNode(CTreeNodeUI* pNode);
  // Drops a node from the child nodes without removing it from the view.
  void ForgetChildNode(CTreeNodeUI* pNode);

  void SetVisibleFolderButton(bool bVisible);
  void SetVisibleCheckBox(bool bVisible);

  CHorizontalLayoutUI* GetTreeNodeHorizontal() const { return m_pHorizontal; }
  CCheckBoxUI* GetFolderButton() const { return m_pFolderButton; }
  CLabelUI* GetDottedLine() const { return m_pDottedLine; }
  CCheckBoxUI* GetCheckBox() const { return m_pCheckBox; }
  COptionUI* GetItemButton() const { return m_pItemButton; }

  DWORD GetItemTextColor() const { return m_dwItemTextColor; }
  void SetItemTextColor(DWORD dwColor);
  DWORD GetItemHotTextColor() const { return m_dwItemHotTextColor; }
  void SetItemHotTextColor(DWORD dwColor);
  DWORD GetSelItemTextColor() const { return m_dwSelItemTextColor; }
  void SetSelItemTextColor(DWORD dwColor);
  DWORD GetSelItemHotTextColor() const { return m_dwSelItemHotTextColor; }
  void SetSelItemHotTextColor(DWORD dwColor);

 protected:
  // Gives the item button the colour of the node's selection.
  void ApplySelectionColor();

  DWORD m_dwItemTextColor = 0;
  DWORD m_dwItemHotTextColor = 0;
  DWORD m_dwSelItemTextColor = 0;
  DWORD m_dwSelItemHotTextColor = 0;
  CTreeViewUI* m_pTreeView = nullptr;
  CHorizontalLayoutUI* m_pHorizontal = nullptr;
  CCheckBoxUI* m_pFolderButton = nullptr;
  CLabelUI* m_pDottedLine = nullptr;
  CCheckBoxUI* m_pCheckBox = nullptr;
  COptionUI* m_pItemButton = nullptr;
  CTreeNodeUI* m_pParentTreeNode = nullptr;
  CUIPtrArray m_aTreeNodes;  // CTreeNodeUI pointers, not owned
};

// A control's fixed width in markup units, as setters take it.
int MarkupFixedWidth(const CControlUI& control);

// The item text colour keys that a tree view and its nodes both take: sets the colour through
// the matching setter of `target` and answers true, or answers false for any other key. Defined
// for CTreeNodeUI and CTreeViewUI.
template <typename Target>
bool SetItemTextColorAttribute(Target& target, LPCTSTR name, LPCTSTR value);

}  // namespace uifw
