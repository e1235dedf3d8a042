// CScrollBarUI: geometry, events and painting of the scroll bar.
#include "uiframework/control/scroll_bar.h"

#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/container.h"
#include "uiframework/control/saturate.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// Button state bits shared with the framework's buttons.
constexpr UINT kStateDisabled = 0x04;
// The arrows get this bit together when the pointer enters an enabled bar, wherever it enters; the
// thumb has it only from the pointer being over it.
constexpr UINT kStateHot = 0x08;
constexpr UINT kStatePushed = 0x10;
// Set on the thumb alone, by the press that starts a drag, and cleared by the release or by
// disabling the bar. While it is set, mouse moves and timer ticks count as parts of the drag.
constexpr UINT kStateCaptured = 0x40;

// The outline drawn for an arrow or the thumb without images.
constexpr DWORD kFallbackOutlineColor = 0xFF85E4FF;

// SetPos stores an all-zero thumb when the bar is too short for one, and PaintThumb and PaintRail
// use this test to draw nothing then.
bool IsZeroRect(const RECT& rc) {
  return rc.left == 0 && rc.top == 0 && rc.right == 0 && rc.bottom == 0;
}

using ImageSetter = void (CScrollBarUI::*)(LPCTSTR);

// Ties a markup name to the setter for its value. SetAttribute calls through the member pointer,
// so another image attribute needs just a row in the table and a setter with this signature.
struct ImageAttribute {
  LPCTSTR name;
  ImageSetter set;
};

// Searched before the other attributes, so a name listed here hides an equal one further down
// SetAttribute or in the base class.
constexpr ImageAttribute kImageAttributes[] = {
    {L"button1normalimage", &CScrollBarUI::SetButton1NormalImage},
    {L"button1hotimage", &CScrollBarUI::SetButton1HotImage},
    {L"button1pushedimage", &CScrollBarUI::SetButton1PushedImage},
    {L"button1disabledimage", &CScrollBarUI::SetButton1DisabledImage},
    {L"button2normalimage", &CScrollBarUI::SetButton2NormalImage},
    {L"button2hotimage", &CScrollBarUI::SetButton2HotImage},
    {L"button2pushedimage", &CScrollBarUI::SetButton2PushedImage},
    {L"button2disabledimage", &CScrollBarUI::SetButton2DisabledImage},
    {L"thumbnormalimage", &CScrollBarUI::SetThumbNormalImage},
    {L"thumbhotimage", &CScrollBarUI::SetThumbHotImage},
    {L"thumbpushedimage", &CScrollBarUI::SetThumbPushedImage},
    {L"thumbdisabledimage", &CScrollBarUI::SetThumbDisabledImage},
    {L"railnormalimage", &CScrollBarUI::SetRailNormalImage},
    {L"railhotimage", &CScrollBarUI::SetRailHotImage},
    {L"railpushedimage", &CScrollBarUI::SetRailPushedImage},
    {L"raildisabledimage", &CScrollBarUI::SetRailDisabledImage},
    {L"bknormalimage", &CScrollBarUI::SetBkNormalImage},
    {L"bkhotimage", &CScrollBarUI::SetBkHotImage},
    {L"bkpushedimage", &CScrollBarUI::SetBkPushedImage},
    {L"bkdisabledimage", &CScrollBarUI::SetBkDisabledImage},
};

}  // namespace

// A new bar is vertical, so its thickness is the fixed width; SetHorizontal moves it to the
// height.
CScrollBarUI::CScrollBarUI() { m_cxyFixed.cx = kDefaultThickness; }

CScrollBarUI::~CScrollBarUI() = default;

// The nothrow form gives nullptr when memory runs out, so the result has to be checked before use.
CControlUI* CScrollBarUI::CreateControl() { return new (std::nothrow) CScrollBarUI(); }

LPCTSTR CScrollBarUI::GetClass() const { return L"ScrollBarUI"; }

LPVOID CScrollBarUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"ScrollBar") == 0) return this;
  return CControlUI::GetInterface(name);
}

