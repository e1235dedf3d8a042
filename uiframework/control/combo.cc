// CComboUI: selection among its items, keyboard and wheel, activation of the drop-down, and the
// closed combo's images and text.
#include "uiframework/control/combo.h"

#include <cwchar>
#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/combo_wnd.h"
#include "uiframework/control/saturate.h"
#include "uiframework/control/text_style.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// The search is a case-sensitive substring match, so one attribute value can carry several words
// and unrelated text around them is ignored.
bool Contains(LPCTSTR value, LPCTSTR word) { return std::wcsstr(value, word) != nullptr; }

// DT_LEFT is zero, so left alignment is just the absence of the other two bits. The words are
// tested in turn on the same style and the later test wins: "left right" ends with DT_RIGHT set
// and DT_CENTER clear. A value with none of the words leaves the style as it was.
void ApplyAlign(UINT& style, LPCTSTR value) {
  if (Contains(value, L"left")) style &= ~(DT_CENTER | DT_RIGHT | DT_SINGLELINE);
  if (Contains(value, L"center")) {
    style &= ~DT_RIGHT;
    style |= DT_CENTER;
  }
  if (Contains(value, L"right")) {
    style &= ~(DT_CENTER | DT_SINGLELINE);
    style |= DT_RIGHT;
  }
}

// DT_TOP is zero too, so top is reached by clearing bits. Windows honours DT_VCENTER and DT_BOTTOM
// for single-line text alone, which is why both are set together with DT_SINGLELINE.
void ApplyVAlign(UINT& style, LPCTSTR value) {
  if (Contains(value, L"top")) {
    style &= ~(DT_VCENTER | DT_BOTTOM);
    style |= DT_SINGLELINE;
  }
  if (Contains(value, L"vcenter")) {
    style &= ~DT_BOTTOM;
    style |= DT_VCENTER | DT_SINGLELINE;
  }
  if (Contains(value, L"bottom")) {
    style &= ~DT_VCENTER;
    style |= DT_BOTTOM | DT_SINGLELINE;
  }
}

// Closes an open drop-down at once, so that the items are back before they change.
void CloseDropDown(CWindowWnd* window) {
  // SendMessageW returns once WM_CLOSE has been handled; a posted close would let the caller go on
  // while the popup still holds the items.
  if (window != nullptr && ::IsWindow(window->GetHWND())) {
    ::SendMessageW(window->GetHWND(), WM_CLOSE, 0, 0);
  }
}

}  // namespace

// This style belongs to the items in the list. The closed box is drawn with m_uTextStyle, which
// has its own default.
CComboUI::CComboUI() { m_ListInfo.uTextStyle = DT_VCENTER; }

// The popup calls back into its owner while it closes, so this must happen here, while the combo's
// members and its items still exist.
CComboUI::~CComboUI() { CloseDropDown(m_pWindow); }

// Yields null instead of throwing when there is no memory for the object.
CControlUI* CComboUI::CreateControl() { return new (std::nothrow) CComboUI(); }

LPCTSTR CComboUI::GetClass() const { return L"ComboUI"; }

// With two base classes the IListOwnerUI part has a different address from the combo itself. The
// result is an untyped pointer, so the cast must be made here and the caller must cast back to
// exactly the type it asked for.
LPVOID CComboUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"Combo") == 0) return static_cast<CComboUI*>(this);
  if (CompareNoCaseAscii(name, L"IListOwner") == 0) return static_cast<IListOwnerUI*>(this);
  return CContainerUI::GetInterface(name);
}

UINT CComboUI::GetControlFlags() const { return ControlFlagTabStop | ControlFlagSetCursor; }

bool CComboUI::Add(CControlUI* pControl) {
  // The count before the append is the index the new item will get: with three items present it is
  // numbered 3. Controls that are not list items are added without an owner or a number.
  if (IListItemUI* item = ListItemOf(pControl)) {
    item->SetOwner(this);
    item->SetIndex(GetCount());
  }
  return CContainerUI::Add(pControl);
}

