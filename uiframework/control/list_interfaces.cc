// The item keys that lists and combos share, read into their ListInfo.
#include "uiframework/control/list_interfaces.h"

#include <cwchar>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/container.h"
#include "uiframework/control/text_style.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// Turns the item keys of an owner's markup into ListInfo fields and helps owners keep item indices
// and the selection in order. SetListInfoAttribute tries the keys in turn, writes the matching
// field and returns the key's group, from which the caller can tell what needs refreshing.
// RenumberListItems finds items through ListItemOf, so children that are no list items are passed
// over but still take up a position. KeepSelectionAfterRemoval works on a container that the item
// has already left.
bool Contains(LPCTSTR value, LPCTSTR word) { return std::wcsstr(value, word) != nullptr; }

// Words are searched for anywhere in the value and the tests are independent, so with several
// words the later test wins: "top bottom" ends with DT_BOTTOM set.
void ApplyItemVAlign(UINT& style, LPCTSTR value) {
  if (Contains(value, L"top")) style &= ~(DT_VCENTER | DT_BOTTOM);
  if (Contains(value, L"vcenter")) {
    // DrawText centres vertically only with DT_SINGLELINE, so word breaking has to go when
    // centring comes in.
    style &= ~(DT_BOTTOM | DT_WORDBREAK);
    style |= DT_VCENTER | DT_SINGLELINE;
  }
  if (Contains(value, L"bottom")) {
    style &= ~DT_VCENTER;
    style |= DT_BOTTOM;
  }
}

}  // namespace

ListInfoKey SetListInfoAttribute(ListInfo& info, LPCTSTR name, LPCTSTR value, bool list_keys) {
  auto is = [name](LPCTSTR key) { return CompareNoCaseAscii(name, key) == 0; };
  struct ColorKey {
    LPCTSTR key;
    DWORD ListInfo::*field;
  };
  // Each key is paired with a pointer to its ListInfo member, so one loop serves all these colours
  // and a new one needs only a row.
  static constexpr ColorKey kColors[] = {
      {L"itembkcolor", &ListInfo::dwBkColor},
      {L"itemselectedtextcolor", &ListInfo::dwSelectedTextColor},
      {L"itemselectedbkcolor", &ListInfo::dwSelectedBkColor},
      {L"itemhottextcolor", &ListInfo::dwHotTextColor},
      {L"itemhotbkcolor", &ListInfo::dwHotBkColor},
      {L"itemdisabledtextcolor", &ListInfo::dwDisabledTextColor},
      {L"itemdisabledbkcolor", &ListInfo::dwDisabledBkColor},
      {L"itemlinecolor", &ListInfo::dwLineColor},
  };
  struct ImageKey {
    LPCTSTR key;
    CUIString ListInfo::*field;
  };
  static constexpr ImageKey kImages[] = {
      {L"itembkimage", &ListInfo::sBkImage},
      {L"itemselectedimage", &ListInfo::sSelectedImage},
      {L"itemhotimage", &ListInfo::sHotImage},
      {L"itemdisabledimage", &ListInfo::sDisabledImage},
  };

  if (is(L"itemfont")) {
    info.nFont = ParseIntValue(value);
    return ListInfoKey::kFont;
  }
  if (is(L"itemalign")) {
    ApplyHorizontalAlign(info.uTextStyle, value);
    return ListInfoKey::kTextStyle;
  }
  if (is(L"itemvalign")) {
    ApplyItemVAlign(info.uTextStyle, value);
    return ListInfoKey::kTextStyle;
  }
  if (is(L"itemendellipsis")) {
    SetStyleBits(info.uTextStyle, DT_END_ELLIPSIS, ParseBoolValue(value));
    return ListInfoKey::kTextStyle;
  }
  if (is(L"itemtextpadding")) {
    info.rcTextPadding = ParseRectValue(value);
    return ListInfoKey::kTextPadding;
  }
  if (is(L"itemtextcolor")) {
    info.dwTextColor = CDrawEngine::ParseColor(value);
    return ListInfoKey::kTextColor;
  }
  for (const ColorKey& color : kColors) {
    if (!is(color.key)) continue;
    info.*color.field = CDrawEngine::ParseColor(value);
    return ListInfoKey::kAppearance;
  }
  for (const ImageKey& image : kImages) {
    if (!is(image.key)) continue;
    info.*image.field = value;
    return ListInfoKey::kAppearance;
  }
  if (is(L"itemaltbk")) {
    info.bAlternateBk = ParseBoolValue(value);
    return ListInfoKey::kAppearance;
  }
  if (is(L"itemshowhtml")) {
    const bool show = ParseBoolValue(value);
    // An equal value is reported as kUnchanged, which lets the owner skip the work a real change
    // would call for.
    if (info.bShowHtml == show) return ListInfoKey::kUnchanged;
    info.bShowHtml = show;
    return ListInfoKey::kShowHtml;
  }
  // For an owner other than a list the keys below count as unknown, just like a misspelt name.
  if (!list_keys) return ListInfoKey::kNone;
  if (is(L"itemshowrowline")) {
    info.bShowRowLine = ParseBoolValue(value);
    return ListInfoKey::kLines;
  }
  if (is(L"itemshowcolumnline")) {
    info.bShowColumnLine = ParseBoolValue(value);
    return ListInfoKey::kLines;
  }
  if (is(L"multiexpanding")) {
    info.bMultiExpandable = ParseBoolValue(value);
    return ListInfoKey::kMultiExpand;
  }
  // This key and its value are compared with case.
  if (std::wcscmp(name, L"itemrselected") == 0) {
    // Only the exact text "true" switches this on; "TRUE" or "1" switches it off.
    const bool rselected = std::wcscmp(value, L"true") == 0;
    if (info.bRSelected == rselected) return ListInfoKey::kUnchanged;
    info.bRSelected = rselected;
    return ListInfoKey::kRSelected;
  }
  return ListInfoKey::kNone;
}

IListItemUI* ListItemOf(CControlUI* pControl) {
  // The cast from a void pointer adjusts nothing, so GetInterface must return a pointer already
  // converted to IListItemUI. ListOwnerOf relies on the same rule for IListOwnerUI.
  return pControl != nullptr ? static_cast<IListItemUI*>(pControl->GetInterface(L"ListItem"))
                             : nullptr;
}

IListOwnerUI* ListOwnerOf(CControlUI* pControl) {
  return pControl != nullptr ? static_cast<IListOwnerUI*>(pControl->GetInterface(L"IListOwner"))
                             : nullptr;
}

void RenumberListItems(CContainerUI& items, int from, int to) {
  if (from < 0) from = 0;
  // For an empty container this makes `to` -1, so the loop does not run.
  if (to > items.GetCount() - 1) to = items.GetCount() - 1;
  for (int i = from; i <= to; ++i) {
    if (IListItemUI* item = ListItemOf(items.GetItemAt(i))) item->SetIndex(i);
  }
}

void KeepSelectionAfterRemoval(IListOwnerUI& owner, CContainerUI& items, int& cur_sel,
                               int removed) {
  if (removed == cur_sel) {
    // Cleared before SelectItem is called, because the old index now belongs to a different item
    // or to none.
    cur_sel = -1;
    owner.SelectItem(items.FindSelectable(removed, false), false);
  } else if (removed < cur_sel) {
    // With item 3 current, removing item 1 makes it 2, while removing item 5 changes nothing; -1
    // for no selection also stays as it is.
    --cur_sel;
  }
}

}  // namespace uifw
