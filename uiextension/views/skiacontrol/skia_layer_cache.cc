// The cached layer of a Skia-painted control.
#include "uiextension/views/skiacontrol/skia_layer_cache.h"

#include <math.h>
#include <stdint.h>

#include <memory>

#include "SkCanvas.h"
#include "SkPaint.h"
#include "uiextension/views/skiacontrol/dib_bitmap.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"
#include "uiextension/views/skiacontrol/skia_paint_util.h"

namespace uiext {

// Renders a control into a bitmap the size of its position and copies the part under paint to the
// window canvas. Rendering through PaintControlToDib happens only while m_bRepaintLayer is set, so
// other paints cost one bitmap draw.
void PaintCachedLayer(uifw::CControlUI& control, SkiaControlFields& fields, RECT paint,
                      uifw::CControlUI* stopControl) {
  SkCanvas* canvas = GetControlCanvas(control);
  if (canvas == nullptr) return;
  const RECT pos = control.GetPos();
  // The edges are subtracted in 64 bits because a LONG difference could overflow; the range check
  // then makes the casts to int below lossless.
  const int64_t width = int64_t{pos.right} - pos.left;
  const int64_t height = int64_t{pos.bottom} - pos.top;
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return;

  if (!fields.m_layerBitmap || fields.m_layerBitmap->width() != width ||
      fields.m_layerBitmap->height() != height) {
    fields.m_layerBitmap =
        std::make_unique<DibBitmap>(static_cast<int>(width), static_cast<int>(height));
    // A new bitmap holds none of the control's painting yet, so it counts as stale even when
    // nobody asked for a repaint.
    fields.m_bRepaintLayer = true;
  }
  DibBitmap& layer = *fields.m_layerBitmap;
  // A size no bitmap can be made for leaves nothing to render or draw.
  if (layer.GetBits() == nullptr) return;
  if (fields.m_bRepaintLayer) {
    SkiaCanvasManager::GetInstance()->PaintControlToDib(&control, paint, layer.GetHBitmap(),
                                                        layer.GetBits(), stopControl, true);
    fields.m_bRepaintLayer = false;
  }

  SkPaint layer_paint;
  layer_paint.setAntiAlias(true);
  // An opacity of 0.5 gives 127.5, rounded to alpha 128.
  layer_paint.setAlpha(static_cast<U8CPU>(lroundf(255.0f * ClampOpacity(fields.m_fOpacity))));
  const SkRect dst = RectToSkRect(paint);
  // The source is in layer coordinates: with pos.left 10 and paint.left 30, reading starts at x
  // 20. Source and target sizes match, so nothing is stretched.
  const SkRect src =
      SkRect::MakeXYWH(static_cast<SkScalar>(paint.left - pos.left),
                       static_cast<SkScalar>(paint.top - pos.top), dst.width(), dst.height());
  fields.OpenPaintClip(canvas, control, paint);
  canvas->drawBitmapRectToRect(layer.bitmap(), &src, dst, &layer_paint,
                               SkCanvas::kBleed_DrawBitmapRectFlag);
  fields.ClosePaintClip(canvas);
}

}  // namespace uiext
