// CListHeaderItemUI: caption clicks, separator drags and the caption's images and text.
#include "uiframework/control/list_header_item.h"

#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/saturate.h"
#include "uiframework/control/text_style.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

// Runs a column caption in two layers: free functions work out separator geometry, events and
// painting from the values passed in, and the control class feeds them its members. A press, the
// moves and the release of a drag are tied together through the button state and last mouse point,
// which DoEvent passes by reference. Events set the state bits, and PaintStatusImage later reads
// them to choose an image. Painting and hit-testing start from the same separator rectangle, so
// the visible strip and the place to grab stay together.
RECT HeaderThumbRect(const RECT& item, int sep_width) {
  // Doing the subtraction in long long keeps it from overflowing 32 bits; SaturatedInt brings the
  // result back to int.
  const long long separator = sep_width;
  if (separator >= 0) {
    return RECT{SaturatedInt(item.right - separator), item.top, item.right, item.bottom};
  }
  // A negative width counts from the left edge: with left 100 and width -4 the strip runs from 100
  // to 104.
  return RECT{item.left, item.top, SaturatedInt(item.left - separator), item.bottom};
}

// The extra pixels go inward only, so a neighbouring item's area is not touched. For an item from
// 100 to 200, width 4 gives a strip of 196 to 200 and a drag area of 192 to 200; width -4 gives
// 100 to 108.
RECT HeaderDragRect(const RECT& item, int sep_width) {
  RECT rc = HeaderThumbRect(item, sep_width);
  if (sep_width >= 0) {
    rc.left = SaturatedInt(static_cast<long long>(rc.left) - 4);
  } else {
    rc.right = SaturatedInt(static_cast<long long>(rc.right) + 4);
  }
  return rc;
}

// Only the edge that carries the separator moves. For an item from 100 to 200 with right padding 5
// and dx 10, a separator on the right gives 210 - 100 - 5 = 105, one on the left 200 - 110 - 5 =
// 85.
long long HeaderDraggedWidth(const RECT& item, int sep_width, long long dx, int right_padding) {
  const long long left = sep_width >= 0 ? item.left : item.left + dx;
  const long long right = sep_width >= 0 ? item.right + dx : item.right;
  return right - left - right_padding;
}

// The struct is const, but its references are not: changes to state, last_mouse and fixed_width
// land directly in the caller's fields.
bool DoHeaderItemEvent(CControlUI& item, ControlEvent& event, const HeaderItemEventState& s,
                       LPCTSTR click) {
  CPaintManagerUI* manager = item.GetManager();
  CControlUI* parent = item.GetParent();
  const RECT& pos = item.GetPos();
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
      // Focus changes only ask for a repaint here; returning false lets the container's handler
      // see them too.
      item.Invalidate();
      return false;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK: {
      if (!item.IsEnabled()) return true;
      const RECT drag = HeaderDragRect(pos, s.sep_width);
      if (::PtInRect(&drag, event.ptMouse)) {
        // A press on the strip of an item that is not draggable is still consumed, and it does not
        // count as a click.
        if (s.draggable) {
          s.state |= CListHeaderItemUI::kStateCaptured;
          s.last_mouse = event.ptMouse;
        }
      } else {
        s.state |= CListHeaderItemUI::kStatePushed;
        if (manager != nullptr) manager->SendNotify(&item, click);
        item.Invalidate();
      }
      return true;
    }
    case UIEVENT_MOUSEMOVE: {
      if ((s.state & CListHeaderItemUI::kStateCaptured) == 0) return true;
      const long long dx = static_cast<long long>(event.ptMouse.x) - s.last_mouse.x;
      const long long width = HeaderDraggedWidth(pos, s.sep_width, dx, item.GetPadding().right);
      // A rejected step leaves last_mouse alone, so the distance keeps counting from the last
      // accepted point. With minimum 16, width 20 and no padding, a move by -10 gives 10 and is
      // ignored; coming back to -2 gives 18 and is taken.
      if (width > item.GetMinWidth()) {
        const int cx = SaturatedInt(width);
        // The width comes from the item's placed rectangle while fixed_width is in markup units,
        // hence the scaling back.
        s.fixed_width = manager != nullptr ? manager->GetDpiScaler()->ScaleBack(cx) : cx;
        // The next dx is added to the resized rectangle, so the reference point must advance with
        // the width or the same distance would count twice.
        s.last_mouse = event.ptMouse;
        if (parent != nullptr) parent->NeedParentUpdate();
      }
      return true;
    }
    case UIEVENT_BUTTONUP:
      if ((s.state & CListHeaderItemUI::kStateCaptured) != 0) {
        s.state &= ~CListHeaderItemUI::kStateCaptured;
        if (parent != nullptr) parent->NeedParentUpdate();
      } else if ((s.state & CListHeaderItemUI::kStatePushed) != 0) {
        s.state &= ~CListHeaderItemUI::kStatePushed;
        item.Invalidate();
      }
      return true;
    case UIEVENT_SETCURSOR: {
      const RECT drag = HeaderDragRect(pos, s.sep_width);
      if (!item.IsEnabled() || !s.draggable || !::PtInRect(&drag, event.ptMouse)) return false;
      ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
      return true;
    }
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
      // A disabled item ignores both events; CListHeaderItemUI::SetEnabled clears the bits on
      // disabling, so a skipped leave strands no hot bit.
      if (item.IsEnabled()) {
        if (event.Type == UIEVENT_MOUSEENTER) {
          s.state |= CListHeaderItemUI::kStateHot;
        } else {
          s.state &= ~CListHeaderItemUI::kStateHot;
        }
        item.Invalidate();
      }
      return true;
    default:
      return false;
  }
}