// With an owner, clicks and drags scroll the owner and leave the bar's own position to a later
// SetScrollPos; without one the bar moves itself. The bar does not delete its owner, so the
// pointer has to be reset to nullptr before an owner goes away first.
void CScrollBarUI::SetOwner(CContainerUI* pOwner) { m_pOwner = pOwner; }

// The thickness lies in the fixed size across the bar, so a turn moves it to the other field, but
// only when that field is 0. A fresh bar goes from 16 by 0 to 0 by 16; a width of 20 with no
// height also becomes a height of 16, while a height set beforehand is kept with the width.
void CScrollBarUI::SetHorizontal(bool bHorizontal) {
  if (m_bHorizontal == bHorizontal) return;
  m_bHorizontal = bHorizontal;
  if (m_bHorizontal) {
    if (m_cxyFixed.cy == 0) {
      m_cxyFixed.cx = 0;
      m_cxyFixed.cy = kDefaultThickness;
    }
  } else if (m_cxyFixed.cx == 0) {
    m_cxyFixed.cx = kDefaultThickness;
    m_cxyFixed.cy = 0;
  }
  // The space the bar takes has changed, so whoever lays it out must run again: the owner if there
  // is one, else the parent.
  if (m_pOwner != nullptr) {
    m_pOwner->NeedUpdate();
  } else {
    NeedParentUpdate();
  }
}

int CScrollBarUI::GetScrollRange() const { return static_cast<int>(m_nRange); }

// A negative range counts as 0. A position beyond the new range is pulled back without a "scroll"
// notification: at position 150, a range cut from 300 to 100 leaves 100.
void CScrollBarUI::SetScrollRange(int nRange) {
  if (m_nRange == nRange) return;
  m_nRange = nRange < 0 ? 0 : nRange;
  if (m_nScrollPos > m_nRange) m_nScrollPos = m_nRange;
  // The rectangle stays the same; the call is made for the thumb, whose length and place depend on
  // the range.
  SetPos(m_rcItem, true);
}

int CScrollBarUI::GetScrollPos() const { return static_cast<int>(m_nScrollPos); }

// Clamps the request to 0..range, so callers may pass sums that overshoot. The equality test at
// the top also ends the recursion when a listener sets the same position again.
void CScrollBarUI::SetScrollPos(int nPos) {
  if (m_nScrollPos == nPos) return;
  m_nScrollPos = nPos;
  if (m_nScrollPos < 0) m_nScrollPos = 0;
  if (m_nScrollPos > m_nRange) m_nScrollPos = m_nRange;
  SetPos(m_rcItem, true);
  // Sent after the layout, so a listener that asks for the position or the thumb rectangle gets
  // the new ones. Calls from code notify just as user scrolling does.
  if (m_pManager != nullptr) m_pManager->SendNotify(this, L"scroll");
}

int CScrollBarUI::GetLineSize() const { return m_nLineSize > 0 ? m_nLineSize : kDefaultLineSize; }

void CScrollBarUI::SetLineSize(int nSize) { m_nLineSize = nSize; }

// A hidden arrow gives its length to the track, so the thumb has to be laid out again.
void CScrollBarUI::SetShowButton1(bool bShow) {
  m_bShowButton1 = bShow;
  SetPos(m_rcItem, true);
}

void CScrollBarUI::SetShowButton2(bool bShow) {
  m_bShowButton2 = bShow;
  SetPos(m_rcItem, true);
}

// Needs no new layout, since the part rectangles come from the thickness, range and position and
// not from image sizes.
void CScrollBarUI::SetPartImage(CUIString* images, ImageState state, LPCTSTR pStrImage) {
  images[state] = pStrImage;
  Invalidate();
}

