// CRingUI: a busy indicator whose background image turns about the control's centre.
#include "uiframework/control/ring.h"

#include <cwchar>
#include <new>

#include "uiframework/core/paint_manager.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

CRingUI::CRingUI() = default;

// The timer names this control as its target, so it is stopped before the object goes away.
CRingUI::~CRingUI() {
  if (m_pManager != nullptr) m_pManager->KillTimer(this, kRingTimerId);
}

CControlUI* CRingUI::CreateControl() { return new (std::nothrow) CRingUI(); }

LPCTSTR CRingUI::GetClass() const { return L"RingUI"; }

LPVOID CRingUI::GetInterface(LPCTSTR name) {
  if (name != nullptr && std::wcscmp(name, L"Ring") == 0) return this;
  return CLabelUI::GetInterface(name);
}

void CRingUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName != nullptr && std::wcscmp(pstrName, L"bkimage") == 0) {
    SetBkImage(pstrValue != nullptr ? pstrValue : L"");
    return;
  }
  CLabelUI::SetAttribute(pstrName, pstrValue);
}

void CRingUI::SetBkImage(LPCTSTR image) {
  // Setting the same name again keeps the decoded image and the current angle.
  if (m_sBkImage == image) return;
  m_sBkImage = image;
  // With the old image released, the next PaintBkImage finds none and has InitImage fetch the new
  // one.
  DeleteImage();
  Invalidate();
}

void CRingUI::InitImage() {
  m_pBkimage = m_pManager != nullptr ? m_pManager->GetSharedGdiplusImage(GetBkImage())
                                     : CDrawEngine::LoadGdiplusImage(GetBkImage());
  // Turning starts only once an image has loaded; without a window there is no timer and the angle
  // stays as it is.
  if (m_pBkimage != nullptr && m_pManager != nullptr) {
    m_pManager->SetTimer(this, kRingTimerId, kRingTimerElapse);
  }
}

void CRingUI::DeleteImage() { m_pBkimage.reset(); }

void CRingUI::DoEvent(ControlEvent& event) {
  if (event.Type == UIEVENT_TIMER && event.wParam == kRingTimerId) {
    // Ten ticks make a turn: 0, 36, 72 and so on to 360, which draws like 0; the next tick resets
    // to 0 before adding, giving 36.
    const double angle = m_fCurAngle > 359 ? 0.0 : m_fCurAngle;
    m_fCurAngle = static_cast<float>(angle + 36.0);
    Invalidate();
    return;
  }
  CLabelUI::DoEvent(event);
}

void CRingUI::PaintBkImage(HDC hDC) {
  // Loading waits for the first paint; after a failed load nothing is drawn and the next paint
  // tries again.
  if (m_pBkimage == nullptr) InitImage();
  if (m_pBkimage == nullptr) return;
  Gdiplus::Graphics graphics(hDC);
  const RECT& rc = m_rcItem;
  const int width = rc.right - rc.left;
  const int height = rc.bottom - rc.top;
  const Gdiplus::REAL centre_x = static_cast<Gdiplus::REAL>(width / 2 + rc.left);
  const Gdiplus::REAL centre_y = static_cast<Gdiplus::REAL>(height / 2 + rc.top);
  // GDI+ prepends each transform, so a point is first moved by minus the centre, then rotated,
  // then moved back.
  graphics.TranslateTransform(centre_x, centre_y);
  graphics.RotateTransform(m_fCurAngle);
  graphics.TranslateTransform(-centre_x, -centre_y);
  graphics.DrawImage(m_pBkimage.get(), static_cast<INT>(rc.left), static_cast<INT>(rc.top),
                     static_cast<INT>(width), static_cast<INT>(height));
}

}  // namespace uifw
