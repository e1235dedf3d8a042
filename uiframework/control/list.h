// CListUI: a list of items under a header of columns, with single and multiple selection.
#pragma once

#include <windows.h>

#include "uiframework/control/list_interfaces.h"
#include "uiframework/layout/vertical_layout.h"
#include "uiframework/utils/ptr_array.h"

namespace uifw {

class CListBodyUI;
class CListHeaderUI;

class CListUI : public CVerticalLayoutUI, public IListUI {
 public:
  CListUI();
  ~CListUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  UINT GetControlFlags() const override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

  // The container's walks over its own children read them through GetItemAt, which answers the
  // body's items here: the list walks its own children (header, body) itself.
  void Move(SIZE szOffset, bool bNeedInvalidate = true) override;
  int FindSelectable(int iIndex, bool bForward = true) const override;

  // IContainerUI: items live in the body, the header and its items in their places.
  CControlUI* GetItemAt(int iIndex) const override;
  int GetItemIndex(CControlUI* pControl) const override;
  bool SetItemIndex(CControlUI* pControl, int iNewIndex) override;
  int GetCount() const override;
  bool Add(CControlUI* pControl) override;
  bool AddAt(CControlUI* pControl, int iIndex) override;
  bool Remove(CControlUI* pControl) override;
  bool RemoveAt(int iIndex) override;
  void RemoveAll() override;

  // Container operations answered by the body.
  int GetChildPadding() const override;
  void SetChildPadding(int iPadding) override;
  bool IsDelayedDestroy() const override;
  void SetDelayedDestroy(bool bDelayed) override;
  SIZE GetScrollPos() const override;
  SIZE GetScrollRange() const override;
  void SetScrollPos(SIZE szPos, bool bMsg = true) override;
  void SetScrollStepSize(int nSize) override;
  void LineUp() override;
  void LineDown() override;
  void PageUp() override;
  void PageDown() override;
  void HomeUp() override;
  void EndDown() override;
  void LineLeft() override;
  void LineRight() override;
  void PageLeft() override;
  void PageRight() override;
  void HomeLeft() override;
  void EndRight() override;
  void EnableScrollBar(bool bEnableVertical = true, bool bEnableHorizontal = false) override;
  CScrollBarUI* GetVerticalScrollBar() const override;
  CScrollBarUI* GetHorizontalScrollBar() const override;

  // Column editing, answered by lists that edit their cells.
  virtual bool IsColumnEditable(int iColumn);
  virtual CControlUI* GetColumnEditor();
  virtual bool IsColumnComboable(int iColumn);
  virtual CControlUI* GetColumnCombo();

  // IListOwnerUI.
  int GetListType() override;
  ListInfo* GetListInfo() override;
  int GetCurSel() const override;
  bool SelectItem(int iIndex, bool bTakeFocus = false) override;
  bool SelectMultiItem(int iIndex, bool bTakeFocus = false) override;
  bool UnSelectItem(int iIndex, bool bOthers = false) override;
  void SelectAllItems() override;
  void UnSelectAllItems() override;

  // IListUI.
  CListHeaderUI* GetHeader() const override;
  CContainerUI* GetList() const override;
  IListTextCallbackUI* GetTextCallback() const override;
  void SetTextCallback(IListTextCallbackUI* pCallback) override;
  bool ExpandItem(int iIndex, bool bExpand = true) override;
  int GetExpandedItem() const override;
  void SetMultiSelect(bool bMultiSel) override;
  bool IsMultiSelect() const override;
  int GetSelectCount() const override;
  int GetNextSelItem(int nItem) const override;

  static CControlUI* CreateControl();

  bool IsFixedScrollbar() const { return m_bFixedScrollbar; }
  void SetFixedScrollbar(bool bFixed);
  bool GetScrollSelect() const { return m_bScrollSelect; }
  void SetScrollSelect(bool bScrollSelect) { m_bScrollSelect = bScrollSelect; }
  // The last selected item, the target of Return and of the wheel.
  int GetLastSelect() const { return m_iCurSel; }
  // Scrolls the body so that the item at the index is seen.
  void EnsureVisible(int iIndex);
  void Scroll(int dx, int dy);

 protected:
  // Whether a control is a header or a header item, as the child routing sees it.
  static bool IsHeader(CControlUI* pControl);
  static bool IsHeaderItem(CControlUI* pControl);
  void UpdateColumnCount();
  // Keeps the selection on the same items after the body's items moved: `map` gives an old
  // index's new one, or -1 when the item is gone.
  template <typename Map>
  void RemapSelection(Map map);
  bool IsInSelection(int iIndex) const;
  void RemoveFromSelection(int iIndex);
  void SendItemSelect(int iIndex, LPARAM lParam);
  // Places the list's own children (header, body and any other control) top to bottom.
  void ArrangeOwnChildren(RECT rc);
  // Makes the items of a hidden header measurable for a moment, and back.
  void SetHiddenHeaderItemsVisible(bool visible);
  // Takes the header items' positions as the column rectangles.
  void CopyColumnRects();

  bool m_bFixedScrollbar = false;
  bool m_bScrollSelect = false;
  bool m_bMultiSel = false;
  int m_iCurSel = -1;
  int m_iFirstSel = -1;
  CUIPtrArray m_aSelItems;
  int m_iExpandedItem = -1;
  IListTextCallbackUI* m_pCallback = nullptr;
  CListBodyUI* m_pList = nullptr;
  CListHeaderUI* m_pHeader = nullptr;
  ListInfo m_ListInfo;
};

}  // namespace uifw
