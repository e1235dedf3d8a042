// CGradientBorderViewUI: the sweep or linear gradient border of a round button.
#include "uiextension/views/gradient_border/gradient_border_view.h"

#include <wchar.h>

#include "SkGradientShader.h"
#include "SkMatrix.h"
#include "SkPaint.h"
#include "uiextension/views/skiacontrol/callback_guard.h"
#include "uiextension/views/skiacontrol/linear_gradient.h"
#include "uiextension/views/skiacontrol/skia_control_attributes.h"
#include "uiframework/control/attribute_value.h"

namespace uiext {

CGradientBorderViewUI::CGradientBorderViewUI() = default;

CGradientBorderViewUI::~CGradientBorderViewUI() = default;

uifw::CControlUI* CGradientBorderViewUI::CreateControl() { return new CGradientBorderViewUI(); }

// Only the exact text "true" turns the sweep on; any other value turns it off. The base class gets
// each attribute as well, including the two handled here.
void CGradientBorderViewUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (wcscmp(pstrName, L"sweepGradient") == 0) {
    SetSweepGradient(wcscmp(pstrValue, L"true") == 0);
  } else if (wcscmp(pstrName, L"gradientColors") == 0) {
    SetGradientColors(ParseColorList(pstrValue));
  }
  CRoundButtonUI::SetAttribute(pstrName, pstrValue);
}

// Reads the number before "deg": for "45deg" the unit is found at 2, and the two characters to its
// left give 45. Text without the unit, or with nothing before it, gives 0.
int CGradientBorderViewUI::SweepAngle(const uifw::CUIString& direction) {
  const int deg = direction.Find(L"deg");
  if (deg <= 0) return 0;
  return uifw::ParseIntValue(direction.Left(deg).GetData());
}

// The caller receives the new shader's reference and must release it.
SkShader* CGradientBorderViewUI::CreateBorderShader() const {
  if (!sweep_) {
    return CreateLinearGradientShader(RectToSkRect(m_rcItem), m_sGradient, gradient_colors_,
                                      gradient_pos());
  }
  const SkRect rect = RectToSkRect(m_rcItem);
  SkMatrix rotation;
  rotation.setRotate(static_cast<SkScalar>(SweepAngle(m_sGradient)));
  // Moves the centre to the origin before the turn and back after it. Without both steps the sweep
  // would rotate around 0,0 and drift off the control.
  rotation.preTranslate(-rect.centerX(), -rect.centerY());
  rotation.postTranslate(rect.centerX(), rect.centerY());
  // One position per colour, or none: a list of another length spaces the colours evenly.
  const bool positioned = gradient_pos().size() == gradient_colors_.size();
  return SkGradientShader::CreateSweep(rect.centerX(), rect.centerY(), gradient_colors_.data(),
                                       positioned ? gradient_pos().data() : nullptr,
                                       static_cast<int>(gradient_colors_.size()), 0, &rotation);
}

void CGradientBorderViewUI::PaintBorder(HDC hDC) {
  SkCanvas* canvas = GetCanvas();
  if (canvas == nullptr) {
    CRoundButtonUI::PaintBorder(hDC);
    return;
  }
  // Declared after the fallback, so the clip is ended on each later return, including the early
  // one below.
  CallbackGuard end_clip([this] { EndClip(); });
  const float width = GetBorderSize();
  // Written as a negation so that a NaN width is turned away too.
  if (!(width > 0) || gradient_colors_.empty()) return;
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setStyle(SkPaint::kStroke_Style);
  paint.setStrokeWidth(width);
  if (opacity() != 1.0f) paint.setAlpha(static_cast<U8CPU>(255 * opacity()));
  ApplyDash(&paint);
  // Adopts the reference; the paint takes its own.
  sk_sp<SkShader> shader(CreateBorderShader());
  paint.setShader(shader.get());
  StrokeBorderShape(canvas, paint, width);
}

}  // namespace uiext
