// CSliderUI: a progress bar with a thumb that the mouse drags and the wheel turns, in steps.
#include "uiframework/control/slider.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/saturate.h"
#include "uiframework/core/paint_manager.h"

namespace uifw {

namespace {

// `part` of `extent` as `numerator` is of `span` (span > 0), truncated toward zero; the product
// may need more than 64 bits.
long long ShareOf(long long extent, long long numerator, long long span) {
  // For example, 25 of a span of 100 on an extent of 190 gives 47. The division comes last, so no
  // precision is lost before the truncation.
  return static_cast<long long>(static_cast<__int128>(extent) * numerator / span);
}

}  // namespace

CSliderUI::CSliderUI() { m_uTextStyle = DT_SINGLELINE | DT_CENTER; }

CSliderUI::~CSliderUI() = default;

CControlUI* CSliderUI::CreateControl() { return new (std::nothrow) CSliderUI(); }

LPCTSTR CSliderUI::GetClass() const { return L"SliderUI"; }

LPVOID CSliderUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"Slider") == 0) return this;
  return CProgressUI::GetInterface(name);
}

// Clearing the captured bit ends a drag, which also lets SetValue work again.
void CSliderUI::SetEnabled(bool enable) {
  CControlUI::SetEnabled(enable);
  if (!IsEnabled()) m_uThumbState = 0;
}

// Values set from outside are ignored during a drag, so they cannot pull the thumb from under the
// mouse. The drag itself stores its values through TakeValue, which calls the base class directly.
void CSliderUI::SetValue(int value) {
  if ((m_uThumbState & kThumbCaptured) != 0) return;
  CProgressUI::SetValue(value);
}

void CSliderUI::SetThumbImage(LPCTSTR image) {
  m_sThumbImage = image;
  Invalidate();
}

void CSliderUI::SetThumbHotImage(LPCTSTR image) {
  m_sThumbHotImage = image;
  Invalidate();
}

void CSliderUI::SetThumbPushedImage(LPCTSTR image) {
  m_sThumbPushedImage = image;
  Invalidate();
}

// The thumb size is stored unscaled and scaled on each use, so painting and hit testing share the
// same pixels.
SIZE CSliderUI::ScaledThumbSize() const { return SIZE{Scaled(m_szThumb.cx), Scaled(m_szThumb.cy)}; }

// The thumb's near edge travels over the bar's length less the thumb. On a horizontal bar from 0
// to 200 with a thumb of 10 and a range of 0 to 100, value 25 puts it at 47 to 57. A vertical bar
// has its minimum at the bottom, so the same value gives 143 to 153.
RECT CSliderUI::ComputeThumbRect() const {
  const SIZE thumb = ScaledThumbSize();
  const long long min = GetMinValue();
  const long long max = GetMaxValue();
  const long long span = max - min;
  // Without a range the thumb rests at the minimum's end.
  const long long part = span > 0 ? std::min(std::max(GetValue() - min, 0LL), span) : 0;
  const RECT& rc = m_rcItem;
  long long left;
  long long top;
  if (IsHorizontal()) {
    const long long track = static_cast<long long>(rc.right) - rc.left - thumb.cx;
    left = rc.left + (span > 0 ? ShareOf(track, part, span) : 0);
    top = (static_cast<long long>(rc.top) + rc.bottom - thumb.cy) / 2;
  } else {
    const long long track = static_cast<long long>(rc.bottom) - rc.top - thumb.cy;
    left = (static_cast<long long>(rc.left) + rc.right - thumb.cx) / 2;
    top = rc.bottom - (span > 0 ? ShareOf(track, part, span) : 0) - thumb.cy;
  }
  return SaturatedRect(left, top, left + thumb.cx, top + thumb.cy);
}

// The inverse of ComputeThumbRect, taking the point as the thumb's middle. With the same bar and
// thumb, x = 52 is offset 47 of a track of 190, or 24.7, which becomes 25 with step 1 and 20 with
// step 10. Steps count from the minimum, so a minimum of 5 with step 10 gives 5, 15, 25.
long long CSliderUI::ValueOfPoint(POINT pt) const {
  const SIZE thumb = ScaledThumbSize();
  const long long min = GetMinValue();
  const long long max = GetMaxValue();
  const RECT& rc = m_rcItem;
  long long offset;  // from the minimum's end of the track, less half the thumb
  long long track;
  if (IsHorizontal()) {
    const long long half = thumb.cx / 2;
    // Within half a thumb of either end the exact limit is returned, even if it is not a whole
    // number of steps from the minimum.
    if (pt.x >= rc.right - half) return max;
    if (pt.x <= rc.left + half) return min;
    offset = pt.x - half - rc.left;
    track = static_cast<long long>(rc.right) - rc.left - thumb.cx;
  } else {
    const long long half = thumb.cy / 2;
    if (pt.y >= rc.bottom - half) return min;
    if (pt.y <= rc.top + half) return max;
    offset = rc.bottom - half - pt.y;
    track = static_cast<long long>(rc.bottom) - rc.top - thumb.cy;
  }
  // The ends above leave no point over a track no longer than the thumb; without a range every
  // point is the minimum.
  if (track <= 0 || max <= min) return min;
  const float r =
      static_cast<float>(offset) * static_cast<float>(max - min) / static_cast<float>(track);
  // A step of 0 leaves every value a step.
  const float step = m_nStep != 0 ? static_cast<float>(m_nStep) : 1.0f;
  // std::round takes halves away from zero.
  const double steps = std::round(r / step);
  return min + static_cast<long long>(static_cast<double>(step) * steps);
}

