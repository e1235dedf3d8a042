// CRingExUI: the timer-driven rotation of a round button's background image.
#include "uiextension/views/ringex/ring_ex.h"

#include <wchar.h>

#include "SkMatrix.h"
#include "uiframework/control/attribute_value.h"

namespace uiext {

CRingExUI::CRingExUI() = default;

// The timer is killed here so that no tick is left running for a destroyed control.
CRingExUI::~CRingExUI() { StopTimer(); }

uifw::CControlUI* CRingExUI::CreateControl() { return new CRingExUI(); }

LPCTSTR CRingExUI::GetClass() const { return L"RingEx"; }

LPVOID CRingExUI::GetInterface(LPCTSTR name) {
  if (wcscmp(name, L"RingEx") == 0) return this;
  return CButtonUI::GetInterface(name);
}

void CRingExUI::StartTimer() {
  if (m_pManager != nullptr) m_pManager->SetTimer(this, kRotationTimerId, interval_);
}

// Also puts the angle back to 0, so the next start begins upright. Without a manager nothing
// changes, the angle included.
void CRingExUI::StopTimer() {
  if (m_pManager == nullptr) return;
  m_pManager->KillTimer(this, kRotationTimerId);
  angle_ = 0.0f;
  Invalidate();
}

// The visibility setters call this after the base has stored the new state, because IsVisible is
// read here.
void CRingExUI::FollowVisibility() {
  if (manual_ || m_pManager == nullptr) return;
  if (IsVisible()) {
    StartTimer();
  } else {
    StopTimer();
  }
}

void CRingExUI::SetVisible(bool visible) {
  CControlUI::SetVisible(visible);
  FollowVisibility();
}

void CRingExUI::SetInternVisible(bool visible) {
  CControlUI::SetInternVisible(visible);
  FollowVisibility();
}

void CRingExUI::DoInit() {
  if (IsVisible() && !manual_) StartTimer();
}

void CRingExUI::DoEvent(uifw::ControlEvent& event) {
  if (event.Type == uifw::UIEVENT_TIMER && event.wParam == kRotationTimerId) {
    // With the default step of 18 the angle runs 18, 36 and on to 360; the next tick resets it to
    // 0 and adds 18, so a turn takes 20 ticks.
    if (angle_ > 359.0f) angle_ = 0.0f;
    angle_ += static_cast<float>(step_);
    Invalidate();
  }
  CRoundButtonUI::DoEvent(event);
}

void CRingExUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (wcscmp(pstrName, L"angle") == 0) {
    // The attribute sets the degrees added per tick, not the current angle.
    step_ = uifw::ParseIntValue(pstrValue);
  } else if (wcscmp(pstrName, L"speed") == 0) {
    interval_ = uifw::ParseIntValue(pstrValue);
  } else if (wcscmp(pstrName, L"manual_control") == 0) {
    manual_ = wcscmp(pstrValue, L"true") == 0;
  } else {
    CRoundButtonUI::SetAttribute(pstrName, pstrValue);
  }
}

void CRingExUI::PaintBkImage(HDC hDC) {
  SkCanvas* canvas = GetCanvas();
  if (canvas == nullptr) {
    CRoundButtonUI::PaintBkImage(hDC);
    return;
  }
  const float cx = m_rcItem.left + (m_rcItem.right - m_rcItem.left) / 2.0f;
  const float cy = m_rcItem.top + (m_rcItem.bottom - m_rcItem.top) / 2.0f;
  const SkMatrix kept = canvas->getTotalMatrix();
  SkMatrix rotation;
  rotation.setRotate(angle_);
  // The centre is moved to the origin, turned there and moved back; without the two translations
  // the image would swing around the canvas origin.
  rotation.preTranslate(-cx, -cy);
  rotation.postTranslate(cx, cy);
  canvas->concat(rotation);
  CRoundButtonUI::PaintBkImage(hDC);
  canvas->setMatrix(kept);
}

}  // namespace uiext