void CScrollBarUI::SetButton1NormalImage(LPCTSTR image) {
  SetPartImage(m_sButton1Images, kNormal, image);
}
void CScrollBarUI::SetButton1HotImage(LPCTSTR image) {
  SetPartImage(m_sButton1Images, kHot, image);
}
void CScrollBarUI::SetButton1PushedImage(LPCTSTR image) {
  SetPartImage(m_sButton1Images, kPushed, image);
}
void CScrollBarUI::SetButton1DisabledImage(LPCTSTR image) {
  SetPartImage(m_sButton1Images, kDisabled, image);
}
void CScrollBarUI::SetButton2NormalImage(LPCTSTR image) {
  SetPartImage(m_sButton2Images, kNormal, image);
}
void CScrollBarUI::SetButton2HotImage(LPCTSTR image) {
  SetPartImage(m_sButton2Images, kHot, image);
}
void CScrollBarUI::SetButton2PushedImage(LPCTSTR image) {
  SetPartImage(m_sButton2Images, kPushed, image);
}
void CScrollBarUI::SetButton2DisabledImage(LPCTSTR image) {
  SetPartImage(m_sButton2Images, kDisabled, image);
}
void CScrollBarUI::SetThumbNormalImage(LPCTSTR image) {
  SetPartImage(m_sThumbImages, kNormal, image);
}
void CScrollBarUI::SetThumbHotImage(LPCTSTR image) { SetPartImage(m_sThumbImages, kHot, image); }
void CScrollBarUI::SetThumbPushedImage(LPCTSTR image) {
  SetPartImage(m_sThumbImages, kPushed, image);
}
void CScrollBarUI::SetThumbDisabledImage(LPCTSTR image) {
  SetPartImage(m_sThumbImages, kDisabled, image);
}
void CScrollBarUI::SetRailNormalImage(LPCTSTR image) {
  SetPartImage(m_sRailImages, kNormal, image);
}
void CScrollBarUI::SetRailHotImage(LPCTSTR image) { SetPartImage(m_sRailImages, kHot, image); }
void CScrollBarUI::SetRailPushedImage(LPCTSTR image) {
  SetPartImage(m_sRailImages, kPushed, image);
}
void CScrollBarUI::SetRailDisabledImage(LPCTSTR image) {
  SetPartImage(m_sRailImages, kDisabled, image);
}
void CScrollBarUI::SetBkNormalImage(LPCTSTR image) { SetPartImage(m_sBkImages, kNormal, image); }
void CScrollBarUI::SetBkHotImage(LPCTSTR image) { SetPartImage(m_sBkImages, kHot, image); }
void CScrollBarUI::SetBkPushedImage(LPCTSTR image) { SetPartImage(m_sBkImages, kPushed, image); }
void CScrollBarUI::SetBkDisabledImage(LPCTSTR image) {
  SetPartImage(m_sBkImages, kDisabled, image);
}

int CScrollBarUI::GetThickness() const {
  return m_bHorizontal ? GetFixedHeight() : GetFixedWidth();
}

