// CMYRingUI: the rotating background image of a label, drawn through GDI+.
#include "app/my_ring.h"

#include "uiframework/core/image_attribute.h"
#include "uiframework/core/paint_manager.h"

namespace app {

// Draws a label's background image turned about the control's centre, a step further on each timer
// tick. The first paint that finds no image loads it, and a successful load starts the timer. Each
// tick advances the angle and invalidates the control, so the next paint shows the new position.
// Changing the image name only drops the loaded image, leaving the reload to the next paint.
CMYRingUI::CMYRingUI() = default;

CMYRingUI::~CMYRingUI() {
  StopTimer();
  ReleaseImage();
}

uifw::CControlUI* CMYRingUI::CreateControl() { return new CMYRingUI(); }

LPCTSTR CMYRingUI::GetClass() const { return L"MYRing"; }

LPVOID CMYRingUI::GetInterface(LPCTSTR name) {
  if (wcscmp(name, L"MYRing") == 0) return this;
  return CLabelUI::GetInterface(name);
}

void CMYRingUI::SetBkImage(LPCTSTR image) {
  if (m_sBkImage == image) return;
  m_sBkImage = image;
  ReleaseImage();
  Invalidate();
}

// Touches the timer only once an image is loaded; before that, LoadImage starts it at the first
// paint.
void CMYRingUI::SetInternVisible(bool visible) {
  if (image_ && m_pManager != nullptr) {
    if (visible) {
      StartTimer();
    } else {
      StopTimer();
    }
  }
  CControlUI::SetInternVisible(visible);
}

void CMYRingUI::DoEvent(uifw::ControlEvent& event) {
  if (event.Type == uifw::UIEVENT_TIMER && event.wParam == kRotationTimerId) {
    // With the default step of 18 the angle climbs to 360, which draws like 0; the next tick
    // resets it to 0 and adds the step, giving 18.
    if (angle_ > 359.0f) angle_ = 0.0f;
    angle_ += static_cast<float>(step_);
    Invalidate();
  }
  CLabelUI::DoEvent(event);
}

void CMYRingUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (wcscmp(pstrName, L"bkimage") == 0) {
    SetBkImage(pstrValue);
  } else if (wcscmp(pstrName, L"angle") == 0) {
    // The "angle" attribute sets the turn per tick, not the starting angle.
    step_ = _wtoi(pstrValue);
  } else if (wcscmp(pstrName, L"speed") == 0) {
    // A running timer keeps its period until it is started again.
    interval_ = _wtoi(pstrValue);
    return;
  }
  CLabelUI::SetAttribute(pstrName, pstrValue);
}

void CMYRingUI::LoadImage() {
  if (m_pManager == nullptr) return;
  const uifw::ImageDrawSpec* parsed = m_pManager->GetImageDrawSpec(m_sBkImage.GetData(), L"");
  if (parsed == nullptr) return;
  const uifw::ImageEntry* entry = nullptr;
  if (parsed->bUseSvg) {
    int width = 0;
    int height = 0;
    if (!parsed->bUseSvgSrcSize) {
      width = parsed->rcDest.right - parsed->rcDest.left;
      height = parsed->rcDest.bottom - parsed->rcDest.top;
    }
    // Each side left at zero falls back to the control's own: a 40 x 0 destination in a 100 x 60
    // control gives 40 x 60.
    if (width == 0) width = m_rcItem.right - m_rcItem.left;
    if (height == 0) height = m_rcItem.bottom - m_rcItem.top;
    entry = m_pManager->FindOrCacheSvgImage(parsed->sImageName.GetData(), width, height,
                                            m_pManager->GetDpiScaler()->GetScale());
  } else {
    entry = m_pManager->GetOrAddImage(parsed->sImageName.GetData());
  }
  if (entry == nullptr || entry->pDecoded == nullptr) return;
  // A view of the window's decoded pixels rather than a copy: many rings of one large image hold
  // it once, within the bound of the decoded pixels alive at once.
  pixels_ = entry->pDecoded;
  image_ = std::make_unique<Gdiplus::Bitmap>(entry->nX, entry->nY, entry->nX * 4,
                                             PixelFormat32bppPARGB, entry->pDibBits);
  // GDI+ constructors report failure only through the status. Dropping a failed bitmap leaves
  // image_ null, so the next paint tries again.
  if (image_->GetLastStatus() != Gdiplus::Ok) {
    ReleaseImage();
    return;
  }
  StartTimer();
}

void CMYRingUI::StartTimer() {
  if (m_pManager != nullptr) m_pManager->SetTimer(this, kRotationTimerId, interval_);
}

void CMYRingUI::StopTimer() {
  if (m_pManager != nullptr) m_pManager->KillTimer(this, kRotationTimerId);
}

void CMYRingUI::ReleaseImage() {
  // The bitmap goes first because it draws from memory that pixels_ keeps alive.
  image_.reset();
  pixels_.reset();
}

void CMYRingUI::PaintBkImage(HDC hDC) {
  if (!image_) LoadImage();
  if (!image_) return;
  const RECT& rc = m_rcItem;
  const int width = rc.right - rc.left;
  const int height = rc.bottom - rc.top;
  float cx = static_cast<float>(rc.left + width / 2);
  float cy = static_cast<float>(rc.top + height / 2);
  // An even width has no centre pixel: turn about the point between the two middle ones.
  if (width % 2 == 0) {
    cx -= 0.5f;
    cy -= 0.5f;
  }
  Gdiplus::Graphics graphics(hDC);
  // GDI+ prepends each transform, so points meet them in reverse: the centre moves to the origin,
  // the turn is applied, and the centre moves back.
  graphics.TranslateTransform(cx, cy);
  graphics.RotateTransform(angle_);
  graphics.TranslateTransform(-cx, -cy);
  graphics.DrawImage(image_.get(), rc.left, rc.top, width, height);
}

}  // namespace app