bool CComboUI::AddAt(CControlUI* pControl, int iIndex) {
  // The insertion comes first, so a refused index leaves numbering and selection untouched.
  if (!CContainerUI::AddAt(pControl, iIndex)) return false;
  if (IListItemUI* item = ListItemOf(pControl)) {
    item->SetOwner(this);
    item->SetIndex(iIndex);
  }
  // The items behind the new one have moved up by one. Inserting at 1 among four items makes five,
  // and items 2 to 4 are renumbered.
  RenumberListItems(*this, iIndex + 1, GetCount() - 1);
  // The selection stays on the same item: with item 2 selected, an insertion at 1 or 2 makes it 3.
  // No selection, -1, is below a valid index and stays -1.
  if (m_iCurSel >= iIndex) ++m_iCurSel;
  return true;
}

bool CComboUI::Remove(CControlUI* pControl) {
  const int index = GetItemIndex(pControl);
  if (index < 0) return false;
  // The qualified call is not virtual, so an override of RemoveAt in a derived class is not
  // reached from here.
  return CComboUI::RemoveAt(index);
}

bool CComboUI::RemoveAt(int iIndex) {
  // The index is checked before the drop-down is closed, so a bad index does not shut an open
  // list.
  if (GetItemAt(iIndex) == nullptr) return false;
  CloseDropDown(m_pWindow);
  if (!CContainerUI::RemoveAt(iIndex)) return false;
  RenumberListItems(*this, iIndex, GetCount() - 1);
  // This runs after the renumbering, so the indexes the items carry already match their places
  // when the selection is settled.
  KeepSelectionAfterRemoval(*this, *this, m_iCurSel, iIndex);
  return true;
}

void CComboUI::RemoveAll() {
  CloseDropDown(m_pWindow);
  // The selection is dropped before the items go, so m_iCurSel does not refer to a removed item.
  // No "itemselect" is sent.
  m_iCurSel = -1;
  CContainerUI::RemoveAll();
}

bool CComboUI::SetItemIndex(CControlUI* pControl, int iNewIndex) {
  const int old_index = GetItemIndex(pControl);
  if (old_index < 0) return false;
  if (old_index == iNewIndex) return true;
  // The selected item is remembered by pointer because the move can shift its index even when
  // another item is the one moved.
  CControlUI* selected = GetItemAt(m_iCurSel);
  if (!CContainerUI::SetItemIndex(pControl, iNewIndex)) return false;
  // Just the span between the two places changes: moving item 4 to 1 renumbers 1 to 4, and so does
  // moving item 1 to 4.
  RenumberListItems(*this, old_index < iNewIndex ? old_index : iNewIndex,
                    old_index < iNewIndex ? iNewIndex : old_index);
  if (selected != nullptr) m_iCurSel = GetItemIndex(selected);
  return true;
}

int CComboUI::GetListType() { return kListTypeCombo; }

ListInfo* CComboUI::GetListInfo() { return &m_ListInfo; }

int CComboUI::GetCurSel() const { return m_iCurSel; }

// Deselects the old item, then selects the new one and reports the change with the old index. A
// negative index clears the selection and returns false without a notification. An index past the
// end is cut to the last item: 9 among four items selects 3.
bool CComboUI::SelectItem(int iIndex, bool bTakeFocus) {
  // Choosing the current item again counts as success but sends nothing, so listeners do not see a
  // change that did not happen.
  if (iIndex == m_iCurSel) return true;
  const int old_sel = m_iCurSel;
  if (m_iCurSel >= 0) {
    CControlUI* current = GetItemAt(m_iCurSel);
    if (current == nullptr) return false;
    if (IListItemUI* item = ListItemOf(current)) item->Select(false);
    m_iCurSel = -1;
  }
  if (iIndex < 0 || GetCount() == 0) return false;
  if (iIndex > GetCount() - 1) iIndex = GetCount() - 1;
  CControlUI* control = GetItemAt(iIndex);
  IListItemUI* item = ListItemOf(control);
  // By now the old item has been deselected, so refusing a disabled control or one that is not a
  // list item leaves the combo without a selection.
  if (item == nullptr || !control->IsEnabled()) return false;
  // The index is set before focus, selection and notification, so code that these reach and that
  // asks the combo already gets the new selection.
  m_iCurSel = iIndex;
  if (m_pWindow != nullptr || bTakeFocus) control->SetFocus();
  item->Select(true);
  if (m_pManager != nullptr) m_pManager->SendNotify(this, L"itemselect", m_iCurSel, old_sel);
  Invalidate();
  return true;
}