// Splits the bar into arrow, track and arrow, then sizes and places the thumb. For a vertical bar
// from 0 to 200 with thickness 16, range 300 and position 150, the track is 200 - 32 = 168, the
// thumb 168 * 200 / 500 = 67, and its start 101 / 2 = 50 past the first arrow, so it covers 66 to
// 133. The setters for range, position and arrows call this again with the stored rectangle.
void CScrollBarUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  const RECT& r = m_rcItem;
  const long long t = GetThickness();
  // Along the bar: its start, end and length; across it: its near edge.
  const long long start = m_bHorizontal ? r.left : r.top;
  const long long end = m_bHorizontal ? r.right : r.bottom;
  const long long across = m_bHorizontal ? r.top : r.left;
  const long long length = end - start;
  long long track = length;
  if (m_bShowButton1) track -= t;
  if (m_bShowButton2) track -= t;

  // Builds a rectangle from spans along and across the bar.
  auto make_rect = [this](long long a0, long long a1, long long c0, long long c1) {
    // The sums above are kept in 64 bits and narrowed only here, so extreme rectangles saturate
    // instead of wrapping.
    if (m_bHorizontal)
      return RECT{SaturatedInt(a0), SaturatedInt(c0), SaturatedInt(a1), SaturatedInt(c1)};
    return RECT{SaturatedInt(c0), SaturatedInt(a0), SaturatedInt(c1), SaturatedInt(a1)};
  };

  // The track must be longer than the thickness, which is the shortest thumb allowed; an equal
  // length already counts as too short.
  if (track > t) {
    m_rcButton1 = m_bShowButton1 ? make_rect(start, start + t, across, across + t)
                                 : make_rect(start, start, across, across);
    m_rcButton2 = m_bShowButton2 ? make_rect(end - t, end, across, across + t)
                                 : make_rect(end, end, across, across);
    // A hidden arrow has an empty rectangle at its end of the bar, so these two lines give the
    // track's limits whether the arrows are shown or not.
    const long long track_start = m_bHorizontal ? m_rcButton1.right : m_rcButton1.bottom;
    const long long track_end = m_bHorizontal ? m_rcButton2.left : m_rcButton2.top;
    long long thumb_start = track_start;
    long long thumb_end = track_end;
    // This test also guards the divisions below. With nothing to scroll, the thumb fills the whole
    // track.
    if (m_nRange > 0) {
      long long thumb = track * length / (length + m_nRange);
      // Keeps the thumb large enough to grab: with a track of 168, a length of 200 and a range of
      // 10000 the quotient is 3, raised here to a thickness of 16.
      if (thumb < t) thumb = t;
      if (m_bHorizontal) {
        thumb_start = (track - thumb) * m_nScrollPos / m_nRange + track_start;
      } else {
        // The vertical thumb is placed in single precision.
        const float share = static_cast<float>(m_nScrollPos) / static_cast<float>(m_nRange);
        thumb_start =
            static_cast<long long>(share * static_cast<float>(track - thumb)) + track_start;
      }
      thumb_end = thumb_start + thumb;
      // Rounding must not push the thumb over the second arrow, so it is moved back with its
      // length unchanged.
      if (thumb_end > track_end) {
        thumb_start = track_end - thumb;
        thumb_end = track_end;
      }
    }
    m_rcThumb = make_rect(thumb_start, thumb_end, across, across + t);
    return;
  }

  // Too short for a thumb: each shown button takes half the bar, at most the thickness.
  long long button = length / 2;
  // With a length of 20 and a thickness of 16 each arrow gets 10, so the two meet without
  // overlapping; with a length of 40 each keeps its full 16.
  if (button > t) button = t;
  m_rcButton1 = m_bShowButton1 ? make_rect(start, start + button, across, across + t)
                               : make_rect(start, start, across, across);
  m_rcButton2 = m_bShowButton2 ? make_rect(end - button, end, across, across + t)
                               : make_rect(end, end, across, across);
  m_rcThumb = RECT{0, 0, 0, 0};
}

// Sets the flags itself and asks for neither layout nor repaint, so a caller that needs either has
// to request it.
void CScrollBarUI::SetVisible(bool visible) {
  if (m_bVisible == visible) return;
  m_bVisible = visible;
  m_bFocused = false;
}

// Dropping all the state bits ends a drag in progress, because later moves and ticks look for the
// captured bit, and leaves no part hot or pushed when the bar is enabled again.
void CScrollBarUI::SetEnabled(bool enable) {
  CControlUI::SetEnabled(enable);
  if (IsEnabled()) return;
  m_uButton1State = 0;
  m_uButton2State = 0;
  m_uThumbState = 0;
}

// Focus goes to the scrolled container, so the bar does not take it from its owner when clicked.
void CScrollBarUI::SetFocus() {
  if (m_pOwner != nullptr) {
    m_pOwner->SetFocus();
  } else {
    CControlUI::SetFocus();
  }
}

void CScrollBarUI::ForwardEvent(ControlEvent& event) {
  if (m_pOwner != nullptr) {
    m_pOwner->DoEvent(event);
  } else {
    CControlUI::DoEvent(event);
  }
}

// An owner decides how far a line is, and the bar's own line size is not used then. Without an
// owner a step back from position 4 by 8 gives -4, which SetScrollPos turns into 0.
void CScrollBarUI::ScrollLine(bool forward) {
  if (m_pOwner != nullptr) {
    if (m_bHorizontal) {
      forward ? m_pOwner->LineRight() : m_pOwner->LineLeft();
    } else {
      forward ? m_pOwner->LineDown() : m_pOwner->LineUp();
    }
    return;
  }
  const long long step = GetLineSize();
  SetScrollPos(SaturatedInt(m_nScrollPos + (forward ? step : -step)));
}

