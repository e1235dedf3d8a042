// CMYRingUI: a label whose background image is drawn rotated about the control's centre and
// turned a step on every tick of its timer.
#pragma once

#include <gdiplus.h>
#include <windows.h>

#include <memory>

#include "uiframework/control/label.h"
#include "uiframework/render/decoded_image.h"

namespace app {

class CMYRingUI : public uifw::CLabelUI {
 public:
  static constexpr UINT kRotationTimerId = 101;

  CMYRingUI();
  ~CMYRingUI() override;

  LPCTSTR GetClass() const override;
  LPVOID GetInterface(LPCTSTR name) override;
  void SetBkImage(LPCTSTR image) override;
  void SetInternVisible(bool visible = true) override;
  void DoEvent(uifw::ControlEvent& event) override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void PaintBkImage(HDC hDC) override;

  static uifw::CControlUI* CreateControl();

  float angle() const { return angle_; }
  int step() const { return step_; }
  int interval() const { return interval_; }
  bool HasImage() const { return image_ != nullptr; }

 private:
  void LoadImage();
  void StartTimer();
  void StopTimer();
  void ReleaseImage();

  float angle_ = 0.0f;
  int step_ = 18;
  int interval_ = 50;
  // The decoded background image, kept alive while image_ draws its pixels; both are made on the
  // first paint that needs them.
  std::shared_ptr<uifw::DecodedBitmap> pixels_;
  // The background image as 32-bit premultiplied pixels.
  std::unique_ptr<Gdiplus::Bitmap> image_;
};

}  // namespace app
