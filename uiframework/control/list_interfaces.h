// The interfaces through which lists, combos and their items meet, and the appearance record
// that an owner shares with all its items.
#pragma once

#include <windows.h>

#include "uiframework/utils/ui_string.h"

namespace uifw {

class CControlUI;
class CContainerUI;
class CListHeaderUI;
struct ControlEvent;

// The control flag of list items: they take the Return key.
constexpr UINT ControlFlagWantReturn = 0x00000004;

// The most columns a list keeps rectangles for.
constexpr int kListMaxColumns = 32;

// Kinds of item owners, answered by IListOwnerUI::GetListType.
constexpr int kListTypeList = 0;
constexpr int kListTypeCombo = 1;
constexpr int kListTypeTree = 2;
constexpr int kListTypeMenu = 3;

// How every item of one owner looks; the owner holds it and the items read it on each paint.
struct ListInfo {
  int nColumns = 0;
  RECT rcColumn[kListMaxColumns] = {};
  int nFont = -1;
  UINT uTextStyle = DT_VCENTER | DT_SINGLELINE;
  RECT rcTextPadding = {0, 0, 0, 0};
  DWORD dwTextColor = 0xFF000000;
  DWORD dwBkColor = 0;
  CUIString sBkImage;
  bool bAlternateBk = false;
  DWORD dwSelectedTextColor = 0xFF000000;
  DWORD dwSelectedBkColor = 0xFFC1E3FF;
  CUIString sSelectedImage;
  DWORD dwHotTextColor = 0xFF000000;
  DWORD dwHotBkColor = 0xFFE9F5FF;
  CUIString sHotImage;
  DWORD dwDisabledTextColor = 0xFFCCCCCC;
  DWORD dwDisabledBkColor = 0xFFFFFFFF;
  CUIString sDisabledImage;
  DWORD dwLineColor = 0;
  bool bShowRowLine = false;
  bool bShowColumnLine = false;
  bool bShowHtml = false;
  bool bMultiExpandable = false;
  bool bRSelected = false;
};

// The item keys of an owner's markup, by what setting them affects.
enum class ListInfoKey {
  kNone,         // not an item key
  kFont,         // "itemfont"
  kTextStyle,    // "itemalign", "itemvalign", "itemendellipsis"
  kTextPadding,  // "itemtextpadding"
  kTextColor,    // "itemtextcolor"
  kAppearance,   // the other colours and images, "itemaltbk"
  kLines,        // "itemshowrowline", "itemshowcolumnline" (lists only)
  kShowHtml,     // "itemshowhtml", with its value changed
  kUnchanged,    // "itemshowhtml" or "itemrselected" set to the value it had
  kMultiExpand,  // "multiexpanding" (lists only)
  kRSelected,    // "itemrselected" (lists only), with its value changed
};

// Stores an item key of an owner's markup in `info`. The keys only lists know are taken when
// `list_keys` is set. Values are read without ever passing their end.
ListInfoKey SetListInfoAttribute(ListInfo& info, LPCTSTR name, LPCTSTR value, bool list_keys);

// Texts and colours of a list's cells, supplied by the application.
class IListTextCallbackUI {
 public:
  virtual LPCTSTR GetItemText(CControlUI* pList, int iItem, int iSubItem) = 0;
  // State 0 normal, 1 hot, 2 selected, 3 disabled.
  virtual DWORD GetItemTextColor(CControlUI* pList, int iItem, int iSubItem, int iState) = 0;

 protected:
  ~IListTextCallbackUI() = default;
};

// An owner of list items: a list, a combo, a tree view or a menu.
class IListOwnerUI {
 public:
  virtual int GetListType() = 0;
  virtual ListInfo* GetListInfo() = 0;
  virtual int GetCurSel() const = 0;
  virtual bool SelectItem(int iIndex, bool bTakeFocus = false) = 0;
  virtual bool SelectMultiItem(int iIndex, bool bTakeFocus = false) = 0;
  virtual bool UnSelectItem(int iIndex, bool bOthers = false) = 0;
  // The same entry as the control's own event handler.
  virtual void DoEvent(ControlEvent& event) = 0;
  virtual void SelectAllItems() = 0;
  virtual void UnSelectAllItems() = 0;

 protected:
  ~IListOwnerUI() = default;
};

// A full list: header, body, text callback, expansion and multiple selection.
class IListUI : public IListOwnerUI {
 public:
  virtual CListHeaderUI* GetHeader() const = 0;
  virtual CContainerUI* GetList() const = 0;
  virtual IListTextCallbackUI* GetTextCallback() const = 0;
  virtual void SetTextCallback(IListTextCallbackUI* pCallback) = 0;
  virtual bool ExpandItem(int iIndex, bool bExpand = true) = 0;
  virtual int GetExpandedItem() const = 0;
  virtual void SetMultiSelect(bool bMultiSel) = 0;
  virtual bool IsMultiSelect() const = 0;
  virtual int GetSelectCount() const = 0;
  virtual int GetNextSelItem(int nItem) const = 0;

 protected:
  ~IListUI() = default;
};

// One item of a list owner.
class IListItemUI {
 public:
  virtual int GetIndex() const = 0;
  virtual void SetIndex(int iIndex) = 0;
  virtual IListOwnerUI* GetOwner() = 0;
  virtual void SetOwner(CControlUI* pOwner) = 0;
  virtual bool IsSelected() const = 0;
  virtual bool Select(bool bSelect = true) = 0;
  virtual bool SelectMulti(bool bSelect = true) = 0;
  virtual bool IsExpanded() const = 0;
  virtual bool Expand(bool bExpand = true) = 0;
  virtual void DrawItemText(HDC hDC, const RECT& rcItem) = 0;

 protected:
  ~IListItemUI() = default;
};

// The item interface of a control; null for null or for a control that is no list item.
IListItemUI* ListItemOf(CControlUI* pControl);

// The owner interface of a control; null for null or for a control that owns no items.
IListOwnerUI* ListOwnerOf(CControlUI* pControl);

// Gives every item of `items` from `from` to `to` (inclusive, clamped to the items) its position
// as index, after items were added, removed or moved.
void RenumberListItems(CContainerUI& items, int from, int to);

// Keeps an owner's current item `cur_sel` right after the item at `removed` left `items`: the
// selection of a removed current item passes to the nearest selectable item before it, and a
// current item after it moves down by one.
void KeepSelectionAfterRemoval(IListOwnerUI& owner, CContainerUI& items, int& cur_sel, int removed);

}  // namespace uifw
