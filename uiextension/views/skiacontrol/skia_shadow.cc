// The drop shadow of Skia-painted controls and the paint position it widens.
#include "uiextension/views/skiacontrol/skia_shadow.h"

#include <stdint.h>

#include <algorithm>

#include "SkBlurMaskFilter.h"
#include "SkPaint.h"
#include "SkPath.h"
#include "SkRRect.h"
#include "SkRefCnt.h"
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"
#include "uiextension/views/skiacontrol/skia_paint_util.h"
#include "uiframework/control/saturate.h"
#include "uiframework/core/dpi_scaler.h"

namespace uiext {

namespace {

// The control's shape over its position: four circular corners, one radius, or none.
SkPath MakeShapePath(const uifw::CControlUI& control, const SkiaControlFields& fields) {
  uifw::CPaintManagerUI* pm = control.GetManager();
  const SkRect bounds = RectToSkRect(control.GetPos());
  SkPath path;
  path.addRRect(fields.ScaledShape(bounds, pm));
  return path;
}

}  // namespace

int ScaledShadowBlurSize(const SkiaControlFields& fields, uifw::CPaintManagerUI* pm) {
  if (pm == nullptr) return fields.m_nShadowBlurSize;
  return pm->GetDpiScaler()->Scale(fields.m_nShadowBlurSize);
}

// The min and max let an offset push only the side it points to. Base (10, 10, 110, 60) with blur
// 5 and offset (3, -2) gives (5, 3, 118, 65).
RECT ShadowBounds(const RECT& base, int64_t blur, SIZE offset) {
  const int64_t dx = offset.cx;
  const int64_t dy = offset.cy;
  return uifw::SaturatedRect(
      base.left - blur + std::min<int64_t>(dx, 0), base.top - blur + std::min<int64_t>(dy, 0),
      base.right + blur + std::max<int64_t>(dx, 0), base.bottom + blur + std::max<int64_t>(dy, 0));
}

RECT ShadowPaintPos(const RECT& base, const SkiaControlFields& fields, uifw::CPaintManagerUI* pm) {
  // Without a blur size the offset is ignored too, matching the early return in PaintSkiaShadow.
  if (fields.m_nShadowBlurSize <= 0) return base;
  return ShadowBounds(base, ScaledShadowBlurSize(fields, pm), fields.m_szShadowOffset);
}

void PaintSkiaShadow(SkCanvas* canvas, const uifw::CControlUI& control,
                     const SkiaControlFields& fields, UINT state, const RECT& paint_pos,
                     const RECT& paint) {
  if (fields.m_nShadowBlurSize <= 0 || canvas == nullptr) return;
  DWORD color = fields.m_dwShadowBkColor;
  if (state != 0) {
    const DWORD state_color = fields.m_style->GetShadowColor(state);
    // A style colour of 0 means none for this state, so the control's own shadow colour stays.
    if (state_color != 0) color = state_color;
  }
  if (color == 0) return;

  SkPath path = MakeShapePath(control, fields);
  canvas->save();
  SkPaint skpaint;
  skpaint.setAntiAlias(true);
  skpaint.setStyle(SkPaint::kStrokeAndFill_Style);
  skpaint.setStrokeWidth(0);
  skpaint.setColor(fields.m_fOpacity == 1.0f ? color : ScaleColorAlpha(color, fields.m_fOpacity));

  // The mask filter takes a Gaussian sigma, so the DPI-scaled blur size is converted from a radius
  // first.
  const float sigma = SkBlurMaskFilter::ConvertRadiusToSigma(
      static_cast<float>(ScaledShadowBlurSize(fields, control.GetManager())));
  const SIZE offset = fields.m_szShadowOffset;
  sk_sp<SkMaskFilter> blur;
  if (offset.cx == 0 && offset.cy == 0) {
    // The outer style paints nothing inside the shape, so this case needs no clip to keep the
    // control's area free.
    blur.reset(SkBlurMaskFilter::Create(kOuter_SkBlurStyle, sigma));
  } else {
    blur.reset(SkBlurMaskFilter::Create(kNormal_SkBlurStyle, sigma));
    // The shifted shadow never shows under the control itself.
    canvas->clipRect(RectToSkRect(paint_pos), SkRegion::kIntersect_Op, false);
    // The cut must use the path before it is shifted. After path.offset it would remove the
    // shadow's own shape and let the blur show under the control.
    canvas->clipPath(path, SkRegion::kDifference_Op, false);
    path.offset(static_cast<float>(offset.cx), static_cast<float>(offset.cy));
  }
  // This limit holds for both cases and adds to the clips above; the restore at the end drops them
  // all.
  canvas->clipRect(RectToSkRect(paint), SkRegion::kIntersect_Op, false);
  // The paint takes its own reference to the filter, and blur releases the one from Create when it
  // goes out of scope.
  skpaint.setMaskFilter(blur.get());
  canvas->drawPath(path, skpaint);
  canvas->restore();
}

}  // namespace uiext
