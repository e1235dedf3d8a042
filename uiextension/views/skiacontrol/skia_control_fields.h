// SkiaControlFields: what the SkiaControl template adds to a framework control, apart from the
// template parameter: the attribute values, the paint-clip state and the cached bitmaps.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "SkCanvas.h"
#include "SkColor.h"
#include "SkRRect.h"
#include "uiextension/views/skiacontrol/dib_bitmap.h"
#include "uiextension/views/skiacontrol/extension_style.h"
#include "uiframework/control/control.h"

namespace uiext {

// A dash pattern of the Skia border: on, off, ... lengths in device pixels.
struct DashPattern {
  const float* intervals;
  int count;
};

// Lengths are stored in markup units as written and scaled for the window's DPI where they are
// used; colours are ARGB, 0 = not set.
struct SkiaControlFields {
  explicit SkiaControlFields(std::unique_ptr<ExtensionStyle> style);
  SkiaControlFields(const SkiaControlFields&) = delete;
  SkiaControlFields& operator=(const SkiaControlFields&) = delete;
  ~SkiaControlFields();

  // The stored lengths scaled by pm's DPI scaler; unscaled without a paint manager.
  int ScaledRoundCorner(uifw::CPaintManagerUI* pm) const;
  // Corner radii in the order upper-left, upper-right, lower-right, lower-left (the RECT's
  // left, top, right, bottom); all 0 without "roundrect".
  RECT ScaledRoundRect(uifw::CPaintManagerUI* pm) const;
  RECT ScaledHollowRect(uifw::CPaintManagerUI* pm) const;
  int ScaledHollowRoundCorner(uifw::CPaintManagerUI* pm) const;
  float ScaledBorderSize(uifw::CPaintManagerUI* pm) const;
  // rect in the control's scaled shape: the "roundrect" radii, else the round corner.
  SkRRect ScaledShape(const SkRect& rect, uifw::CPaintManagerUI* pm) const;

  // The control's rounded shape over its position; false when it has none ("roundrect" and
  // "roundcorner" unset).
  bool PaintShape(const uifw::CControlUI& control, SkRRect* shape) const;
  // The hollow cut-out over the position; false when there is none.
  bool HollowShape(const uifw::CControlUI& control, SkRRect* hollow) const;

  // Opens the paint clip of the control on canvas (its rounded shape, the paint rectangle when
  // that is smaller than the position, less the hollow cut-out) inside a canvas save.
  void OpenPaintClip(SkCanvas* canvas, const uifw::CControlUI& control, const RECT& paint);
  // Restores the canvas to before the clip; nothing when no clip is open.
  void ClosePaintClip(SkCanvas* canvas);

