// CListHeaderItemUI: caption clicks, separator drags and the caption's images and text.
#include "uiframework/control/list_header_item.h"

#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/saturate.h"
#include "uiframework/control/text_style.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

CListHeaderItemUI::CListHeaderItemUI() { m_cxyMin.cx = 16; }

CListHeaderItemUI::~CListHeaderItemUI() = default;

CControlUI* CListHeaderItemUI::CreateControl() { return new (std::nothrow) CListHeaderItemUI(); }

LPCTSTR CListHeaderItemUI::GetClass() const { return L"ListHeaderItemUI"; }

LPVOID CListHeaderItemUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"ListHeaderItem") == 0) return this;
  return CContainerUI::GetInterface(name);
}

UINT CListHeaderItemUI::GetControlFlags() const {
  return (IsEnabled() && m_iSepWidth != 0) ? ControlFlagSetCursor : 0;
}

void CListHeaderItemUI::SetEnabled(bool enable) {
  CContainerUI::SetEnabled(enable);
  if (!IsEnabled()) m_uButtonState = 0;
}

void CListHeaderItemUI::SetDragable(bool bDragable) {
  m_bDragable = bDragable;
  if (!m_bDragable) m_uButtonState &= ~kStateCaptured;
}

void CListHeaderItemUI::SetTextPadding(RECT rc) {
  m_rcTextPadding = rc;
  Invalidate();
}

void CListHeaderItemUI::SetShowHtml(bool bShowHtml) {
  if (m_bShowHtml == bShowHtml) return;
  m_bShowHtml = bShowHtml;
  Invalidate();
}

void CListHeaderItemUI::SetImage(CUIString& image, LPCTSTR pStrImage) {
  image = pStrImage;
  Invalidate();
}

RECT CListHeaderItemUI::GetThumbRect() const {
  const long long separator = m_iSepWidth;
  if (separator >= 0) {
    return RECT{SaturatedInt(m_rcItem.right - separator), m_rcItem.top, m_rcItem.right,
                m_rcItem.bottom};
  }
  return RECT{m_rcItem.left, m_rcItem.top, SaturatedInt(m_rcItem.left - separator),
              m_rcItem.bottom};
}

RECT CListHeaderItemUI::GetDragRect() const {
  RECT rc = GetThumbRect();
  if (m_iSepWidth >= 0) {
    rc.left -= 4;
  } else {
    rc.right += 4;
  }
  return rc;
}

void CListHeaderItemUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  if (pstrValue == nullptr) pstrValue = L"";
  auto is = [pstrName](LPCTSTR name) { return CompareNoCaseAscii(pstrName, name) == 0; };
  if (is(L"dragable")) {
    SetDragable(ParseBoolValue(pstrValue));
  } else if (is(L"sepwidth")) {
    SetSepWidth(ParseIntValue(pstrValue));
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
    SetImage(m_sNormalImage, pstrValue);
  } else if (is(L"hotimage")) {
    SetImage(m_sHotImage, pstrValue);
  } else if (is(L"pushedimage")) {
    SetImage(m_sPushedImage, pstrValue);
  } else if (is(L"focusedimage")) {
    SetImage(m_sFocusedImage, pstrValue);
  } else if (is(L"sepimage")) {
    SetImage(m_sSepImage, pstrValue);
  } else if (is(L"scale")) {
    SetScale(ParseIntValue(pstrValue));
  } else {
    CContainerUI::SetAttribute(pstrName, pstrValue);
  }
}

