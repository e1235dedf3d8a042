// CMenuElementUI: the item's events, check state, size and painting, and its sub-menu.
#include "uiframework/control/menu_element.h"

#include <algorithm>
#include <cwchar>
#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/list_element.h"
#include "uiframework/control/menu.h"
#include "uiframework/control/menu_wnd.h"
#include "uiframework/control/saturate.h"
#include "uiframework/render/clip_region.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// Runs one menu item: it reacts to the mouse and the right arrow key, opens a sub-menu or issues a
// command, and measures and paints itself. An item with menu elements among its children shows
// them in a CMenuWnd, which OnSubMenuClosed detaches again; an item without them is a leaf, whose
// click toggles its check state, posts a MenuCommand and closes the menus. The shared menu
// observer links the items: it holds the check states by item name, the main manager that receives
// commands, and the broadcasts that close windows.
constexpr int kDefaultWidth = 150;
constexpr int kDefaultHeight = 30;
constexpr int kLineHeight = 6;
// The bit of m_uButtonState that OnSubMenuClosed clears, so the item does not stay pressed after
// its sub-menu is gone.
constexpr UINT kStatePushed = 0x10;

// Copies as much of a text as fits, always ending it.
template <size_t N>
void CopyCut(wchar_t (&to)[N], const CUIString& from) {
  // wcsncpy writes no terminator when the source fills the count, hence the explicit one below. An
  // array of 4 takes "menus" as "men". N comes from the array type, so a plain pointer does not
  // compile here.
  std::wcsncpy(to, from.GetData(), N - 1);
  to[N - 1] = L'\0';
}

}  // namespace

CMenuElementUI::CMenuElementUI() { m_cxyFixed = SIZE{kDefaultWidth, kDefaultHeight}; }

CMenuElementUI::~CMenuElementUI() {
  if (m_pSubMenuWnd == nullptr) return;
  // Destroying the window runs its final message, which gives the sub-items back and frees it.
  const HWND window = m_pSubMenuWnd->GetHWND();
  if (window != nullptr && ::IsWindow(window)) ::DestroyWindow(window);
}

CControlUI* CMenuElementUI::CreateControl() { return new (std::nothrow) CMenuElementUI(); }

LPCTSTR CMenuElementUI::GetClass() const { return L"MenuElementUI"; }

LPVOID CMenuElementUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"MenuElement") == 0) return static_cast<CMenuElementUI*>(this);
  return CListContainerElementUI::GetInterface(name);
}

void CMenuElementUI::SetIcon(LPCTSTR pstrIcon) { m_strIcon = pstrIcon != nullptr ? pstrIcon : L""; }

void CMenuElementUI::SetIconSize(LONG cx, LONG cy) { m_szIconSize = SIZE{cx, cy}; }

void CMenuElementUI::SetCheckItem(bool bCheckItem) { m_bCheckItem = bCheckItem; }

void CMenuElementUI::SetShowExpandArrow(bool bShow) { m_bShowExpandArrow = bShow; }

void CMenuElementUI::SetLineColor(DWORD dwColor) { m_dwLineColor = dwColor; }

void CMenuElementUI::SetLinePadding(RECT rcPadding) { m_rcLinePadding = rcPadding; }

void CMenuElementUI::SetLineType() {
  m_bLineType = true;
  // Only an unset or default height shrinks to that of a line; a height of 12 set earlier stays. A
  // height set afterwards replaces this one.
  if (m_cxyFixed.cy == 0 || m_cxyFixed.cy == kDefaultHeight) SetFixedHeight(kLineHeight);
  SetMouseChildEnabled(false);
  SetMouseEnabled(false);
  // A separator takes no input, and DoEvent also ignores a button release on a disabled item.
  SetEnabled(false);
}

SIZE CMenuElementUI::GetIconSize() const {
  SIZE size = m_szIconSize;
  if (m_pManager != nullptr) m_pManager->GetDpiScaler()->ScaleSize(&size);
  return size;
}

RECT CMenuElementUI::GetLinePadding() const { return ScaledRect(m_rcLinePadding); }

