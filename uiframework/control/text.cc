// CTextUI: a word-wrapping label whose HTML-like links answer the mouse and send "link".
#include "uiframework/control/text.h"

#include <new>

#include "uiframework/control/saturate.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

// Paints label text and keeps what the mouse handling needs from that paint. PaintText lets the
// HTML drawing fill the link rectangles, targets and count; HitLink and DoEvent then work on that
// record alone, so links answer as they were last painted. A release over a link sends its index,
// which GetLinkContent turns into the target. EstimateSize measures the text separately and leaves
// the record as it is.
CTextUI::CTextUI() {
  m_rcTextPadding = RECT{2, 0, 2, 0};
  m_uTextStyle = DT_WORDBREAK;
}

CTextUI::~CTextUI() = default;

CControlUI* CTextUI::CreateControl() { return new (std::nothrow) CTextUI(); }

LPCTSTR CTextUI::GetClass() const { return L"TextUI"; }

LPVOID CTextUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"Text") == 0) return this;
  return CLabelUI::GetInterface(name);
}

// With no recorded links or while disabled, the cursor flag is left out, so the hand cursor is
// bound to links that can be clicked.
UINT CTextUI::GetControlFlags() const {
  return IsEnabled() && m_nLinks > 0 ? ControlFlagSetCursor : 0;
}

CUIString CTextUI::GetLinkContent(int index) const {
  if (index < 0 || index >= m_nLinks) return CUIString();
  return m_sLinks[index];
}

// The lowest index wins where rectangles overlap. The scan stops at m_nLinks because later slots
// may still hold links of an earlier paint.
int CTextUI::HitLink(POINT pt) const {
  for (int i = 0; i < m_nLinks; ++i) {
    if (::PtInRect(&m_rcLinks[i], pt)) return i;
  }
  return -1;
}

void CTextUI::DoEvent(ControlEvent& event) {
  if (PassOnMouseEvent<CLabelUI>(*this, m_pParent, event)) return;
  const int hit = HitLink(event.ptMouse);
  switch (event.Type) {
    case UIEVENT_SETCURSOR:
      if (hit >= 0) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return;
      }
      break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      if (IsEnabled() && hit >= 0) {
        Invalidate();
        return;
      }
      break;
    case UIEVENT_BUTTONUP:
      if (IsEnabled() && hit >= 0) {
        // The index travels with the notification, so a receiver can fetch the target through
        // GetLinkContent.
        if (m_pManager != nullptr) m_pManager->SendNotify(this, L"link", hit);
        return;
      }
      break;
    case UIEVENT_CONTEXTMENU:
      return;
    case UIEVENT_MOUSEMOVE:
      // Repainting only on a change of link keeps moves within one link cheap. Leaving a link for
      // plain text also counts, as hit is then -1.
      if (m_nLinks > 0 && IsEnabled() && hit != m_nHoverLink) {
        m_nHoverLink = hit;
        Invalidate();
        return;
      }
      break;
    case UIEVENT_MOUSELEAVE:
      if (m_nLinks > 0 && IsEnabled() && m_nHoverLink != -1) {
        m_nHoverLink = -1;
        Invalidate();
        return;
      }
      break;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

SIZE CTextUI::EstimateSize(SIZE szAvailable) {
  if (m_bAutoCalcWidth && m_pManager != nullptr) {
    const RECT padding = GetTextPadding();
    // The rectangle starts out very wide so that the text is measured with little wrapping. With
    // paddings of 2 it runs from 2 to 9997; text 50 pixels wide brings right to 52, and the width
    // below becomes 52 - 2 + 2 + 2 = 54.
    RECT rc = SaturatedRect(padding.left, 0, 9999LL - padding.right, 9999);
    const CUIString text = GetText();
    const UINT style = m_uTextStyle | DT_CALCRECT;
    if (m_bShowHtml) {
      int links = 0;
      CDrawEngine::DrawHtmlText(m_pManager->GetPaintDC(), m_pManager, rc, text.GetData(),
                                m_dwTextColor, nullptr, nullptr, links, m_iFont, style);
    } else {
      CDrawEngine::DrawText(m_pManager->GetPaintDC(), m_pManager, rc, text.GetData(), m_dwTextColor,
                            m_iFont, style);
    }
    const int width =
        SaturatedInt(static_cast<long long>(rc.right) - rc.left + padding.left + padding.right);
    // Written directly: asking the parent for a new layout from inside a layout would loop.
    m_cxyFixed.cx = m_pManager->GetDpiScaler()->ScaleBack(width);
  }
  return CControlUI::EstimateSize(szAvailable);
}

void CTextUI::PaintText(HDC hDC) {
  const CUIString text = GetText();
  if (text.IsEmpty()) {
    // Without this, the links of the previous text would still answer the mouse.
    m_nLinks = 0;
    return;
  }
  TakeDefaultTextColors();
  // Goes in by reference as the capacity of m_rcLinks and m_sLinks, so it has to be reset before
  // each HTML draw.
  m_nLinks = kMaxLinks;
  RECT rc = DeflatedRect(m_rcItem, m_rcTextPadding);
  if ((m_uTextStyle & DT_END_ELLIPSIS) != 0) m_uTextStyle |= DT_EDITCONTROL;
  const DWORD color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
  if (m_bShowHtml) {
    CDrawEngine::DrawHtmlText(hDC, m_pManager, rc, text.GetData(), color, m_rcLinks, m_sLinks,
                              m_nLinks, m_iFont, m_uTextStyle);
  } else {
    CDrawEngine::DrawText(hDC, m_pManager, rc, text.GetData(), color, m_iFont, m_uTextStyle);
  }
}

}  // namespace uifw