void PaintHeaderImages(CControlUI& item, HDC hDC, UINT state, const CUIString& normal,
                       const CUIString& hot, const CUIString& pushed, const CUIString& focused,
                       const CUIString& separator, const RECT& thumb) {
  if ((state & (CListHeaderItemUI::kStatePushed | CListHeaderItemUI::kStateHot |
                CListHeaderItemUI::kStateFocused)) != 0) {
    // Pushed wins over hot and hot over focused. With all three set and no pushed image, the
    // normal image is drawn, not the hot one.
    const CUIString& state_image = (state & CListHeaderItemUI::kStatePushed) != 0 ? pushed
                                   : (state & CListHeaderItemUI::kStateHot) != 0  ? hot
                                                                                  : focused;
    if (state_image.IsEmpty() && !normal.IsEmpty()) item.DrawImage(hDC, normal.GetData());
    if (!state_image.IsEmpty()) item.DrawImage(hDC, state_image.GetData());
  } else if (!normal.IsEmpty()) {
    item.DrawImage(hDC, normal.GetData());
  }
  if (separator.IsEmpty()) return;
  const RECT& rc = item.GetPos();
  // The thumb shares the item's coordinates, and subtracting the item's origin makes it relative:
  // in an item at 100, a strip from 196 to 200 becomes 96 to 100.
  item.DrawImageOnPixels(
      hDC, separator.GetData(),
      OffsetRect64(thumb, -static_cast<long long>(rc.left), -static_cast<long long>(rc.top)));
}

void PaintHeaderCaption(HDC hDC, CPaintManagerUI* manager, RECT rc, const CUIString& text,
                        DWORD color, int font, UINT style, bool html) {
  if (text.IsEmpty()) return;
  if (html) {
    // A count of 0 with null arrays offers no room for links, so a caption records none to click.
    int links = 0;
    CDrawEngine::DrawHtmlText(hDC, manager, rc, text.GetData(), color, nullptr, nullptr, links,
                              font, style);
  } else {
    CDrawEngine::DrawText(hDC, manager, rc, text.GetData(), color, font, style);
  }
}

CListHeaderItemUI::CListHeaderItemUI() { m_cxyMin.cx = 16; }

CListHeaderItemUI::~CListHeaderItemUI() = default;

CControlUI* CListHeaderItemUI::CreateControl() { return new (std::nothrow) CListHeaderItemUI(); }

LPCTSTR CListHeaderItemUI::GetClass() const { return L"ListHeaderItemUI"; }

LPVOID CListHeaderItemUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"ListHeaderItem") == 0) return this;
  return CContainerUI::GetInterface(name);
}

UINT CListHeaderItemUI::GetControlFlags() const {
  // m_bDragable is not asked here; the UIEVENT_SETCURSOR branch turns down an item that cannot be
  // dragged.
  return (IsEnabled() && m_iSepWidth != 0) ? ControlFlagSetCursor : 0;
}

void CListHeaderItemUI::SetEnabled(bool enable) {
  CContainerUI::SetEnabled(enable);
  // Dropping every bit also ends a push or drag in progress, so the release that follows finds
  // nothing to finish.
  if (!IsEnabled()) m_uButtonState = 0;
}

void CListHeaderItemUI::SetDragable(bool bDragable) {
  m_bDragable = bDragable;
  // Mouse moves test only the captured bit, so a running drag would go on resizing if it stayed
  // set.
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

RECT CListHeaderItemUI::GetThumbRect() const { return HeaderThumbRect(m_rcItem, m_iSepWidth); }

void CListHeaderItemUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  // With null turned into an empty string, the parsers below get a real string and an image key
  // without a value clears its image.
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
  if (PassOnMouseEvent<CContainerUI>(*this, m_pParent, event)) return;
  // The references last for this call. A drag writes m_cxyFixed.cx, the width that EstimateSize
  // then reports.
  if (DoHeaderItemEvent(*this, event,
                        {m_uButtonState, m_ptLastMouse, m_cxyFixed.cx, m_iSepWidth, m_bDragable},
                        L"headerclick")) {
    return;
  }
  CContainerUI::DoEvent(event);
}

SIZE CListHeaderItemUI::EstimateSize(SIZE szAvailable) {
  if (m_cxyFixed.cy != 0) return CControlUI::EstimateSize(szAvailable);
  // Without a fixed height the default font decides, not m_iFont: a font height of 16 gives 30,
  // and no manager gives 14.
  const int font_height = m_pManager != nullptr ? m_pManager->GetDefaultFontInfo()->tm.tmHeight : 0;
  return SIZE{m_cxyFixed.cx, font_height + 14};
}

void CListHeaderItemUI::PaintStatusImage(HDC hDC) {
  // The focus events set no bit, so it is brought up to date here, just before the images are
  // chosen.
  if (IsFocused()) {
    m_uButtonState |= kStateFocused;
  } else {
    m_uButtonState &= ~kStateFocused;
  }
  PaintHeaderImages(*this, hDC, m_uButtonState, m_sNormalImage, m_sHotImage, m_sPushedImage,
                    m_sFocusedImage, m_sSepImage, GetThumbRect());
}

void CListHeaderItemUI::PaintText(HDC hDC) {
  if (m_pManager == nullptr) return;
  // Colour 0 counts as not set; the first paint stores the manager's default in the member and
  // later paints reuse it.
  if (m_dwTextColor == 0) m_dwTextColor = m_pManager->GetDefaultFontColor();
  PaintHeaderCaption(hDC, m_pManager, DeflatedRect(m_rcItem, m_rcTextPadding), GetText(),
                     m_dwTextColor, m_iFont, m_uTextStyle, m_bShowHtml);
}

}  // namespace uifw