// The state lives in the observer's map under the item's name, not in the item, so it outlasts the
// control, and items of the same name share it. An item without a name always reads as unchecked.
bool CMenuElementUI::IsItemChecked() const {
  if (m_sName.IsEmpty()) return false;
  CUIStringPtrMap* map = CMenuWnd::GetMenuObserver().GetCheckStateMap();
  if (map == nullptr) return false;
  const auto* entry = static_cast<const MenuCheckEntry*>(map->Find(m_sName.GetData()));
  return entry != nullptr && entry->bChecked;
}

void CMenuElementUI::SetItemChecked(bool bChecked) {
  CMenuWnd::SetCheckEntry(m_sName.GetData(), bChecked);
}

void CMenuElementUI::ApplyInitialCheck(LPCTSTR pstrValue) {
  CUIStringPtrMap* map = CMenuWnd::GetMenuObserver().GetCheckStateMap();
  if (map == nullptr) return;
  const CUIString name = GetName();
  bool known = false;
  // The variable holds the result for the last key visited, so the search has to end at the first
  // match, which the returned true asks for.
  map->FindIf([&](LPCTSTR key, LPVOID /*data*/) {
    known = CompareNoCaseAscii(key, name.GetData()) == 0;
    return known;
  });
  // An entry already in the map wins over the attribute, so building the menu again does not undo
  // what the user toggled. The name must be set before this attribute is applied, since it is the
  // key.
  if (!known) SetItemChecked(ParseBoolValue(pstrValue));
}

void CMenuElementUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  auto is = [pstrName](LPCTSTR key) { return CompareNoCaseAscii(pstrName, key) == 0; };
  if (is(L"icon")) {
    SetIcon(pstrValue);
  } else if (is(L"iconsize")) {
    const SIZE size = ParseSizeValue(pstrValue);
    SetIconSize(size.cx, size.cy);
  } else if (is(L"checkitem")) {
    SetCheckItem(ParseBoolValue(pstrValue));
  } else if (is(L"ischeck")) {
    ApplyInitialCheck(pstrValue);
  } else if (is(L"linetype")) {
    // A false value changes nothing: it does not turn a separator back into a normal item.
    if (ParseBoolValue(pstrValue)) SetLineType();
  } else if (is(L"expland")) {
    SetShowExpandArrow(ParseBoolValue(pstrValue));
  } else if (is(L"linecolor")) {
    SetLineColor(CDrawEngine::ParseColor(pstrValue));
  } else if (is(L"linepadding")) {
    SetLinePadding(ParseRectValue(pstrValue));
  } else if (is(L"height")) {
    SetFixedHeight(ParseIntValue(pstrValue));
  } else {
    CListContainerElementUI::SetAttribute(pstrName, pstrValue);
  }
}

// Looks without changing anything, unlike ShowSubItems, so the mouse-leave path can use it freely.
bool CMenuElementUI::HasSubItems() const {
  for (int i = 0; i < m_items.GetSize(); ++i) {
    if (IsMenuElement(OwnItemAt(i))) return true;
  }
  return false;
}

bool CMenuElementUI::ShowSubItems() {
  bool found = false;
  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* child = OwnItemAt(i);
    if (!IsMenuElement(child)) continue;
    // Both flags are set because OnSubMenuClosed clears both. The result doubles as the test for a
    // leaf, where nothing is changed.
    child->SetVisible(true);
    child->SetInternVisible(true);
    found = true;
  }
  return found;
}

void CMenuElementUI::SelectInOwner(int iIndex) {
  if (m_pOwner != nullptr) m_pOwner->SelectItem(iIndex, true);
}

void CMenuElementUI::OpenSubMenu() {
  if (m_pSubMenuWnd != nullptr) return;
  auto* window = new CMenuWnd();
  // Stored before the broadcast and before Open, so that a call arriving during either finds a
  // sub-menu present and does not open a second one.
  m_pSubMenuWnd = window;
  // A sibling's sub-menu hangs below this item's window: it closes first.
  CMenuWnd::GetMenuObserver().BroadcastReverse(MenuBroadcastParam{
      kMenuCloseBelow, m_pManager != nullptr ? m_pManager->GetPaintWindow() : nullptr});
  if (!window->Open(this, L"", 0, 0, nullptr, nullptr, MenuAlignLeft | MenuAlignTop)) {
    // The pointer is cleared before the delete, so the item does not keep a freed window.
    m_pSubMenuWnd = nullptr;
    delete window;
  }
}

