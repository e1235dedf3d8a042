// The Skia border of Skia-painted controls: round, circular, dashed and gradient strokes.
#include "uiextension/views/skiacontrol/skia_border.h"

#include <vector>

#include "SkDashPathEffect.h"
#include "SkPaint.h"
#include "SkRRect.h"
#include "uiextension/views/skiacontrol/linear_gradient.h"
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"
#include "uiextension/views/skiacontrol/skia_paint_util.h"
#include "uiframework/control/button.h"

namespace uiext {

namespace {

// Strokes a control's border in two stages: first a plain colour and a gradient list are chosen
// from focus and button state, then a stroke paint is built from them and drawn. The gradient wins
// whenever its list has entries; the plain colour serves only when it is empty. Both shapes keep
// the stroke's centre line about half a border width inside the position, as a stroke spreads to
// both sides of its path. The gradient pointer refers into the control's fields, so it is good
// only while those lists stay unchanged.
struct BorderColors {
  DWORD color;
  const std::vector<SkColor>* gradient;
};

BorderColors ChooseBorderColors(const uifw::CControlUI& control, const SkiaControlFields& fields,
                                UINT state) {
  BorderColors chosen = {control.GetBorderColor(), nullptr};
  // Focus with its own colour outranks the button state, even disabled, and borrows the hot
  // gradient.
  if (control.IsFocused() && control.GetFocusBorderColor() != 0) {
    chosen = {control.GetFocusBorderColor(), &fields.m_gradientHotBorderColors};
  } else {
    const DWORD state_color = fields.m_style->GetBorderColor(state);
    if (state_color != 0) chosen.color = state_color;
    // Several bits can be set at once, and the first match wins: a selected control under the
    // cursor takes the selected list, not the hot one.
    if (state & uifw::ButtonStateDisabled) {
      chosen.gradient = &fields.m_gradientDisabledBorderColors;
    } else if (state & uifw::ButtonStatePushed) {
      chosen.gradient = &fields.m_gradientHotBorderColors;
    } else if (state & uifw::ButtonStateSelected) {
      chosen.gradient = &fields.m_gradientSelectedBorderColors;
    } else if (state & uifw::ButtonStateHot) {
      chosen.gradient = &fields.m_gradientHotBorderColors;
    }
  }
  // The pointer is never null from here on, though the list it points to may be empty.
  if (chosen.gradient == nullptr || chosen.gradient->empty()) {
    chosen.gradient = &fields.m_gradientBorderColors;
  }
  return chosen;
}

}  // namespace

SkRect InflateSkRect(const SkRect& rect, float dx, float dy) {
  return SkRect::MakeLTRB(rect.left() - dx, rect.top() - dy, rect.right() + dx, rect.bottom() + dy);
}

// Only the normal gradient list counts: colours set just for the hot or disabled state do not
// switch the Skia border on.
bool HasSkiaBorder(const SkiaControlFields& fields) {
  return fields.m_roundRect || fields.m_nRoundCorner != 0 ||
         fields.m_gradientBorderColors.size() >= 2;
}

void PaintSkiaBorder(SkCanvas* canvas, const uifw::CControlUI& control,
                     const SkiaControlFields& fields, UINT state) {
  const BorderColors colors = ChooseBorderColors(control, fields, state);
  const std::vector<SkColor>& gradient = *colors.gradient;
  if (colors.color == 0 && (gradient.empty() || fields.m_gradientBorderPos.empty())) return;
  uifw::CPaintManagerUI* pm = control.GetManager();
  const float width = fields.ScaledBorderSize(pm);
  // Also refuses a negative or unreadable width, which would otherwise stroke a hairline.
  if (!(width > 0.0f)) return;

  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setStyle(SkPaint::kStroke_Style);
  paint.setStrokeWidth(width);
  // A border style outside the dash table draws solid.
  const int style = control.GetBorderStyle();
  // Style 0 is solid too, so entry 0 of the table is never read.
  if (style > 0 && style < static_cast<int>(fields.m_borderDashPatterns.size())) {
    const DashPattern& dash = fields.m_borderDashPatterns[style];
    sk_sp<SkPathEffect> effect(SkDashPathEffect::Create(dash.intervals, dash.count, 0));
    paint.setPathEffect(effect.get());
  }
  const float opacity = ClampOpacity(fields.m_fOpacity);
  const SkRect rect = RectToSkRect(control.GetPos());
  if (gradient.empty()) {
    paint.setColor(opacity == 1.0f ? colors.color : ScaleColorAlpha(colors.color, opacity));
  } else {
    sk_sp<SkShader> shader(CreateLinearGradientShader(rect, control.GetGradient(), gradient,
                                                      fields.m_gradientBorderPos));
    // A direction without a line leaves nothing to stroke with.
    if (!shader) return;
    // Paint alpha scales the shader's colours; an opacity of 0.5 gives 127.
    if (opacity != 1.0f) paint.setAlpha(static_cast<U8CPU>(255.0f * opacity));
    paint.setShader(shader.get());
  }

  const int radius = fields.ScaledRoundCorner(pm);
  // A 40 pixel square with corner radius 20 and border width 2 gets a circle of radius 20 - 1 +
  // 0.25 = 19.25.
  if (rect.width() > 0 && rect.width() == rect.height() && radius >= rect.width() / 2) {
    canvas->drawCircle(rect.centerX(), rect.centerY(), radius - width / 2 + 0.25f, paint);
    return;
  }
  // With width 2, edges at 0 and 100 move to 1 and 99, so the stroke covers 0 to 2 and 98 to 100.
  const SkRect inner = InflateSkRect(rect, -width / 2, -width / 2);
  canvas->drawRRect(fields.ScaledShape(inner, pm), paint);
}

}  // namespace uiext
