// CFadeButtonUI: a button whose normal and hot images cross-fade as the mouse enters and leaves.
#include "uiframework/control/fade_button.h"

#include <cwchar>
#include <new>

namespace uifw {

// Cross-fades a button between its normal and hot images. Mouse enter and mouse leave each stop
// the opposite animation, start their own and set a pending flag. Timer events then lead to
// OnAnimationStep, which turns the frame number into an alpha and asks for a repaint.
// PaintStatusImage draws both images with complementary strengths while a fade runs, and a single
// remembered image otherwise; disabled, pushed and focused images go before either.
CFadeButtonUI::CFadeButtonUI() { Attach(this); }

CFadeButtonUI::~CFadeButtonUI() { StopAnimation(); }

CControlUI* CFadeButtonUI::CreateControl() { return new (std::nothrow) CFadeButtonUI(); }

LPCTSTR CFadeButtonUI::GetClass() const { return L"FadeButtonUI"; }

LPVOID CFadeButtonUI::GetInterface(LPCTSTR name) {
  if (name != nullptr && std::wcscmp(name, L"FadeButton") == 0) return this;
  return CButtonUI::GetInterface(name);
}

void CFadeButtonUI::SetNormalImage(LPCTSTR pStrImage) {
  m_sNormalImage = pStrImage != nullptr ? pStrImage : L"";
  m_sLastImage = m_sNormalImage;
}

void CFadeButtonUI::StartFade(int start, int stop, BOOL& pending) {
  m_bFadeAlpha = 0;
  pending = TRUE;
  StopAnimation(stop);
  StartAnimation(kFadeElapse, kFadeFrames, start, false);
  Invalidate();
}

void CFadeButtonUI::DoEvent(ControlEvent& event) {
  if (event.Type == UIEVENT_TIMER) {
    OnAnimationElapse(static_cast<int>(event.wParam));
  } else if (IsEnabled()) {
    // An enter that arrives while the fade-in is already running does not restart it but goes on
    // to the base class.
    if (event.Type == UIEVENT_MOUSEENTER && !IsAnimationRunning(kFadeInId)) {
      StartFade(kFadeInId, kFadeOutId, m_bMouseHove);
      return;
    }
    if (event.Type == UIEVENT_MOUSELEAVE && !IsAnimationRunning(kFadeOutId)) {
      StartFade(kFadeOutId, kFadeInId, m_bMouseLeave);
      return;
    }
  }
  CButtonUI::DoEvent(event);
}

void CFadeButtonUI::OnAnimationStep(int nTotalFrame, int nCurFrame, int) {
  // Frame 15 of 30 gives 127.5, which is cut to 127; frame 30 gives the full 255.
  const double alpha = static_cast<double>(nCurFrame) / nTotalFrame * 255.0;
  m_bFadeAlpha = static_cast<BYTE>(static_cast<int>(alpha));
  // The first frame already shows a trace of the new image.
  if (m_bFadeAlpha == 0) m_bFadeAlpha = 10;
  Invalidate();
}

void CFadeButtonUI::PaintStatusImage(HDC hDC) {
  m_uButtonState = WithFocusAndEnabledBits(*this, m_uButtonState);
  const CUIString* image = nullptr;
  if ((m_uButtonState & ButtonStateDisabled) != 0) {
    image = &m_sDisabledImage;
  } else if ((m_uButtonState & ButtonStatePushed) != 0) {
    image = &m_sPushedImage;
  } else if ((m_uButtonState & ButtonStateFocused) != 0) {
    image = &m_sFocusedImage;
  }
  // A state image that is empty or cannot be drawn falls through to the normal and hot images.
  if (image != nullptr && !image->IsEmpty() && DrawImage(hDC, image->GetData())) return;
  if (m_sNormalImage.IsEmpty()) return;

  // The fade's target is remembered at its first paint but drawn only once neither animation runs,
  // so the button then keeps the image it faded to.
  if (m_bMouseHove) {
    m_bMouseHove = FALSE;
    m_sLastImage = m_sHotImage;
  }
  if (m_bMouseLeave) {
    m_bMouseLeave = FALSE;
    m_sLastImage = m_sNormalImage;
  }
  const bool fading_out = IsAnimationRunning(kFadeOutId) != FALSE;
  if (IsAnimationRunning(kFadeInId) || fading_out) {
    m_sOldImage = fading_out ? m_sHotImage : m_sNormalImage;
    m_sNewImage = fading_out ? m_sNormalImage : m_sHotImage;
    CUIString modify;
    // The two strengths add up to 255: at alpha 127 the old image is drawn with 128 and the new
    // one with 127.
    modify.FormatShort(L"fade='%d'", 255 - m_bFadeAlpha);
    DrawImage(hDC, m_sOldImage.GetData(), modify.GetData());
    modify.FormatShort(L"fade='%d'", static_cast<int>(m_bFadeAlpha));
    DrawImage(hDC, m_sNewImage.GetData(), modify.GetData());
    return;
  }
  // Without a hot image the remembered one is empty after a mouse enter, and the normal image
  // stands in.
  if (m_sLastImage.IsEmpty()) m_sLastImage = m_sNormalImage;
  DrawImage(hDC, m_sLastImage.GetData());
}

}  // namespace uifw