// Rejects a value outside the range instead of clamping it. Rounding can produce one: with a
// maximum of 97 and step 10, a point at 96 becomes 100, and the old value stays. True means the
// value was accepted, not that it changed.
bool CSliderUI::TakeValue(long long value) {
  if (value < GetMinValue() || value > GetMaxValue()) return false;
  CProgressUI::SetValue(static_cast<int>(value));
  return true;
}

// An empty or reversed range is left alone, because "min" and "max" arrive one at a time and the
// range may be reversed until the second is read.
void CSliderUI::KeepValueInRange() {
  if (GetMaxValue() <= GetMinValue()) return;
  if (GetValue() > GetMaxValue()) CProgressUI::SetValue(GetMaxValue());
  if (GetValue() < GetMinValue()) CProgressUI::SetValue(GetMinValue());
}

void CSliderUI::Notify(LPCTSTR type) {
  if (m_pManager != nullptr) m_pManager->SendNotify(this, type);
}

void CSliderUI::DoEvent(ControlEvent& event) {
  if (PassOnMouseEvent<CLabelUI>(*this, m_pParent, event)) return;
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      if (!IsEnabled()) return;
      // The press moves the thumb to the pointer at once and starts the drag; "valuechanged" waits
      // for the release.
      m_uThumbState |= kThumbCaptured;
      if (TakeValue(ValueOfPoint(event.ptMouse))) Invalidate();
      UpdateText();
      return;
    case UIEVENT_BUTTONUP:
    case UIEVENT_RBUTTONUP:
      if (!IsEnabled()) break;
      m_uThumbState &= ~kThumbCaptured;
      if (TakeValue(ValueOfPoint(event.ptMouse))) {
        Notify(L"valuechanged");
        Invalidate();
      }
      UpdateText();
      return;
    case UIEVENT_CONTEXTMENU:
      return;
    case UIEVENT_SCROLLWHEEL: {
      if (!IsEnabled()) break;
      const WORD direction = LOWORD(event.wParam);
      if (direction != SB_LINEUP && direction != SB_LINEDOWN) break;
      // The step is widened before it is negated, since the negative of INT_MIN does not fit an
      // int.
      const long long step = direction == SB_LINEUP ? m_nStep : -static_cast<long long>(m_nStep);
      const long long value = GetValue() + step;
      // Past the int range it is past the slider's range too.
      if (value >= INT_MIN && value <= INT_MAX) SetValue(static_cast<int>(value));
      Notify(L"valuechanged");
      return;
    }
    case UIEVENT_MOUSEMOVE: {
      if ((m_uThumbState & kThumbCaptured) != 0) {
        // A drag keeps the value within the range, as a release does.
        TakeValue(ValueOfPoint(event.ptMouse));
        // Without this flag the text and the listeners learn of the new value only at the release.
        if (m_bSendMove) {
          UpdateText();
          Notify(L"movevaluechanged");
        }
        Invalidate();
      }
      // Computed after the value was taken, so the hover test uses the thumb's new place.
      const RECT thumb = ComputeThumbRect();
      if (IsEnabled() && ::PtInRect(&thumb, event.ptMouse)) {
        m_uThumbState |= kThumbHot;
      } else {
        m_uThumbState &= ~kThumbHot;
      }
      Invalidate();
      return;
    }
    case UIEVENT_SETCURSOR:
      if (!IsEnabled()) break;
      ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
      return;
    case UIEVENT_MOUSELEAVE:
      if (IsEnabled()) {
        // Only the hover ends here; the captured bit stays, so a drag goes on outside the control.
        m_uThumbState &= ~kThumbHot;
        Invalidate();
      }
      return;
    default:
      break;
  }
  CControlUI::DoEvent(event);
}

void CSliderUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  if (pstrValue == nullptr) pstrValue = L"";
  auto is = [pstrName](LPCTSTR name) { return CompareNoCaseAscii(pstrName, name) == 0; };
  if (is(L"thumbimage")) {
    SetThumbImage(pstrValue);
  } else if (is(L"thumbhotimage")) {
    SetThumbHotImage(pstrValue);
  } else if (is(L"thumbpushedimage")) {
    SetThumbPushedImage(pstrValue);
  } else if (is(L"thumbsize")) {
    // Starts as zeros, so a number the parser does not fill in leaves that side 0.
    int size[2] = {0, 0};
    ParseIntList(pstrValue, size, 2);
    SetThumbSize(SIZE{size[0], size[1]});
  } else if (is(L"step")) {
    SetStep(ParseIntValue(pstrValue));
  } else if (is(L"sendmove")) {
    SetSendMove(ParseBoolValue(pstrValue));
  } else {
    CProgressUI::SetAttribute(pstrName, pstrValue);
    // The base class has stored the new limit by now, so the old value can be checked against it.
    if (is(L"min") || is(L"max")) KeepValueInRange();
  }
}

// The base class draws first, so the thumb lies over the progress image. The rectangle is shifted
// to the control's own corner for the draw call, and the pushed image wins over the hot one during
// a drag.
void CSliderUI::PaintForeImage(HDC hDC) {
  CProgressUI::PaintForeImage(hDC);
  const RECT thumb = OffsetRect64(ComputeThumbRect(), -static_cast<long long>(m_rcItem.left),
                                  -static_cast<long long>(m_rcItem.top));
  const CUIString* state_image = (m_uThumbState & kThumbCaptured) != 0 ? &m_sThumbPushedImage
                                 : (m_uThumbState & kThumbHot) != 0    ? &m_sThumbHotImage
                                                                       : nullptr;
  // An empty image text draws nothing, so the plain thumb follows.
  if (state_image != nullptr && DrawImageOnPixels(hDC, state_image->GetData(), thumb)) return;
  DrawImageOnPixels(hDC, m_sThumbImage.GetData(), thumb);
}

}  // namespace uifw
