// CTreeViewUI: a list that shows tree nodes in display order, indented, with folding and
// checking of whole subtrees.
#pragma once

#include <windows.h>

#include "uiframework/control/list.h"
#include "uiframework/core/ui_interfaces.h"
#include "uiframework/utils/delegate.h"

namespace uifw {

class CTreeNodeUI;
class CTreeViewUI;

// Calls one of a tree view's notification handlers.
class CTreeViewDelegate : public CDelegateBase {
 public:
  enum Handler { kDblClickItem = 1, kFolderChanged = 2, kCheckBoxChanged = 3 };

  CTreeViewDelegate(CTreeViewUI* view, Handler handler);
  CDelegateBase* Copy() const override;
  bool Invoke(LPVOID param) override;

 private:
  CTreeViewUI* m_pView;
  Handler m_handler;
};

class CTreeViewUI : public CListUI, public INotifyUI {
 public:
  CTreeViewUI();
  ~CTreeViewUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  // Tree nodes leave through the view's own removal, with their subtrees.
  bool Remove(CControlUI* pControl) override;
  bool RemoveAt(int iIndex) override;
  void RemoveAll() override;
  int GetListType() override;
  void Notify(NotifyMessage& msg) override;

  using CListUI::Add;
  using CListUI::AddAt;
  // Appends the node and its subtree; false for a control that is no tree node.
  virtual bool Add(CTreeNodeUI* pControl);
  virtual bool AddAt(CTreeNodeUI* pControl, CTreeNodeUI* pIndexNode);
  // Inserts the node and its subtree at the index; the index after the subtree, or -1.
  virtual long AddAt(CTreeNodeUI* pControl, int iIndex);
  virtual bool Remove(CTreeNodeUI* pControl);
  virtual bool OnCheckBoxChanged(NotifyMessage* pMsg);
  virtual bool OnFolderChanged(NotifyMessage* pMsg);
  virtual bool OnDblClickItem(NotifyMessage* pMsg);
  virtual bool SetItemCheckBox(bool bSelected, CTreeNodeUI* pTreeNode = nullptr);
  virtual void SetItemExpand(bool bExpanded, CTreeNodeUI* pTreeNode = nullptr);
  virtual void SetVisibleFolderBtn(bool bIsVisible);
  virtual bool GetVisibleFolderBtn();
  virtual void SetVisibleCheckBtn(bool bIsVisible);
  virtual bool GetVisibleCheckBtn();
  virtual void SetItemMinWidth(UINT uItemMinWidth);
  virtual UINT GetItemMinWidth();
  virtual void SetItemTextColor(DWORD dwItemTextColor);
  virtual void SetItemHotTextColor(DWORD dwItemHotTextColor);
  virtual void SetSelItemTextColor(DWORD dwSelItemTextColor);
  virtual void SetSelItemHotTextColor(DWORD dwSelHotItemTextColor);

  static CControlUI* CreateControl();

 protected:
  static CTreeNodeUI* TreeNodeOf(CControlUI* pControl);
  // Hooks the node to the view and gives it the view's switches.
  void PrepareNode(CTreeNodeUI* pNode);
  // Indents the node's folder button by its depth.
  static void IndentNode(CTreeNodeUI* pNode);
  // The tree node a part's notification came from: part -> row -> node.
  static CTreeNodeUI* NodeOfPart(CControlUI* pPart);

  UINT m_uItemMinWidth = 0;
  bool m_bVisibleFolderBtn = true;
  bool m_bVisibleCheckBtn = false;
};

}  // namespace uifw