// Selection is single here, so a request to add to it replaces it.
bool CComboUI::SelectMultiItem(int iIndex, bool bTakeFocus) {
  return SelectItem(iIndex, bTakeFocus);
}

bool CComboUI::UnSelectItem(int /*iIndex*/, bool /*bOthers*/) { return false; }

void CComboUI::SelectAllItems() {}

void CComboUI::UnSelectAllItems() {}

// Opens the list unless it is already open, and returns true in both cases. The popup is not
// deleted here: it deletes itself after its last message and clears m_pWindow then.
bool CComboUI::Activate() {
  if (!CControlUI::Activate()) return false;
  // Sent before the popup is measured and filled, so a handler can still change the items and have
  // them shown. It is also sent when the list is already open.
  if (m_pManager != nullptr) m_pManager->SendNotify(this, L"predropdown");
  if (m_pWindow == nullptr) {
    auto* window = new CComboWnd();
    // Stored before Init, because creating the window already runs its message handler and the
    // combo must count as open by then.
    m_pWindow = window;
    window->Init(this);
    if (m_pManager != nullptr) m_pManager->SendNotify(this, L"dropdown");
    Invalidate();
  }
  return true;
}

CUIString CComboUI::GetText() const {
  // Without a selection the combo shows its own text, which can serve as a prompt.
  if (m_iCurSel < 0) return CContainerUI::GetText();
  CControlUI* selected = GetItemAt(m_iCurSel);
  return selected != nullptr ? selected->GetText() : CContainerUI::GetText();
}

void CComboUI::SetPos(RECT rc, bool bNeedInvalidate) {
  if (::EqualRect(&rc, &m_rcItem)) return;
  // The popup was placed for the old rectangle, so it is closed when the combo moves or changes
  // size.
  if (m_pWindow != nullptr) m_pWindow->Close(1);
  // The closed combo does not show its items as children, so they get empty rectangles and the
  // container's layout is bypassed by calling CControlUI directly.
  for (int i = 0; i < GetCount(); ++i) GetItemAt(i)->SetPos(RECT{0, 0, 0, 0}, false);
  CControlUI::SetPos(rc, bNeedInvalidate);
}

void CComboUI::Move(SIZE szOffset, bool bNeedInvalidate) {
  // Calls CControlUI directly, past the container, so the items are not moved from here.
  CControlUI::Move(szOffset, bNeedInvalidate);
}

void CComboUI::SetEnabled(bool enable) {
  CContainerUI::SetEnabled(enable);
  // Drops hot, pushed and captured together, so a button release that arrives after disabling
  // finds no capture and does nothing. The test asks IsEnabled for the resulting state instead of
  // relying on the argument.
  if (!IsEnabled()) m_uButtonState = 0;
}