void CScrollBarUI::ScrollPage(bool forward) {
  if (m_pOwner != nullptr) {
    if (m_bHorizontal) {
      forward ? m_pOwner->PageRight() : m_pOwner->PageLeft();
    } else {
      forward ? m_pOwner->PageDown() : m_pOwner->PageUp();
    }
    return;
  }
  // A page is the full length of the bar, arrows included.
  const long long page = m_bHorizontal ? GetWidth() : GetHeight();
  SetScrollPos(SaturatedInt(m_nScrollPos + (forward ? page : -page)));
}

// Presses scroll at once, but a drag takes three events: the press records the starting point and
// position, moves only compute an offset from them, and timer ticks apply it. This limits how
// often the content scrolls, however fast the moves arrive.
void CScrollBarUI::DoEvent(ControlEvent& event) {
  if (PassOnMouseEvent<CControlUI>(*this, m_pOwner, event)) return;
  const POINT pt = event.ptMouse;
  switch (event.Type) {
    // These end here and do not reach the owner.
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
    case UIEVENT_CONTEXTMENU:
      return;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      if (!IsEnabled()) return;
      m_nLastScrollOffset = 0;
      m_nScrollRepeatDelay = 0;
      if (::PtInRect(&m_rcButton1, pt)) {
        // The pushed bit is set before scrolling, so a repaint caused by the scroll already shows
        // the arrow pressed.
        m_uButton1State |= kStatePushed;
        ScrollLine(false);
      } else if (::PtInRect(&m_rcButton2, pt)) {
        m_uButton2State |= kStatePushed;
        ScrollLine(true);
      } else if (::PtInRect(&m_rcThumb, pt)) {
        m_uThumbState |= kStateCaptured | kStatePushed;
        // Both anchors stay fixed for the whole drag. Offsets are measured from them and not from
        // the previous move, so rounding does not add up.
        m_ptLastMouse = pt;
        m_nLastScrollPos = GetScrollPos();
        if (m_pManager != nullptr) m_pManager->SetTimer(this, kThumbTimerId, kThumbTimerElapse);
      } else if (m_bHorizontal) {
        // A hit on the thumb was ruled out above, so comparing with its near edge is enough to
        // tell the side.
        ScrollPage(pt.x >= m_rcThumb.left);
      } else {
        ScrollPage(pt.y >= m_rcThumb.top);
      }
      return;
    case UIEVENT_BUTTONUP:
      m_nScrollRepeatDelay = 0;
      m_nLastScrollOffset = 0;
      // There is no enabled check on release, so the timer also stops when the bar was disabled
      // during the drag.
      if (m_pManager != nullptr) m_pManager->KillTimer(this, kThumbTimerId);
      if ((m_uThumbState & kStateCaptured) != 0) {
        m_uThumbState &= ~(kStateCaptured | kStatePushed);
        Invalidate();
      } else if ((m_uButton1State & kStatePushed) != 0) {
        m_uButton1State &= ~kStatePushed;
        Invalidate();
      } else if ((m_uButton2State & kStatePushed) != 0) {
        m_uButton2State &= ~kStatePushed;
        Invalidate();
      }
      return;
    case UIEVENT_MOUSEMOVE:
      if ((m_uThumbState & kStateCaptured) != 0) {
        long long free_length;
        long long moved;
        if (m_bHorizontal) {
          free_length = static_cast<long long>(m_rcItem.right) - m_rcItem.left -
                        (static_cast<long long>(m_rcThumb.right) - m_rcThumb.left);
          if (m_bShowButton1) free_length -= m_cxyFixed.cy;
          if (m_bShowButton2) free_length -= m_cxyFixed.cy;
          moved = static_cast<long long>(pt.x) - m_ptLastMouse.x;
        } else {
          free_length = static_cast<long long>(m_rcItem.bottom) - m_rcItem.top -
                        (static_cast<long long>(m_rcThumb.bottom) - m_rcThumb.top);
          if (m_bShowButton1) free_length -= m_cxyFixed.cx;
          if (m_bShowButton2) free_length -= m_cxyFixed.cx;
          moved = static_cast<long long>(pt.y) - m_ptLastMouse.y;
        }
        if (free_length < 0) free_length = -free_length;
        // Turns pixels into range units. With 101 free pixels and a range of 300, a move of 50
        // gives 50 * 300 / 101 = 148. A thumb that fills its track leaves no free pixels, and the
        // offset then stays as it was.
        if (free_length != 0) m_nLastScrollOffset = SaturatedInt(moved * m_nRange / free_length);
      } else if ((m_uThumbState & kStateHot) != 0 && !::PtInRect(&m_rcThumb, pt)) {
        m_uThumbState &= ~kStateHot;
        Invalidate();
      } else if (IsEnabled() && (m_uThumbState & kStateHot) == 0 && ::PtInRect(&m_rcThumb, pt)) {
        m_uThumbState |= kStateHot;
        Invalidate();
      }
      return;
    case UIEVENT_TIMER:
      // Ticks of other timers leave the switch and are forwarded.
      if (event.wParam != kThumbTimerId) break;
      ++m_nScrollRepeatDelay;
      if ((m_uThumbState & kStateCaptured) != 0) {
        const int pos =
            SaturatedInt(static_cast<long long>(m_nLastScrollPos) + m_nLastScrollOffset);
        if (m_pOwner != nullptr) {
          // The owner scrolls on two axes, so its current position is read first and only this
          // bar's axis is replaced.
          SIZE owner_pos = m_pOwner->GetScrollPos();
          (m_bHorizontal ? owner_pos.cx : owner_pos.cy) = pos;
          m_pOwner->SetScrollPos(owner_pos);
        } else {
          SetScrollPos(pos);
        }
      }
      Invalidate();
      return;
    case UIEVENT_MOUSEENTER:
      if (!IsEnabled()) return;
      m_uButton1State |= kStateHot;
      m_uButton2State |= kStateHot;
      if (::PtInRect(&m_rcThumb, pt)) m_uThumbState |= kStateHot;
      Invalidate();
      return;
    case UIEVENT_MOUSELEAVE:
      if (!IsEnabled()) return;
      m_uButton1State &= ~kStateHot;
      m_uButton2State &= ~kStateHot;
      m_uThumbState &= ~kStateHot;
      Invalidate();
      return;
    default:
      break;
  }
  ForwardEvent(event);
}