void CMenuElementUI::OnSubMenuClosed() {
  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* child = OwnItemAt(i);
    if (!IsMenuElement(child)) continue;
    // While the sub-menu is closed, the sub-items answer to the list that holds this item. Hiding
    // them also takes them out of EstimateSize, which would otherwise add their heights to the
    // item's own.
    ListItemOf(child)->SetOwner(GetParent());
    child->SetVisible(false);
    child->SetInternVisible(false);
  }
  m_pSubMenuWnd = nullptr;
  m_uButtonState &= ~kStatePushed;
  Invalidate();
}

// Shared by mouse entry and the right arrow key. An open sub-menu makes it return at once; without
// that, coming back to the item would broadcast a close for the very window it opened.
void CMenuElementUI::OnEnter() {
  if (m_pSubMenuWnd != nullptr) return;
  if (ShowSubItems()) {
    SelectInOwner(GetIndex());
    OpenSubMenu();
    return;
  }
  // Moving onto a leaf closes the sub-menus opened from this window.
  CMenuWnd::GetMenuObserver().BroadcastReverse(MenuBroadcastParam{
      kMenuCloseBelow, m_pManager != nullptr ? m_pManager->GetPaintWindow() : nullptr});
  SelectInOwner(GetIndex());
}

// Goes from the manager's root to the menu list and on to its window; where a step is absent, the
// answer is false.
bool CMenuElementUI::IsMenuClosing() const {
  CControlUI* root = m_pManager != nullptr ? m_pManager->GetRoot() : nullptr;
  auto* menu = root != nullptr ? static_cast<CMenuUI*>(root->GetInterface(L"Menu")) : nullptr;
  return menu != nullptr && menu->GetMenuWnd() != nullptr && menu->GetMenuWnd()->IsClosing();
}

void CMenuElementUI::PostMenuCommand() {
  CPaintManagerUI* main = CMenuWnd::GetMenuObserver().GetMainManager();
  const HWND window = m_pManager != nullptr ? m_pManager->GetPaintWindow() : nullptr;
  if (main == nullptr || window == nullptr || !::IsWindow(window) || IsMenuClosing()) return;
  // The message is handled after this call has returned, so it carries its own copies of the
  // texts, cut to the size of the arrays. A successful post hands the command over with the
  // message; a failed one leaves it here to be deleted.
  auto* command = new MenuCommand();
  CopyCut(command->szName, GetName());
  CopyCut(command->szUserData, GetUserData());
  CopyCut(command->szText, GetText());
  command->bChecked = IsItemChecked() ? 1 : 0;
  if (!::PostMessageW(main->GetPaintWindow(), MenuCommandMessage, reinterpret_cast<WPARAM>(command),
                      reinterpret_cast<LPARAM>(this))) {
    delete command;
  }
}

// The order matters. The toggle comes first so that the command reports the new state: a named
// item that was unchecked posts bChecked as 1. The post comes before the close broadcast because
// PostMenuCommand sends nothing once the menu is closing.
void CMenuElementUI::OnClick() {
  SetItemChecked(!IsItemChecked());
  PostMenuCommand();
  CMenuWnd::GetMenuObserver().BroadcastReverse(MenuBroadcastParam{
      kMenuCloseAll, m_pManager != nullptr ? m_pManager->GetPaintWindow() : nullptr});
}

void CMenuElementUI::DoEvent(ControlEvent& event) {
  switch (event.Type) {
    case UIEVENT_MOUSEENTER:
      CListContainerElementUI::DoEvent(event);
      OnEnter();
      return;
    case UIEVENT_MOUSELEAVE:
      // Only a leaf drops the selection. An item with sub-items stays selected while the mouse
      // travels into its sub-menu.
      if (!HasSubItems()) SelectInOwner(-1);
      CListContainerElementUI::DoEvent(event);
      return;
    case UIEVENT_BUTTONUP:
      if (!IsEnabled()) return;
      CListContainerElementUI::DoEvent(event);
      // A click on an item whose sub-menu is already open does nothing further.
      if (m_pSubMenuWnd != nullptr) return;
      if (ShowSubItems()) {
        OpenSubMenu();
      } else {
        OnClick();
      }
      return;
    case UIEVENT_KEYDOWN:
      if (event.chKey == VK_RIGHT) {
        OnEnter();
        return;
      }
      break;
    default:
      break;
  }
  CListContainerElementUI::DoEvent(event);
}

