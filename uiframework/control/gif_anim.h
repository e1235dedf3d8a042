// CGifAnimUI: shows a multi-frame image and steps through its frames on a control timer.
#pragma once

#include <gdiplus.h>
#include <windows.h>

#include <cstdint>
#include <memory>

#include "uiframework/control/control.h"

namespace uifw {

class CGifAnimUI : public CControlUI {
 public:
  // The frame timer, and the delay of a frame that stores none.
  static constexpr UINT kGifTimerId = 100;
  static constexpr UINT kDefaultFrameDelay = 100;

  CGifAnimUI();
  ~CGifAnimUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetBkImage(LPCTSTR image) override;
  void SetVisible(bool visible = true) override;
  void DoInit() override;
  void DoEvent(ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;

  static CControlUI* CreateControl();

  // Both take effect at the next frame load.
  void SetAutoPlay(bool bIsAuto = true) { m_bIsAutoPlay = bIsAuto; }
  void SetAutoSize(bool bIsAuto = true) { m_bIsAutoSize = bIsAuto; }
  // Starts the frame timer; nothing while playing, without an image or with one frame.
  void Play();
  // Stops the frame timer and goes back to the first frame.
  void Stop();

  UINT GetFrameCount() const { return m_nFrameCount; }
  UINT GetCurrentFrame() const { return m_nFramePosition; }
  bool IsPlaying() const { return m_bIsPlaying; }
  // How long a frame stays, in milliseconds: its stored delay, or the default where it has none.
  UINT GetFrameDelay(UINT frame) const;

 private:
  void LoadFrames();
  void DeleteFrames();
  void NextFrame(UINT_PTR idEvent);
  void DrawFrame(HDC hDC);
  // Starts the frame timer for the current frame; true when it runs.
  bool SetFrameTimer();

  // Shared with the window's other controls that show the same file.
  std::shared_ptr<Gdiplus::Image> m_pGifImage;
  UINT m_nFrameCount = 0;
  UINT m_nFramePosition = 0;
  // The frame the last paint chose for the next one; the image's own active frame is shared.
  UINT m_nShownFrame = 0;
  // The frame-delay property as the image hands it out: a record followed by its values.
  std::unique_ptr<uint8_t[]> m_pPropertyItem;
  bool m_bIsAutoPlay = true;
  bool m_bIsAutoSize = false;
  bool m_bIsPlaying = false;
};

}  // namespace uifw