// Order matters in markup: a "value" is clamped to the range known so far, so 50 given before
// "range" on a new bar becomes 0.
void CScrollBarUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  if (pstrValue == nullptr) pstrValue = L"";
  for (const ImageAttribute& attribute : kImageAttributes) {
    if (CompareNoCaseAscii(pstrName, attribute.name) == 0) {
      (this->*attribute.set)(pstrValue);
      return;
    }
  }
  if (CompareNoCaseAscii(pstrName, L"hor") == 0) {
    SetHorizontal(ParseBoolValue(pstrValue));
  } else if (CompareNoCaseAscii(pstrName, L"linesize") == 0) {
    SetLineSize(ParseIntValue(pstrValue));
  } else if (CompareNoCaseAscii(pstrName, L"range") == 0) {
    SetScrollRange(ParseIntValue(pstrValue));
  } else if (CompareNoCaseAscii(pstrName, L"value") == 0) {
    SetScrollPos(ParseIntValue(pstrValue));
  } else if (CompareNoCaseAscii(pstrName, L"showbutton1") == 0) {
    SetShowButton1(ParseBoolValue(pstrValue));
  } else if (CompareNoCaseAscii(pstrName, L"showbutton2") == 0) {
    SetShowButton2(ParseBoolValue(pstrValue));
  } else {
    CControlUI::SetAttribute(pstrName, pstrValue);
  }
}