// The size comes from the visible children or, when they add no height, from the text plus
// padding. A fixed height then replaces the height, and a fixed width acts as a minimum. A text of
// 80 by 16 with paddings of 30, 2, 10 and 2 needs 120 by 20, which the default fixed size turns
// into 150 by 30.
SIZE CMenuElementUI::EstimateSize(SIZE szAvailable) {
  long long height = 0;
  int width = 0;
  for (int i = 0; i < m_items.GetSize(); ++i) {
    CControlUI* child = OwnItemAt(i);
    if (!child->IsVisible()) continue;
    const SIZE size = child->EstimateSize(szAvailable);
    height += size.cy;
    width = std::max<int>(width, size.cx);
  }
  SIZE size = {width, SaturatedInt(height)};
  const int fixed_width = GetFixedWidth();
  if (size.cy == 0 && m_pOwner != nullptr && m_pManager != nullptr &&
      m_pManager->GetPaintDC() != nullptr) {
    const ListInfo* info = m_pOwner->GetListInfo();
    const RECT padding = ScaledRect(info->rcTextPadding);
    // The text may use the larger of the offered and the fixed width, less the padding; the tall
    // bottom leaves room for wrapped lines.
    const RECT rc = SaturatedRect(
        padding.left, 0,
        static_cast<long long>(std::max<int>(szAvailable.cx, fixed_width)) - padding.right, 9999);
    const SIZE text = MeasureText(*info, rc);
    size.cx = SaturatedInt(static_cast<long long>(text.cx) + padding.left + padding.right);
    size.cy = SaturatedInt(static_cast<long long>(text.cy) + padding.top + padding.bottom);
  }
  if (GetFixedHeight() != 0) size.cy = GetFixedHeight();
  if (size.cx < fixed_width) size.cx = fixed_width;
  return size;
}

// Keeps the last measurement and reuses it while text, font, style and HTML mode are unchanged.
// The caller must have checked the manager and its paint DC, as neither is tested here.
SIZE CMenuElementUI::MeasureText(const ListInfo& info, const RECT& within) {
  const CUIString text = GetText();
  const HFONT font = m_pManager->GetFont(info.nFont);
  // DT_CALCRECT makes the draw calls below write the needed size into rc instead of drawing.
  const UINT style = info.uTextStyle | DT_CALCRECT;
  // The room matters only where lines break or end in an ellipsis; a single line is as wide as
  // its text, so the menu's second estimate, in the width the first one gave, shapes nothing.
  const bool room_matters = info.bShowHtml || (style & DT_END_ELLIPSIS) != 0 ||
                            ((style & DT_WORDBREAK) != 0 && (style & DT_SINGLELINE) == 0);
  const long long room = static_cast<long long>(within.right) - within.left;
  const TextMeasure* last = m_textMeasure ? &*m_textMeasure : nullptr;
  if (last != nullptr && (!room_matters || last->room == room) && last->font == font &&
      last->style == style && last->html == info.bShowHtml && last->text == text) {
    return last->size;
  }
  RECT rc = within;
  if (info.bShowHtml) {
    int links = 0;
    CDrawEngine::DrawHtmlText(m_pManager->GetPaintDC(), m_pManager, rc, text.GetData(),
                              info.dwTextColor, nullptr, nullptr, links, info.nFont, style);
  } else {
    CDrawEngine::DrawText(m_pManager->GetPaintDC(), m_pManager, rc, text.GetData(),
                          info.dwTextColor, info.nFont, style);
  }
  const SIZE size = {SaturatedInt(static_cast<long long>(rc.right) - rc.left),
                     SaturatedInt(static_cast<long long>(rc.bottom) - rc.top)};
  m_textMeasure = TextMeasure{text, font, style, info.bShowHtml, room, size};
  return size;
}

