// CListContainerHeaderItemUI: caption clicks, separator drags, the column's check box and the
// caption's images and text.
#include "uiframework/control/list_container_header_item.h"

#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/list_header_item.h"
#include "uiframework/control/saturate.h"
#include "uiframework/control/text_style.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

// Runs a column header that can hold controls: it reacts to clicks and separator drags, keeps an
// optional check box and paints images and caption. An event goes to the check box first, if the
// column is checkable, then to the handling shared by header items, and last to the container.
// These steps record their result in m_uButtonState and the check box, which the paint methods
// read. The constructor's minimum width of 16 keeps a column from being laid out away to nothing.
CListContainerHeaderItemUI::CListContainerHeaderItemUI() { m_cxyMin.cx = 16; }

CListContainerHeaderItemUI::~CListContainerHeaderItemUI() = default;

CControlUI* CListContainerHeaderItemUI::CreateControl() {
  return new (std::nothrow) CListContainerHeaderItemUI();
}

LPCTSTR CListContainerHeaderItemUI::GetClass() const { return L"ListContainerHeaderItemUI"; }

LPVOID CListContainerHeaderItemUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"ListContainerHeaderItem") == 0) return this;
  return CContainerUI::GetInterface(name);
}

UINT CListContainerHeaderItemUI::GetControlFlags() const {
  // Without a separator, or when disabled, there is no strip to drag and so no need for a cursor
  // of its own.
  return (IsEnabled() && m_iSepWidth != 0) ? ControlFlagSetCursor : 0;
}

void CListContainerHeaderItemUI::SetEnabled(bool enable) {
  CContainerUI::SetEnabled(enable);
  if (!IsEnabled()) m_uButtonState = 0;
}

void CListContainerHeaderItemUI::SetDraggable(bool bDraggable) {
  m_bDraggable = bDraggable;
  // Clearing the captured bit ends a separator drag that is under way when dragging is switched
  // off.
  if (!m_bDraggable) m_uButtonState &= ~kStateCaptured;
}

void CListContainerHeaderItemUI::SetTextPadding(RECT rc) {
  m_rcTextPadding = rc;
  Invalidate();
}

void CListContainerHeaderItemUI::SetShowHtml(bool bShowHtml) {
  if (m_bShowHtml == bShowHtml) return;
  m_bShowHtml = bShowHtml;
  Invalidate();
}

void CListContainerHeaderItemUI::SetImage(CUIString& image, LPCTSTR pStrImage) {
  image = pStrImage;
  Invalidate();
}

void CListContainerHeaderItemUI::SetCheck(bool bCheck) {
  // Repaints only if the check box answers true, which spares a paint for calls that leave it as
  // it was.
  if (m_checkBox.SetCheck(bCheck)) Invalidate();
}

RECT CListContainerHeaderItemUI::GetThumbRect() const {
  return HeaderThumbRect(m_rcItem, m_iSepWidth);
}

void CListContainerHeaderItemUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  // A missing value becomes an empty string, so the parsers and setters below don't have to deal
  // with null.
  if (pstrValue == nullptr) pstrValue = L"";
  auto is = [pstrName](LPCTSTR name) { return CompareNoCaseAscii(pstrName, name) == 0; };
  if (is(L"dragable")) {
    SetDraggable(ParseBoolValue(pstrValue));
  } else if (is(L"sepwidth")) {
    SetSeparatorWidth(ParseIntValue(pstrValue));
  } else if (is(L"align")) {
    ApplyHorizontalAlign(m_uTextStyle, pstrValue);
  } else if (is(L"endellipsis")) {
    SetStyleBits(m_uTextStyle, DT_END_ELLIPSIS, ParseBoolValue(pstrValue));
  } else if (is(L"font")) {
    SetFont(ParseIntValue(pstrValue));
  } else if (is(L"textcolor")) {
    SetTextColor(CDrawEngine::ParseColor(pstrValue));
  } else if (is(L"textpadding")) {
    SetTextPadding(ParseRectValue(pstrValue));
  } else if (is(L"showhtml")) {
    SetShowHtml(ParseBoolValue(pstrValue));
  } else if (is(L"normalimage")) {
    SetNormalImage(pstrValue);
  } else if (is(L"hotimage")) {
    SetHotImage(pstrValue);
  } else if (is(L"pushedimage")) {
    SetPushedImage(pstrValue);
  } else if (is(L"focusedimage")) {
    SetFocusedImage(pstrValue);
  } else if (is(L"sepimage")) {
    SetSepImage(pstrValue);
  } else if (is(L"editable")) {
    SetColumnEditable(ParseBoolValue(pstrValue));
  } else if (is(L"comboable")) {
    SetColumnComboable(ParseBoolValue(pstrValue));
  } else if (is(L"checkable")) {
    SetColumnCheckable(ParseBoolValue(pstrValue));
  } else if (!m_checkBox.SetAttribute(pstrName, pstrValue)) {
    CContainerUI::SetAttribute(pstrName, pstrValue);
  }
}