void CComboUI::DoEvent(ControlEvent& event) {
  if (PassOnMouseEvent<CContainerUI>(*this, m_pParent, event)) return;
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
      Invalidate();
      break;
    case UIEVENT_BUTTONDOWN:
      if (IsEnabled()) {
        Activate();
        // The pushed bit stays on after the button is released, so the box looks pressed while its
        // list is open. The popup's OnFinalMessage takes it off.
        m_uButtonState |= kStatePushed | kStateCaptured;
      }
      return;
    case UIEVENT_BUTTONUP:
      if ((m_uButtonState & kStateCaptured) != 0) {
        m_uButtonState &= ~kStateCaptured;
        Invalidate();
      }
      return;
    case UIEVENT_MOUSEMOVE:
      return;
    case UIEVENT_KEYDOWN:
      switch (event.chKey) {
        case VK_PRIOR:
        case VK_UP:
          SelectItem(FindSelectable(m_iCurSel - 1, false));
          return;
        case VK_NEXT:
        case VK_DOWN:
          SelectItem(FindSelectable(m_iCurSel + 1, true));
          return;
        case VK_HOME:
          SelectItem(FindSelectable(0, false));
          return;
        case VK_END:
          SelectItem(FindSelectable(GetCount() - 1, true));
          return;
        case VK_F4:
          Activate();
          return;
        default:
          break;
      }
      break;
    case UIEVENT_SCROLLWHEEL:
      if (m_bScrollSelect) {
        // The direction is expected as a scroll code in the low word, not as a raw wheel delta;
        // the popup builds its wheel events in the same form.
        const bool down = LOWORD(event.wParam) == SB_LINEDOWN;
        SelectItem(down ? FindSelectable(m_iCurSel + 1, true)
                        : FindSelectable(m_iCurSel - 1, false));
      }
      return;
    case UIEVENT_CONTEXTMENU:
      return;
    case UIEVENT_MOUSEENTER:
      if (::PtInRect(&m_rcItem, event.ptMouse)) {
        m_uButtonState |= kStateHot;
        Invalidate();
      }
      return;
    case UIEVENT_MOUSELEAVE:
      if ((m_uButtonState & kStateHot) != 0) {
        m_uButtonState &= ~kStateHot;
        Invalidate();
      }
      return;
    default:
      break;
  }
  // Focus changes and unhandled keys get here as well, while the cases that return keep their
  // events from the base class.
  CControlUI::DoEvent(event);
}

SIZE CComboUI::EstimateSize(SIZE szAvailable) {
  // A fixed height goes to the base class. Otherwise the height follows the default font: a text
  // height of 16 gives 28, and without a manager it is 12.
  if (m_cxyFixed.cy != 0) return CControlUI::EstimateSize(szAvailable);
  const int font_height = m_pManager != nullptr ? m_pManager->GetDefaultFontInfo()->tm.tmHeight : 0;
  return SIZE{m_cxyFixed.cx, font_height + 12};
}

bool CComboUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
  return CControlUI::DoPaint(hDC, rcPaint, pStopControl);
}

void CComboUI::PaintStatusImage(HDC hDC) {
  // Focus and enabling are read afresh at paint time, so these two bits are right even if they
  // changed without an event that updates m_uButtonState.
  if (IsFocused()) {
    m_uButtonState |= kStateFocused;
  } else {
    m_uButtonState &= ~kStateFocused;
  }
  if (!IsEnabled()) {
    m_uButtonState |= kStateDisabled;
  } else {
    m_uButtonState &= ~kStateDisabled;
  }
  // Disabled goes before pushed, pushed before hot, hot before focused. State 0x19, which is
  // pushed, hot and focused, picks the pushed image. If that image is unset or fails to draw, the
  // normal image is used.
  const CUIString* state_image = (m_uButtonState & kStateDisabled) != 0  ? &m_sDisabledImage
                                 : (m_uButtonState & kStatePushed) != 0  ? &m_sPushedImage
                                 : (m_uButtonState & kStateHot) != 0     ? &m_sHotImage
                                 : (m_uButtonState & kStateFocused) != 0 ? &m_sFocusedImage
                                                                         : nullptr;
  if (state_image != nullptr && !state_image->IsEmpty() && DrawImage(hDC, state_image->GetData())) {
    return;
  }
  if (!m_sNormalImage.IsEmpty()) DrawImage(hDC, m_sNormalImage.GetData());
}

void CComboUI::PaintText(HDC hDC) {
  if (m_pManager == nullptr) return;
  // Zero stands for "not set". The manager's default is stored in the member at the first paint,
  // so a later change of the default does not reach this combo.
  if (m_dwTextColor == 0) m_dwTextColor = m_pManager->GetDefaultFontColor();
  if (m_dwDisabledTextColor == 0) m_dwDisabledTextColor = m_pManager->GetDefaultDisabledColor();
  RECT rc = DeflatedRect(m_rcItem, m_rcTextPadding);
  const CUIString text = GetText();
  if (text.IsEmpty()) return;
  const DWORD color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
  if (m_bShowHtml) {
    int links = 0;
    // No buffers for link areas are passed, so links in the text are drawn but their places are
    // not collected.
    CDrawEngine::DrawHtmlText(hDC, m_pManager, rc, text.GetData(), color, nullptr, nullptr, links,
                              m_iFont, m_uTextStyle);
  } else {
    CDrawEngine::DrawText(hDC, m_pManager, rc, text.GetData(), color, m_iFont, m_uTextStyle);
  }
}

