// The Skia background and fore-colour fills of Skia-painted controls: flat or linear gradient.
#include "uiextension/views/skiacontrol/skia_fill.h"

#include "SkPaint.h"
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"
#include "uiextension/views/skiacontrol/skia_paint_util.h"
#include "uiframework/control/button.h"

namespace uiext {

DWORD ChooseStateBkColor(DWORD bk, UINT state, DWORD disabled, DWORD pushed, DWORD hot) {
  DWORD chosen = 0;
  // The first matching state decides alone. A disabled and hot control without a disabled colour
  // falls back to bk, not to the hot colour.
  if (state & uifw::ButtonStateDisabled) {
    chosen = disabled;
  } else if (state & uifw::ButtonStatePushed) {
    chosen = pushed;
  } else if (state & uifw::ButtonStateHot) {
    chosen = hot;
  }
  return chosen != 0 ? chosen : bk;
}

void CollectBkColors(const ExtensionStyle& style, UINT state, DWORD first, DWORD bk2, DWORD bk3,
                     std::vector<SkColor>& colors) {
  if (state != 0) {
    bk2 = style.GetBkColor2(state);
    bk3 = style.GetBkColor3(state);
  }
  // The list may already hold colours, so the size is remembered to tell whether this call added
  // one.
  const size_t before = colors.size();
  for (DWORD color : {first, bk2, bk3}) {
    if (color != 0) colors.push_back(color);
  }
  if (colors.size() == before) style.GetBkGradientColors(state, colors);
}

void FillControlColors(SkCanvas* canvas, const uifw::CControlUI& control,
                       const SkiaControlFields& fields, const RECT& paint,
                       const std::vector<SkColor>& colors) {
  if (colors.empty()) return;
  const RECT& pos = control.GetPos();
  // Without a shadow the whole paint rectangle is filled. With one, fill becomes the overlap with
  // the position, and no overlap means nothing to draw.
  RECT fill = paint;
  if (fields.m_nShadowBlurSize > 0 && !::IntersectRect(&fill, &paint, &pos)) return;
  const float opacity = ClampOpacity(fields.m_fOpacity);
  if (colors.size() >= 2) {
    // The gradient spans the position and not the paint rectangle, so a partial repaint puts each
    // colour where the full paint put it.
    FillLinearGradientRect(canvas, colors, RectToSkRect(pos), control.GetGradient(), opacity,
                           fields.m_gradientPos);
    return;
  }
  SkPaint skpaint;
  skpaint.setAntiAlias(true);
  skpaint.setStyle(SkPaint::kStrokeAndFill_Style);
  // The colour's own alpha is kept at full opacity and scaled otherwise.
  skpaint.setColor(opacity == 1.0f ? colors[0] : ScaleColorAlpha(colors[0], opacity));
  canvas->drawRect(RectToSkRect(fill), skpaint);
}

void PaintSkiaForeColor(SkCanvas* canvas, const uifw::CControlUI& control,
                        const SkiaControlFields& fields, const RECT& paint) {
  const DWORD fore = control.GetForeColor();
  // 0 means no fore colour, so the gradient list takes over. If that is empty too, nothing is
  // drawn.
  if (fore != 0) {
    FillControlColors(canvas, control, fields, paint, {fore});
  } else {
    FillControlColors(canvas, control, fields, paint, fields.m_foreGradientColors);
  }
}

}  // namespace uiext