  // One setter per markup key; the attribute table reads the value and calls it. Only the two
  // with effects outside the control take it: registrations with the canvas manager.
  void SetLayer(uifw::CControlUI* control, bool layer);
  void SetBkBlur(uifw::CControlUI* control, float x, float y);
  void SetRoundRect(const RECT& radii) { m_roundRect = std::make_unique<RECT>(radii); }
  void SetRoundCorner(int radius) { m_nRoundCorner = radius; }
  void SetShadowBkColor(DWORD color) { m_dwShadowBkColor = color; }
  void SetShadowBlurSize(int size) { m_nShadowBlurSize = size; }
  void SetShadowOffset(SIZE offset) { m_szShadowOffset = offset; }
  // Named apart from the framework's own (integer) border size, which the control also has.
  void SetSkiaBorderSize(float size) { m_fBorderSize = size; }
  void SetClipChild(bool clip) { m_bClipChild = clip; }
  void SetHollowRect(const RECT& rect) { m_rcHollow = rect; }
  void SetHollowRoundCorner(int radius) { m_nHollowRoundCorner = radius; }
  void SetOpacity(float opacity) { m_fOpacity = opacity; }
  void SetGradientPos(std::vector<float> positions) { m_gradientPos = std::move(positions); }
  void SetDashInterval(std::vector<float> intervals) { m_dashInterval = std::move(intervals); }
  void SetDashPhase(float phase) { m_fDashPhase = phase; }
  void SetImgBlur(float x, float y) {
    m_fImgBlurX = x;
    m_fImgBlurY = y;
  }
  void SetRepaintLayer(bool repaint) { m_bRepaintLayer = repaint; }
  void SetGradientBorderPos(std::vector<float> positions) {
    m_gradientBorderPos = std::move(positions);
  }
  void SetGradientBorderColors(std::vector<SkColor> colors) {
    m_gradientBorderColors = std::move(colors);
  }
  void SetGradientHotBorderColors(std::vector<SkColor> colors) {
    m_gradientHotBorderColors = std::move(colors);
  }
  void SetGradientDisabledBorderColors(std::vector<SkColor> colors) {
    m_gradientDisabledBorderColors = std::move(colors);
  }
  void SetGradientSelectedBorderColors(std::vector<SkColor> colors) {
    m_gradientSelectedBorderColors = std::move(colors);
  }
  void SetUseGdiText(bool use) { m_bUseGdiText = use; }
  void SetDontReverseImageWhenRtl(bool mirror) { m_bDontReverseImageWhenRtl = mirror; }
  void SetTextBorderColor(DWORD color) { m_dwTextBorderColor = color; }
  void SetTextBorderSize(float size) { m_fTextBorderSize = size; }
  void SetGdiplusText(bool gdiplus) { m_bGdiPlusText = gdiplus; }
  void SetForeGradientColors(std::vector<SkColor> colors) {
    m_foreGradientColors = std::move(colors);
  }

  // Reads one markup attribute. False when the key is the template's and ends here; true when
  // the name goes on to the style and the base control.
  bool ApplyAttribute(uifw::CControlUI* control, LPCTSTR name, LPCTSTR value);

  std::unique_ptr<ExtensionStyle> m_style;
  int m_nRoundCorner = 0;
  std::unique_ptr<RECT> m_roundRect;
  DWORD m_dwShadowBkColor = 0;
  int m_nShadowBlurSize = 0;
  SIZE m_szShadowOffset = {0, 0};
  float m_fBorderSize = 0.0f;
  // Canvas save count of the open paint clip; 0 while none is open.
  int m_nClipSaveCount = 0;
  bool m_bClipChild = false;
  RECT m_rcHollow = {0, 0, 0, 0};
  int m_nHollowRoundCorner = 0;
  // Indexed by the base control's border style.
  std::array<DashPattern, 5> m_borderDashPatterns;
  float m_fBkBlurX = 0.0f;
  float m_fBkBlurY = 0.0f;
  std::unique_ptr<DibBitmap> m_bkBlurBitmap;
  std::unique_ptr<DibBitmap> m_layerBitmap;
  float m_fOpacity = 1.0f;
  std::vector<float> m_gradientPos;
  // "dashinterval" and "dashphase" are kept; the border's dashes follow the border style.
  std::vector<float> m_dashInterval;
  float m_fDashPhase = 1.0f;
  std::vector<float> m_gradientBorderPos;
  std::vector<SkColor> m_gradientBorderColors;
  std::vector<SkColor> m_gradientHotBorderColors;
  std::vector<SkColor> m_gradientDisabledBorderColors;
  std::vector<SkColor> m_gradientSelectedBorderColors;
  float m_fImgBlurX = 0.0f;
  float m_fImgBlurY = 0.0f;
  bool m_bLayer = false;
  bool m_bRepaintLayer = false;
  bool m_bUseGdiText = false;
  bool m_bDontReverseImageWhenRtl = false;
  bool m_bGdiPlusText = false;
  DWORD m_dwTextBorderColor = 0;
  float m_fTextBorderSize = 3.0f;
  std::vector<SkColor> m_foreGradientColors;
  // False only while a clipped DoPaint runs, so that the border is painted once, after it.
  bool m_bBorderPaintAllowed = true;
};

// The canvas on which the control paints now; null without one (or without a paint manager).
SkCanvas* GetControlCanvas(const uifw::CControlUI& control);

// Forgets the control's background blur and, when it is layered, its layer registration.
void UnregisterSkiaControl(uifw::CControlUI* control, bool layered);

}  // namespace uiext