void CComboUI::SetShowShadow(bool bShow) {
  // The popup reads this flag when it is created, so a change applies from the next opening.
  if (m_bShowShadow == bShow) return;
  m_bShowShadow = bShow;
  Invalidate();
}

void CComboUI::SetTextColor(DWORD dwTextColor) {
  m_dwTextColor = dwTextColor;
  Invalidate();
}

void CComboUI::SetDisabledTextColor(DWORD dwTextColor) {
  m_dwDisabledTextColor = dwTextColor;
  Invalidate();
}

void CComboUI::SetFont(int index) {
  m_iFont = index;
  Invalidate();
}

void CComboUI::SetTextPadding(RECT rc) {
  m_rcTextPadding = rc;
  Invalidate();
}

void CComboUI::SetShowHtml(bool bShowHtml) {
  if (m_bShowHtml == bShowHtml) return;
  m_bShowHtml = bShowHtml;
  Invalidate();
}

void CComboUI::SetImage(CUIString& image, LPCTSTR pStrImage) {
  image = pStrImage;
  Invalidate();
}

void CComboUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  // A missing value is treated as empty text, so the parsers and setters below do not get a null
  // pointer.
  if (pstrValue == nullptr) pstrValue = L"";
  auto is = [pstrName](LPCTSTR name) { return CompareNoCaseAscii(pstrName, name) == 0; };
  if (is(L"align")) {
    ApplyAlign(m_uTextStyle, pstrValue);
  } else if (is(L"valign")) {
    ApplyVAlign(m_uTextStyle, pstrValue);
  } else if (is(L"endellipsis")) {
    SetStyleBits(m_uTextStyle, DT_END_ELLIPSIS, ParseBoolValue(pstrValue));
  } else if (is(L"wordbreak")) {
    ApplyWordBreak(m_uTextStyle, ParseBoolValue(pstrValue));
  } else if (is(L"font")) {
    SetFont(ParseIntValue(pstrValue));
  } else if (is(L"textcolor")) {
    SetTextColor(CDrawEngine::ParseColor(pstrValue));
  } else if (is(L"disabledtextcolor")) {
    SetDisabledTextColor(CDrawEngine::ParseColor(pstrValue));
  } else if (is(L"textpadding")) {
    SetTextPadding(ParseRectValue(pstrValue));
  } else if (is(L"showhtml")) {
    SetShowHtml(ParseBoolValue(pstrValue));
  } else if (is(L"showshadow")) {
    SetShowShadow(ParseBoolValue(pstrValue));
  } else if (is(L"normalimage")) {
    SetImage(m_sNormalImage, pstrValue);
  } else if (is(L"hotimage")) {
    SetImage(m_sHotImage, pstrValue);
  } else if (is(L"pushedimage")) {
    SetImage(m_sPushedImage, pstrValue);
  } else if (is(L"focusedimage")) {
    SetImage(m_sFocusedImage, pstrValue);
  } else if (is(L"disabledimage")) {
    SetImage(m_sDisabledImage, pstrValue);
  } else if (is(L"scrollselect")) {
    SetScrollSelect(ParseBoolValue(pstrValue));
  } else if (is(L"dropbox")) {
    SetDropBoxAttributeList(pstrValue);
  } else if (is(L"dropboxsize")) {
    SetDropBoxSize(ParseSizeValue(pstrValue));
  } else if (is(L"dropboxinset")) {
    SetDropBoxInset(ParseRectValue(pstrValue));
  } else {
    // The combo's own keys were tested first and win over a list key of the same name. Keys that
    // neither knows go on to the container.
    switch (SetListInfoAttribute(m_ListInfo, pstrName, pstrValue, false)) {
      case ListInfoKey::kNone:
        CContainerUI::SetAttribute(pstrName, pstrValue);
        return;
      case ListInfoKey::kFont:
      case ListInfoKey::kTextColor:
      case ListInfoKey::kTextPadding:
      case ListInfoKey::kShowHtml:
        Invalidate();
        return;
      default:
        return;
    }
  }
}

}  // namespace uifw
