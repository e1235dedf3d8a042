// CGifAnimUI: shows a multi-frame image and steps through its frames on a control timer.
#include "uiframework/control/gif_anim.h"

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

#include "uiframework/control/attribute_value.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

// Plays a multi-frame image by re-arming a one-frame timer. LoadFrames, run at init or at a paint
// that finds no image, fetches the image, its frame count and the stored delays, and may start
// playback. Each timer event goes to NextFrame, which advances the position, invalidates the
// control and sets the timer for the new frame's delay. DrawFrame paints the frame picked by the
// paint before it and then picks the current position for the next.
CGifAnimUI::CGifAnimUI() = default;

CGifAnimUI::~CGifAnimUI() {
  DeleteFrames();
  // A timer left behind would go on sending events to a control that no longer exists.
  if (m_pManager != nullptr) m_pManager->KillTimer(this, kGifTimerId);
}

CControlUI* CGifAnimUI::CreateControl() { return new (std::nothrow) CGifAnimUI(); }

LPCTSTR CGifAnimUI::GetClass() const { return L"GifAnimUI"; }

LPVOID CGifAnimUI::GetInterface(LPCTSTR name) {
  if (name != nullptr && CompareNoCaseAscii(name, L"GifAnim") == 0) return this;
  return CControlUI::GetInterface(name);
}

void CGifAnimUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName != nullptr && CompareNoCaseAscii(pstrName, L"bkimage") == 0) {
    SetBkImage(pstrValue);
  } else if (pstrName != nullptr && CompareNoCaseAscii(pstrName, L"autoplay") == 0) {
    SetAutoPlay(ParseBoolValue(pstrValue));
  } else if (pstrName != nullptr && CompareNoCaseAscii(pstrName, L"autosize") == 0) {
    SetAutoSize(ParseBoolValue(pstrValue));
  } else {
    CControlUI::SetAttribute(pstrName, pstrValue);
  }
}

void CGifAnimUI::SetBkImage(LPCTSTR image) {
  if (image == nullptr || m_sBkImage == image) return;
  m_sBkImage = image;
  // Stop clears the playing flag; were it left set, Play would refuse to start the timer for the
  // new image. The image itself is loaded by the next paint.
  Stop();
  DeleteFrames();
  Invalidate();
}

void CGifAnimUI::SetVisible(bool visible) {
  CControlUI::SetVisible(visible);
  // Showing the control starts playback even with autoplay off, though Play does nothing until an
  // image is loaded.
  if (visible) {
    Play();
  } else {
    Stop();
  }
}

void CGifAnimUI::DoInit() { LoadFrames(); }

void CGifAnimUI::DoEvent(ControlEvent& event) {
  // Only the frame timer matters to this control; nothing reaches the base.
  if (event.Type == UIEVENT_TIMER) NextFrame(event.wParam);
}

bool CGifAnimUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI*) {
  if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem)) return true;
  // Loads the image on demand after SetBkImage dropped the old one. While loading fails, every
  // paint tries again.
  if (m_pGifImage == nullptr) LoadFrames();
  DrawFrame(hDC);
  return true;
}

void CGifAnimUI::LoadFrames() {
  DeleteFrames();
  m_pGifImage = m_pManager != nullptr ? m_pManager->GetSharedGdiplusImage(GetBkImage())
                                      : CDrawEngine::LoadGdiplusImage(GetBkImage());
  if (m_pGifImage == nullptr) return;

  const UINT dimensions = m_pGifImage->GetFrameDimensionsCount();
  std::vector<GUID> ids(dimensions);
  if (dimensions > 0 &&
      m_pGifImage->GetFrameDimensionsList(ids.data(), dimensions) == Gdiplus::Ok) {
    m_nFrameCount = m_pGifImage->GetFrameCount(&ids[0]);
  }
  // An image without frames counts as no image.
  if (m_nFrameCount == 0) {
    DeleteFrames();
    return;
  }
  if (m_nFrameCount > 1) {
    const UINT size = m_pGifImage->GetPropertyItemSize(PropertyTagFrameDelay);
    if (size >= sizeof(Gdiplus::PropertyItem)) {
      // The size covers the record together with its values, and the record's value pointer leads
      // into this same block, so the whole block is kept. If it cannot be read, all frames use the
      // default delay.
      m_pPropertyItem.reset(new (std::nothrow) uint8_t[size]);
      if (m_pPropertyItem != nullptr &&
          m_pGifImage->GetPropertyItem(
              PropertyTagFrameDelay, size,
              reinterpret_cast<Gdiplus::PropertyItem*>(m_pPropertyItem.get())) != Gdiplus::Ok) {
        m_pPropertyItem.reset();
      }
    }
  }
  if (m_bIsAutoSize) {
    // GDI+ gives the size as unsigned, so it is capped before the cast to keep it from turning
    // negative.
    SetFixedWidth(static_cast<int>(std::min<UINT>(m_pGifImage->GetWidth(), INT_MAX)));
    SetFixedHeight(static_cast<int>(std::min<UINT>(m_pGifImage->GetHeight(), INT_MAX)));
  }
  // Comes last because Play needs the frame count and, for its first timer, the delays.
  if (m_bIsAutoPlay) Play();
}