// Brings the disabled bit of `state` up to date before choosing, so the caller's field changes
// during painting. Disabled wins over pushed, and pushed over hot; a state image that is missing
// or fails to draw falls back to the normal one.
bool CScrollBarUI::PaintPart(HDC hDC, const CUIString* images, UINT& state, const RECT* part) {
  if (IsEnabled()) {
    state &= ~kStateDisabled;
  } else {
    state |= kStateDisabled;
  }
  const CUIString* chosen = nullptr;
  if ((state & kStateDisabled) != 0) {
    chosen = &images[kDisabled];
  } else if ((state & kStatePushed) != 0) {
    chosen = &images[kPushed];
  } else if ((state & kStateHot) != 0) {
    chosen = &images[kHot];
  }
  // The whole bar without a part; a part is placed on its own pixels.
  auto draw = [this, hDC, part](const CUIString& image) {
    if (image.IsEmpty()) return false;
    if (part == nullptr) return DrawImage(hDC, image.GetData());
    // Part rectangles are in window coordinates, while this call is given them relative to the
    // bar's corner: a part at 116 in a bar at 100 is passed as 16.
    return DrawImageOnPixels(hDC, image.GetData(),
                             OffsetRect64(*part, -static_cast<long long>(m_rcItem.left),
                                          -static_cast<long long>(m_rcItem.top)));
  };
  return (chosen != nullptr && draw(*chosen)) || draw(images[kNormal]);
}

// The background has no state of its own and follows the thumb's, so it changes its image when the
// thumb is hot or pushed.
void CScrollBarUI::PaintBk(HDC hDC) { PaintPart(hDC, m_sBkImages, m_uThumbState, nullptr); }

// Keeps arrows and thumb visible without images; the background and the rail have no such
// fallback.
void CScrollBarUI::PaintButton(HDC hDC, const RECT& rc, const CUIString* images, UINT& state) {
  if (!PaintPart(hDC, images, state, &rc)) {
    CDrawEngine::DrawRect(hDC, rc, 2, kFallbackOutlineColor);
  }
}

void CScrollBarUI::PaintThumb(HDC hDC) {
  if (IsZeroRect(m_rcThumb)) return;
  PaintButton(hDC, m_rcThumb, m_sThumbImages, m_uThumbState);
}

// The rail images are drawn as a grip centred on the thumb, not along the track. For a thumb from
// 66 to 133 and a size of 16, the middle is 99 and the grip covers 91 to 107 along the bar.
void CScrollBarUI::PaintRail(HDC hDC) {
  if (IsZeroRect(m_rcThumb)) return;
  RECT grip = m_rcThumb;
  // The grip is as long as the bar's stored thickness.
  if (m_bHorizontal) {
    const long long size = m_cxyFixed.cy;
    const long long start =
        (static_cast<long long>(m_rcThumb.left) + m_rcThumb.right) / 2 - size / 2;
    grip.left = SaturatedInt(start);
    grip.right = SaturatedInt(start + size);
  } else {
    const long long size = m_cxyFixed.cx;
    const long long start =
        (static_cast<long long>(m_rcThumb.top) + m_rcThumb.bottom) / 2 - size / 2;
    grip.top = SaturatedInt(start);
    grip.bottom = SaturatedInt(start + size);
  }
  PaintPart(hDC, m_sRailImages, m_uThumbState, &grip);
}

// Paints back to front: the rail's grip lies on the thumb, so it must follow it, and the border
// comes last to stay on top. The bar is redrawn whole, whatever the paint rectangle.
bool CScrollBarUI::DoPaint(HDC hDC, const RECT& /*rcPaint*/, CControlUI* /*pStopControl*/) {
  PaintBkColor(hDC);
  PaintBkImage(hDC);
  PaintBk(hDC);
  if (m_bShowButton1) PaintButton(hDC, m_rcButton1, m_sButton1Images, m_uButton1State);
  if (m_bShowButton2) PaintButton(hDC, m_rcButton2, m_sButton2Images, m_uButton2State);
  PaintThumb(hDC);
  PaintRail(hDC);
  PaintBorder(hDC);
  return true;
}

}  // namespace uifw