bool CMenuElementUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
  RECT visible;
  if (!::IntersectRect(&visible, &rcPaint, &m_rcItem)) return true;
  if (m_bLineType) {
    const RECT padding = GetLinePadding();
    // The line runs through the middle of the fixed height: an item at 40 with a height of 6 draws
    // it at 43.
    const int y = m_rcItem.top + GetFixedHeight() / 2;
    CDrawEngine::DrawLine(hDC,
                          RECT{m_rcItem.left + padding.left, y, m_rcItem.right - padding.right, y},
                          1, m_dwLineColor);
    return PaintScrollBars(hDC, rcPaint, pStopControl);
  }
  CClipRegion clip;
  CClipRegion::GenerateClip(hDC, visible, clip);
  // The background goes first, since anything painted before it would be covered; the icon and
  // arrow follow the text.
  DrawItemBk(hDC, m_rcItem);
  DrawItemText(hDC, m_rcItem);
  PaintIcon(hDC, m_rcItem);
  PaintExpandArrow(hDC, m_rcItem);
  if (!PaintChildren(hDC, rcPaint, pStopControl, &IsMenuElement)) return false;
  return PaintScrollBars(hDC, rcPaint, pStopControl);
}

void CMenuElementUI::DrawItemText(HDC hDC, const RECT& rcItem) {
  if (m_pOwner == nullptr) return;
  DrawListItemText(hDC, *this, *m_pOwner, (m_uButtonState & kListItemStateHot) != 0, IsSelected(),
                   rcItem, DT_SINGLELINE);
}

void CMenuElementUI::PaintIcon(HDC hDC, const RECT& /*rcItem*/) {
  // For a check item the icon serves as the check mark, so it appears only in the checked state;
  // other items show it regardless.
  if (m_strIcon.IsEmpty() || (m_bCheckItem && !IsItemChecked())) return;
  const SIZE icon = GetIconSize();
  const long long height = GetFixedHeight();
  // The icon is centred in the left text padding.
  const long long text_left =
      m_pOwner != nullptr ? Scaled(m_pOwner->GetListInfo()->rcTextPadding.left) : 0;
  // With a text padding of 30, a height of 30 and an icon of 16 by 16, both offsets are (30 - 16)
  // / 2 = 7, giving (7, 7, 23, 23). The offsets count from 0, not from the item's position.
  const long long left = (text_left - icon.cx) / 2;
  const long long top = (height - icon.cy) / 2;
  DrawImageOnPixels(hDC, m_strIcon.GetData(),
                    SaturatedRect(left, top, left + icon.cx, top + icon.cy));
}

void CMenuElementUI::PaintExpandArrow(HDC hDC, const RECT& /*rcItem*/) {
  if (!m_bShowExpandArrow || m_pManager == nullptr) return;
  LPCTSTR arrow = m_pManager->GetDefaultAttributeList(L"ExplandIcon");
  if (arrow == nullptr || arrow[0] == L'\0') return;
  const ImageDrawSpec* spec = m_pManager->GetImageDrawSpec(arrow, nullptr);
  if (spec == nullptr) return;
  // The image is fetched before drawing because its own width and height decide where the arrow
  // goes.
  const ImageEntry* image = m_pManager->GetOrAddImage(
      spec->sImageName.GetData(), spec->sResType.IsEmpty() ? nullptr : spec->sResType.GetData(),
      spec->dwMask, spec->bHSL);
  if (image == nullptr) return;
  const long long width = GetFixedWidth();
  const long long height = GetFixedHeight();
  // The gap to the right edge is a third of a scaled 20. Unscaled that is 6, so an 8 by 8 arrow in
  // an item of 150 by 30 lands at (136, 11, 144, 19).
  const long long gap = m_pManager->GetDpiScaler()->Scale(20) / 3;
  const long long top = (height - image->nY) / 2;
  DrawImageOnPixels(hDC, arrow,
                    SaturatedRect(width - image->nX - gap, top, width - gap, top + image->nY));
}

}  // namespace uifw