void CGifAnimUI::DeleteFrames() {
  m_pGifImage.reset();
  m_pPropertyItem.reset();
  m_nFrameCount = 0;
  m_nFramePosition = 0;
  m_nShownFrame = 0;
}

UINT CGifAnimUI::GetFrameDelay(UINT frame) const {
  if (m_pPropertyItem == nullptr) return kDefaultFrameDelay;
  const auto* item = reinterpret_cast<const Gdiplus::PropertyItem*>(m_pPropertyItem.get());
  // The length is in bytes: 12 bytes hold three delays, for frames 0 to 2, and a later frame gets
  // the default.
  if (item->value == nullptr || frame >= item->length / sizeof(uint32_t)) {
    return kDefaultFrameDelay;
  }
  // Hundredths of a second; the stored values are at most 16 bits wide in a GIF.
  const uint64_t delay = uint64_t{static_cast<const uint32_t*>(item->value)[frame]} * 10;
  // A stored 7 becomes 70 milliseconds, while a stored 0 would give a timer without any wait and
  // gets the default of 100.
  if (delay == 0) return kDefaultFrameDelay;
  return static_cast<UINT>(std::min<uint64_t>(delay, UINT_MAX));
}

bool CGifAnimUI::SetFrameTimer() {
  return m_pManager != nullptr &&
         m_pManager->SetTimer(this, kGifTimerId, GetFrameDelay(m_nFramePosition));
}

void CGifAnimUI::Play() {
  if (m_bIsPlaying || m_pGifImage == nullptr || m_nFrameCount < 2) return;
  // Without a manager no timer can be set, and the control stays marked as not playing so that a
  // later call can try again.
  m_bIsPlaying = SetFrameTimer();
}

void CGifAnimUI::Stop() {
  if (!m_bIsPlaying) return;
  if (m_pManager != nullptr) m_pManager->KillTimer(this, kGifTimerId);
  m_nFramePosition = 0;
  Invalidate();
  m_bIsPlaying = false;
}

void CGifAnimUI::NextFrame(UINT_PTR idEvent) {
  if (idEvent != kGifTimerId || m_nFrameCount == 0) return;
  // The timer is set anew for every frame because each frame may have its own delay.
  if (m_pManager != nullptr) m_pManager->KillTimer(this, kGifTimerId);
  Invalidate();
  // Wraps to the start: with three frames, 2 is followed by 0.
  m_nFramePosition = (m_nFramePosition + 1) % m_nFrameCount;
  SetFrameTimer();
}

void CGifAnimUI::DrawFrame(HDC hDC) {
  if (hDC == nullptr || m_pGifImage == nullptr) return;
  // Selected at every paint, as another control sharing the image may have chosen a different
  // frame in between.
  m_pGifImage->SelectActiveFrame(&Gdiplus::FrameDimensionTime, m_nShownFrame);
  Gdiplus::Graphics graphics(hDC);
  graphics.DrawImage(m_pGifImage.get(), static_cast<INT>(m_rcItem.left),
                     static_cast<INT>(m_rcItem.top),
                     static_cast<INT>(m_rcItem.right - m_rcItem.left),
                     static_cast<INT>(m_rcItem.bottom - m_rcItem.top));
  // The frame chosen here shows at the next paint.
  m_nShownFrame = m_nFramePosition;
}

}  // namespace uifw