void CListContainerHeaderItemUI::HandleCheckBoxEvent(const ControlEvent& event) {
  const ListExCheckBox::EventResult result =
      m_checkBox.HandleEvent(event, GetCheckBoxRect(), /*hot_on_move=*/true);
  // Any result but kIgnored leads to the repaint at the end, while the notification is sent only
  // for a toggle.
  if (result == ListExCheckBox::EventResult::kIgnored) return;
  if (result == ListExCheckBox::EventResult::kToggled && m_pParent != nullptr &&
      m_pManager != nullptr) {
    // The column's index is looked up in the parent at the time of the toggle, so it stays right
    // after columns are moved. It remains -1 if the parent is no container, and a receiver has to
    // cast the WPARAM back to int to see that. The LPARAM is 1 for checked and 0 for unchecked.
    int index = -1;
    if (auto* parent = static_cast<CContainerUI*>(m_pParent->GetInterface(L"Container"))) {
      index = parent->GetItemIndex(this);
    }
    m_pManager->SendNotify(this, L"listheaditemchecked", static_cast<WPARAM>(index),
                           IsChecked() ? 1 : 0);
  }
  Invalidate();
}

void CListContainerHeaderItemUI::DoEvent(ControlEvent& event) {
  if (PassOnMouseEvent<CContainerUI>(*this, m_pParent, event)) return;
  // The check box sees the event without using it up; the header handling below runs in either
  // case.
  if (m_bCheckable) HandleCheckBoxEvent(event);
  if (DoHeaderItemEvent(*this, event,
                        {m_uButtonState, m_ptLastMouse, m_cxyFixed.cx, m_iSepWidth, m_bDraggable},
                        L"listheaderclick")) {
    return;
  }
  CContainerUI::DoEvent(event);
}

SIZE CListContainerHeaderItemUI::EstimateSize(SIZE szAvailable) {
  // A fixed height is left to the plain control estimate. Otherwise the height follows the default
  // font, not the one set by SetFont: a font height of 16 gives 30, and without a manager the
  // result is 14.
  if (m_cxyFixed.cy != 0) return CControlUI::EstimateSize(szAvailable);
  const int font_height = m_pManager != nullptr ? m_pManager->GetDefaultFontInfo()->tm.tmHeight : 0;
  return SIZE{GetFixedWidth(), font_height + 14};
}

void CListContainerHeaderItemUI::PaintStatusImage(HDC hDC) {
  // The focus bit is refreshed from IsFocused at each paint, as the images are chosen from
  // m_uButtonState; don't rely on it between paints.
  if (IsFocused()) {
    m_uButtonState |= kStateFocused;
  } else {
    m_uButtonState &= ~kStateFocused;
  }
  PaintHeaderImages(*this, hDC, m_uButtonState, m_sNormalImage, m_sHotImage, m_sPushedImage,
                    m_sFocusedImage, m_sSepImage, GetThumbRect());
  // Painted after the header images so that the box lies on top of them.
  if (m_bCheckable) {
    m_checkBox.Paint(hDC, m_pManager, m_rcPaint, GetCheckBoxRect(), IsFocused(), IsEnabled());
  }
}

void CListContainerHeaderItemUI::PaintText(HDC hDC) {
  if (m_pManager == nullptr) return;
  // Color 0 means not set. The default is stored at the first paint, so a later change of the
  // manager's default doesn't reach this item unless the color is set to 0 again.
  if (m_dwTextColor == 0) m_dwTextColor = m_pManager->GetDefaultFontColor();
  RECT rc = DeflatedRect(m_rcItem, m_rcTextPadding);
  // The caption starts to the right of the check box: an item at 100 with a left padding of 2 and
  // a box 16 wide has its text begin at 118.
  if (m_bCheckable) rc.left = SaturatedInt(static_cast<long long>(rc.left) + GetCheckBoxWidth());
  PaintHeaderCaption(hDC, m_pManager, rc, GetText(), m_dwTextColor, m_iFont,
                     m_uTextStyle | DT_SINGLELINE, m_bShowHtml);
}

}  // namespace uifw
