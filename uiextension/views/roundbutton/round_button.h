// CRoundButtonUI: a push button painted with Skia — rounded shape, soft shadow, background blur,
// per-state colours and gradients, dashed borders, Skia, GDI+ or GDI text and an opacity.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <vector>

#include "SkCanvas.h"
#include "SkColor.h"
#include "SkPaint.h"
#include "SkRRect.h"
#include "uiextension/views/skiacontrol/dib_bitmap.h"
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"
#include "uiframework/control/button.h"

namespace uiext {

class CRoundButtonUI : public uifw::CButtonUI {
 public:
  // The state whose colours a paint uses: disabled wins over pushed, pushed over hot.
  enum VisualState { kNormal, kHot, kPushed, kDisabled, kVisualStateCount };

  CRoundButtonUI();
  ~CRoundButtonUI() override;

  static uifw::CControlUI* CreateControl();

  RECT GetPaintPos() const override;
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  // With "skiatext", the label's estimate with the text measured by Skia.
  SIZE EstimateSize(SIZE szAvailable) override;
  void PaintBkColor(HDC hDC) override;
  void PaintBkImage(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintForeColor(HDC hDC) override;
  void PaintForeImage(HDC hDC) override;
  void PaintText(HDC hDC) override;
  void PaintBorder(HDC hDC) override;

  // Setters of the parsed attribute values; each stores its value and nothing else.
  void SetRoundCorner(int radius) { round_corner_ = radius; }
  // Radii of the top-left, top-right, bottom-right and bottom-left corners (left, top, right,
  // bottom of the RECT).
  void SetRoundRect(const RECT& radii) { round_rect_ = std::make_unique<RECT>(radii); }
  void SetShadowOffset(SIZE offset) { shadow_offset_ = offset; }
  void SetShadowBlurSize(int size) { shadow_blur_size_ = size; }
  void SetShadowColor(VisualState state, DWORD color) { colors_[state].shadow = color; }
  void SetStateBorderColor(VisualState state, DWORD color) { colors_[state].border = color; }
  void SetStateBkColor2(VisualState state, DWORD color) { colors_[state].bk2 = color; }
  void SetStateBkColor3(VisualState state, DWORD color) { colors_[state].bk3 = color; }
  void SetBkGradientColors(VisualState state, std::vector<SkColor> colors) {
    colors_[state].bk_gradient = std::move(colors);
  }
  void SetBorderGradientColors(VisualState state, std::vector<SkColor> colors) {
    colors_[state].border_gradient = std::move(colors);
  }
  void SetBorderSize(float size) { border_size_ = size; }
  void SetDisabledForeImage(LPCTSTR image) { disabled_fore_image_ = image; }
  void SetBkBlur(float x, float y) {
    bk_blur_x_ = x;
    bk_blur_y_ = y;
  }
  void SetSkiaText(bool on) { skia_text_ = on; }
  void SetGdiplusText(bool on) { gdiplus_text_ = on; }
  void SetUseGdiText(bool on) { use_gdi_text_ = on; }
  void SetDontReverseImageWhenRtl(bool on) { dont_reverse_image_when_rtl_ = on; }
  void SetOpacity(float opacity) { opacity_ = opacity; }
  void SetGradientPos(std::vector<float> positions) { gradient_pos_ = std::move(positions); }
  void SetDashInterval(std::vector<float> intervals) { dash_interval_ = std::move(intervals); }
  void SetDashPhase(float phase) { dash_phase_ = phase; }
  void SetImgBlur(float x, float y) {
    img_blur_x_ = x;
    img_blur_y_ = y;
  }
  void SetTextColor2(DWORD color) { text_color2_ = color; }
  void SetTextColor3(DWORD color) { text_color3_ = color; }
  void SetGradientTextSize(int size) { gradient_text_size_ = size; }
  void SetTextBorderColor(DWORD color) { text_border_color_ = color; }
  void SetTextBorderSize(float size) { text_border_size_ = size; }

  // Lengths scaled for the window's DPI; the raw values without a paint manager.
  int GetRoundCorner() const;
  RECT GetRoundRect() const;
  int GetShadowBlurSize() const;
  float GetBorderSize() const;
  float GetBkBlurRadius() const;
  float GetBkBlurRadiusY() const;

  VisualState GetVisualState() const;
  // The colour lists and shadow colour of the current state.
  std::vector<SkColor> GetBkColors() const;
  std::vector<SkColor> GetBorderColors() const;
  DWORD GetShadowColor() const;
  float opacity() const { return opacity_; }
  const std::vector<float>& gradient_pos() const { return gradient_pos_; }
  bool HasRoundRect() const { return round_rect_ != nullptr; }

 protected:
  // The colours a state adds to the framework's own.
  struct StateColors {
    DWORD shadow = 0;
    DWORD border = 0;
    DWORD bk2 = 0;
    DWORD bk3 = 0;
    std::vector<SkColor> bk_gradient;
    std::vector<SkColor> border_gradient;
  };

  SkCanvas* GetCanvas() const;
  // The control's rounded shape over its position; false when its corners are square.
  bool RoundShape(SkRRect* shape) const;
  // Opens the clip to the control's rounded shape; EndClip closes it (a second call does
  // nothing).
  void BeginClip(SkCanvas* canvas);
  void EndClip();
  // The colour at the control's opacity.
  SkColor WithOpacity(DWORD color) const;
  // The dash of "dashinterval" and "dashphase", DPI-scaled; nothing without intervals.
  void ApplyDash(SkPaint* paint) const;
  // Strokes the border shape of width `width`: a circle when a square control's corner reaches
  // half its side, else the position inset by half the width with the control's corners.
  void StrokeBorderShape(SkCanvas* canvas, const SkPaint& paint, float width) const;
  ImageDrawOptions GetImageDrawOptions() const;
  bool DrawImage(HDC hDC, LPCTSTR image) const;

 private:
  void PaintShadow();
  void PaintBackgroundBlur(SkCanvas* canvas, HDC hDC);
  // The paint rectangle, limited to the position when the control has a shadow; false when
  // nothing of it is left.
  bool FillRect(RECT* rect) const;
  void RefreshStateBits(bool window_test);
  DWORD StateTextColor();
  int StateFont() const;
  RECT TextRect(const RECT& outer) const;
  void PaintTextGdiplus(HDC hDC);
  void PaintTextSkia();
  void PaintHorizontalGradientText(HDC hDC);

  int round_corner_ = 0;
  std::unique_ptr<RECT> round_rect_;
  SIZE shadow_offset_ = {0, 0};
  std::array<StateColors, kVisualStateCount> colors_;
  DWORD text_color2_ = 0;
  DWORD text_color3_ = 0;
  int gradient_text_size_ = 12;
  int shadow_blur_size_ = 0;
  float border_size_ = 0.0f;
  SkCanvas* clip_canvas_ = nullptr;
  int clip_save_count_ = 0;
  uifw::CUIString disabled_fore_image_;
  float bk_blur_x_ = 0.0f;
  float bk_blur_y_ = 0.0f;
  std::unique_ptr<DibBitmap> bk_blur_cache_;
  bool skia_text_ = false;
  bool dont_reverse_image_when_rtl_ = false;
  float opacity_ = 1.0f;
  std::vector<float> gradient_pos_;
  std::vector<float> dash_interval_;
  float dash_phase_ = 1.0f;
  float img_blur_x_ = 0.0f;
  float img_blur_y_ = 0.0f;
  bool use_gdi_text_ = false;
  bool gdiplus_text_ = false;
  DWORD text_border_color_ = 0;
  float text_border_size_ = 3.0f;
};

}  // namespace uiext
