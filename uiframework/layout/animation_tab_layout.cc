// CAnimationTabLayoutUI: a tab layout whose page changes slide the layout back into its place.
#include "uiframework/layout/animation_tab_layout.h"

#include <algorithm>
#include <new>

namespace uifw {

// Turns a page change into a slide of the whole layout. SelectItem switches the visible page,
// hides it again and calls StartSlide, which saves the resting rectangle in m_rcItemOld, sets
// m_rcCurPos beside it and starts the animation. DoEvent hands timer events to the animation base;
// OnAnimationStep then reveals the page and moves m_rcCurPos toward the resting place, and
// OnAnimationStop puts the layout exactly there.
CAnimationTabLayoutUI::CAnimationTabLayoutUI() { Attach(this); }

CAnimationTabLayoutUI::~CAnimationTabLayoutUI() = default;

CControlUI* CAnimationTabLayoutUI::CreateControl() {
  return new (std::nothrow) CAnimationTabLayoutUI();
}

LPCTSTR CAnimationTabLayoutUI::GetClass() const { return L"AnimationTabLayoutUI"; }

LPVOID CAnimationTabLayoutUI::GetInterface(LPCTSTR name) {
  if (name != nullptr && CompareNoCaseAscii(name, L"AnimationTabLayout") == 0) return this;
  return CTabLayoutUI::GetInterface(name);
}

void CAnimationTabLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  // Only "vertical" changes the direction; another value leaves it as it was. The attribute still
  // goes on to the base class either way.
  if (pstrName != nullptr && pstrValue != nullptr &&
      CompareNoCaseAscii(pstrName, L"animation_direction") == 0 &&
      CompareNoCaseAscii(pstrValue, L"vertical") == 0) {
    m_bIsVerticalDirection = true;
  }
  CTabLayoutUI::SetAttribute(pstrName, pstrValue);
}

void CAnimationTabLayoutUI::DoEvent(ControlEvent& event) {
  if (event.Type == UIEVENT_TIMER) OnAnimationElapse(static_cast<int>(event.wParam));
  CContainerUI::DoEvent(event);
}

bool CAnimationTabLayoutUI::SelectItem(int iIndex) {
  if (iIndex < 0 || iIndex >= GetCount()) return false;
  // Choosing the current page again succeeds without a slide or a notification.
  if (iIndex == m_iCurSel) return true;
  m_nPositiveDirection = iIndex > m_iCurSel ? -1 : 1;
  const int old = m_iCurSel;
  m_iCurSel = iIndex;
  for (int i = 0; i < GetCount(); ++i) {
    CControlUI* control = GetItemAt(i);
    if (i == iIndex) {
      control->SetVisible(true);
      control->SetFocus();
      m_bControlVisibleFlag = false;
      m_pCurrentControl = control;
    } else {
      control->SetVisible(false);
    }
  }
  NeedParentUpdate();
  // The page appears with the first step of the slide.
  if (m_pCurrentControl != nullptr) m_pCurrentControl->SetVisible(false);
  StartSlide();
  if (m_pManager != nullptr) {
    m_pManager->SetNextTabControl();
    // Sent after m_iCurSel has changed, so a handler that asks for the selection gets the new
    // page; the old index travels as the last argument.
    m_pManager->SendNotify(this, L"tabselect", m_iCurSel, old);
  }
  return true;
}

void CAnimationTabLayoutUI::StartSlide() {
  m_rcItemOld = m_rcItem;
  m_rcCurPos = m_rcItem;
  if (!m_bIsVerticalDirection) {
    // A horizontal slide starts 52 pixels short of a full width away.
    const LONG offset = (m_rcItem.left - m_rcItem.right + 52) * m_nPositiveDirection;
    // With a width of 300, direction 1 gives -248 and the layout starts to the left; direction -1
    // gives 248, to the right.
    m_rcCurPos.left += offset;
    m_rcCurPos.right += offset;
  } else {
    const LONG offset = (m_rcItem.bottom - m_rcItem.top) * m_nPositiveDirection;
    m_rcCurPos.top -= offset;
    m_rcCurPos.bottom -= offset;
  }
  StopAnimation(kTabAnimationId);
  StartAnimation(kTabAnimationElapse, kTabAnimationFrames, kTabAnimationId, false);
}

void CAnimationTabLayoutUI::OnAnimationStep(int nTotalFrame, int, int) {
  if (!m_bControlVisibleFlag) {
    m_bControlVisibleFlag = true;
    // A page removed during the slide is gone.
    if (m_pCurrentControl != nullptr && GetItemIndex(m_pCurrentControl) >= 0) {
      m_pCurrentControl->SetVisible(true);
    }
  }
  if (!m_bIsVerticalDirection) {
    const LONG step = (m_rcItemOld.right - m_rcItemOld.left) * m_nPositiveDirection / nTotalFrame;
    m_rcCurPos.left += step;
    // At a width of 300 each of 15 frames moves 20 pixels, so the 248 are covered by the
    // thirteenth; the clamp holds the left edge in place after that.
    m_rcCurPos.left = m_nPositiveDirection == 1 ? std::min(m_rcCurPos.left, m_rcItemOld.left)
                                                : std::max(m_rcCurPos.left, m_rcItemOld.left);
    m_rcCurPos.right += step;
  } else {
    const LONG step = (m_rcItemOld.bottom - m_rcItemOld.top) * m_nPositiveDirection / nTotalFrame;
    m_rcCurPos.top += step;
    m_rcCurPos.bottom += step;
  }
  SetPos(m_rcCurPos, true);
}

void CAnimationTabLayoutUI::OnAnimationStop(int) {
  // The integer step can fall short: a height of 100 moves 6 per frame, 90 in 15 frames. Setting
  // the saved rectangle removes the remainder.
  SetPos(m_rcItemOld, true);
  NeedParentUpdate();
}

}  // namespace uifw