void CListHeaderItemUI::DoEvent(ControlEvent& event) {
  const bool mouse = event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND;
  if (!IsMouseEnabled() && mouse) {
    if (m_pParent != nullptr) {
      m_pParent->DoEvent(event);
    } else {
      CContainerUI::DoEvent(event);
    }
    return;
  }
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
      Invalidate();
      break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK: {
      if (!IsEnabled()) return;
      const RECT drag = GetDragRect();
      if (::PtInRect(&drag, event.ptMouse)) {
        if (m_bDragable) {
          m_uButtonState |= kStateCaptured;
          m_ptLastMouse = event.ptMouse;
        }
      } else {
        m_uButtonState |= kStatePushed;
        if (m_pManager != nullptr) m_pManager->SendNotify(this, L"headerclick");
        Invalidate();
      }
      return;
    }
    case UIEVENT_MOUSEMOVE: {
      if ((m_uButtonState & kStateCaptured) == 0) return;
      RECT rc = m_rcItem;
      const int moved = m_ptLastMouse.x - event.ptMouse.x;
      if (m_iSepWidth >= 0) {
        rc.right -= moved;
      } else {
        rc.left -= moved;
      }
      const int width = rc.right - rc.left - GetPadding().right;
      if (width > GetMinWidth()) {
        m_cxyFixed.cx =
            m_pManager != nullptr ? m_pManager->GetDpiScaler()->ScaleBack(width) : width;
        m_ptLastMouse = event.ptMouse;
        if (m_pParent != nullptr) m_pParent->NeedParentUpdate();
      }
      return;
    }
    case UIEVENT_BUTTONUP:
      if ((m_uButtonState & kStateCaptured) != 0) {
        m_uButtonState &= ~kStateCaptured;
        if (m_pParent != nullptr) m_pParent->NeedParentUpdate();
      } else if ((m_uButtonState & kStatePushed) != 0) {
        m_uButtonState &= ~kStatePushed;
        Invalidate();
      }
      return;
    case UIEVENT_SETCURSOR: {
      const RECT drag = GetDragRect();
      if (IsEnabled() && m_bDragable && ::PtInRect(&drag, event.ptMouse)) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
        return;
      }
      break;
    }
    case UIEVENT_MOUSEENTER:
      if (IsEnabled()) {
        m_uButtonState |= kStateHot;
        Invalidate();
      }
      return;
    case UIEVENT_MOUSELEAVE:
      if (IsEnabled()) {
        m_uButtonState &= ~kStateHot;
        Invalidate();
      }
      return;
    default:
      break;
  }
  CContainerUI::DoEvent(event);
}

SIZE CListHeaderItemUI::EstimateSize(SIZE szAvailable) {
  if (m_cxyFixed.cy != 0) return CControlUI::EstimateSize(szAvailable);
  const int font_height = m_pManager != nullptr ? m_pManager->GetDefaultFontInfo()->tm.tmHeight : 0;
  return SIZE{m_cxyFixed.cx, font_height + 14};
}

void CListHeaderItemUI::PaintStatusImage(HDC hDC) {
  if (IsFocused()) {
    m_uButtonState |= kStateFocused;
  } else {
    m_uButtonState &= ~kStateFocused;
  }
  if ((m_uButtonState & (kStatePushed | kStateHot | kStateFocused)) != 0) {
    const CUIString& state_image = (m_uButtonState & kStatePushed) != 0 ? m_sPushedImage
                                   : (m_uButtonState & kStateHot) != 0  ? m_sHotImage
                                                                        : m_sFocusedImage;
    if (state_image.IsEmpty() && !m_sNormalImage.IsEmpty()) {
      DrawImage(hDC, m_sNormalImage.GetData());
    }
    if (!state_image.IsEmpty()) DrawImage(hDC, state_image.GetData());
  } else if (!m_sNormalImage.IsEmpty()) {
    DrawImage(hDC, m_sNormalImage.GetData());
  }

  if (m_sSepImage.IsEmpty()) return;
  const RECT thumb = GetThumbRect();
  m_sSepImageModify.FormatShort(L"dest='%d,%d,%d,%d'", thumb.left - m_rcItem.left,
                                thumb.top - m_rcItem.top, thumb.right - m_rcItem.left,
                                thumb.bottom - m_rcItem.top);
  DrawImage(hDC, m_sSepImage.GetData(), m_sSepImageModify.GetData());
}

void CListHeaderItemUI::PaintText(HDC hDC) {
  if (m_pManager == nullptr) return;
  if (m_dwTextColor == 0) m_dwTextColor = m_pManager->GetDefaultFontColor();
  RECT rc = DeflatedRect(m_rcItem, m_rcTextPadding);
  const CUIString text = GetText();
  if (text.IsEmpty()) return;
  if (m_bShowHtml) {
    int links = 0;
    CDrawEngine::DrawHtmlText(hDC, m_pManager, rc, text.GetData(), m_dwTextColor, nullptr, nullptr,
                              links, m_iFont, m_uTextStyle);
  } else {
    CDrawEngine::DrawText(hDC, m_pManager, rc, text.GetData(), m_dwTextColor, m_iFont,
                          m_uTextStyle);
  }
}

}  // namespace uifw
