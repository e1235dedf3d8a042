// CRoundButtonUI painting: shadow, rounded clip, background blur, fills, images, text and border.
#include <algorithm>
#include <string>

#include "SkBlurImageFilter.h"
#include "SkBlurMask.h"
#include "SkBlurMaskFilter.h"
#include "SkDashPathEffect.h"
#include "SkGradientShader.h"
#include "SkPath.h"
#include "SkRRect.h"
#include "SkTypeface.h"
#include "base/strings/utf_string_conversions.h"
#include "uiextension/views/roundbutton/round_button.h"
#include "uiextension/views/skiacontrol/callback_guard.h"
#include "uiextension/views/skiacontrol/gdi_shape_clip.h"
#include "uiextension/views/skiacontrol/linear_gradient.h"
#include "uiextension/views/skiacontrol/skia_background_blur.h"
#include "uiextension/views/skiacontrol/skia_border.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiextension/views/skiacontrol/skia_control_attributes.h"
#include "uiextension/views/skiacontrol/skia_paint_util.h"
#include "uiextension/views/skiacontrol/skia_text.h"
#include "uiextension/views/skiacontrol/skia_text_painter.h"

namespace uiext {
namespace {

// The face of the horizontal gradient text.
constexpr char kGradientTextFace[] = "\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91";

// The control's shape: its corner radii when "roundrect" is set, else `corner` on every corner.
SkRRect RoundedShape(const SkRect& rect, bool has_round_rect, const RECT& radii, int corner) {
  return MakeRoundedShape(rect, has_round_rect ? &radii : nullptr, corner);
}

SkRect Inset(const RECT& rect, const RECT& padding) {
  return SkRect::MakeLTRB(static_cast<SkScalar>(rect.left + padding.left),
                          static_cast<SkScalar>(rect.top + padding.top),
                          static_cast<SkScalar>(rect.right - padding.right),
                          static_cast<SkScalar>(rect.bottom - padding.bottom));
}

}  // namespace

// Null when there is no manager, and possibly with one. Paint methods that get null fall back to
// the framework's painting or skip their step, so a canvas that is not null also implies a
// manager.
SkCanvas* CRoundButtonUI::GetCanvas() const {
  if (m_pManager == nullptr) return nullptr;
  return SkiaCanvasManager::GetInstance()->GetCanvas(m_pManager);
}

SkColor CRoundButtonUI::WithOpacity(DWORD color) const {
  return opacity_ == 1.0f ? color : ScaleColorAlpha(color, opacity_);
}

// The shape is written only when true is returned. A "roundrect" of four zeros still counts as a
// rounded shape, because the test is whether it was set and not its values.
bool CRoundButtonUI::RoundShape(SkRRect* shape) const {
  const int corner = GetRoundCorner();
  if (!round_rect_ && corner == 0) return false;
  *shape = RoundedShape(RectToSkRect(m_rcItem), HasRoundRect(), GetRoundRect(), corner);
  return true;
}

// The clip stays open after this returns: PaintBkColor opens it, the stages in between draw inside
// it and PaintBorder closes it. Only one canvas and one save count are remembered, so a clip must
// be closed before the next one is opened.
void CRoundButtonUI::BeginClip(SkCanvas* canvas) {
  clip_canvas_ = canvas;
  clip_save_count_ = canvas->save();
  SkRRect shape;
  if (RoundShape(&shape)) canvas->clipRRect(shape, SkRegion::kIntersect_Op, true);
  // This comes on top of the rounded clip, so a partial repaint touches only the pixels inside
  // both.
  if (!EqualRect(&m_rcPaint, &m_rcItem)) canvas->clipRect(RectToSkRect(m_rcPaint));
}

void CRoundButtonUI::EndClip() {
  if (clip_canvas_ == nullptr) return;
  // Restoring to the count taken before the save also drops anything saved on top of it since, so
  // a stage that left a save open does not upset the canvas.
  clip_canvas_->restoreToCount(clip_save_count_);
  clip_canvas_ = nullptr;
  clip_save_count_ = 0;
}

// Without a shadow the whole paint rectangle is used. With one, the paint rectangle may reach into
// the shadow's margin, and filling that would paint over the shadow.
bool CRoundButtonUI::FillRect(RECT* rect) const {
  *rect = m_rcPaint;
  if (shadow_blur_size_ <= 0) return true;
  return IntersectRect(rect, &m_rcItem, &m_rcPaint) != FALSE;
}

// Has to run before BeginClip, since the rounded clip would cut away the very area outside the
// button where the shadow lies. It keeps its own save and restore, so none of its clips reach the
// later stages.
void CRoundButtonUI::PaintShadow() {
  const DWORD color = GetShadowColor();
  if (shadow_blur_size_ <= 0 || color == 0) return;
  SkCanvas* canvas = GetCanvas();
  if (canvas == nullptr) return;

  SkPath shape;
  SkRRect round;
  if (RoundShape(&round)) {
    shape.addRRect(round);
  } else {
    shape.addRect(RectToSkRect(m_rcItem));
  }

  const int saved = canvas->save();
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setStyle(SkPaint::kStrokeAndFill_Style);
  paint.setColor(WithOpacity(color));
  const SkScalar sigma =
      SkBlurMask::ConvertRadiusToSigma(static_cast<SkScalar>(GetShadowBlurSize()));
  const bool offset = shadow_offset_.cx != 0 || shadow_offset_.cy != 0;
  // Without an offset the glow lies only outside the shape; with one, the moved shadow is cut
  // where the button itself stands.
  sk_sp<SkMaskFilter> blur(
      SkBlurMaskFilter::Create(offset ? kNormal_SkBlurStyle : kOuter_SkBlurStyle, sigma));
  paint.setMaskFilter(blur.get());
  if (offset) {
    canvas->clipRect(RectToSkRect(GetPaintPos()));
    // The button's shape is cut out before the path is moved: the hole must stay where the button
    // stands while the shadow shifts. After the move the same path would remove the shadow itself.
    canvas->clipPath(shape, SkRegion::kDifference_Op, false);
    shape.offset(static_cast<SkScalar>(shadow_offset_.cx),
                 static_cast<SkScalar>(shadow_offset_.cy));
  }
  canvas->clipRect(RectToSkRect(m_rcPaint));
  canvas->drawPath(shape, paint);
  canvas->restoreToCount(saved);
}

// Uses the manager without a test, so it may be called only with a canvas from GetCanvas, which is
// null without a manager. The bitmap cache belongs to the button and is handed over by address, so
// it can be kept between paints.
void CRoundButtonUI::PaintBackgroundBlur(SkCanvas* canvas, HDC hDC) {
  DrawBackgroundBlur(canvas, hDC, m_pManager->GetPaintWindow(), m_rcItem, m_rcPaint,
                     SkVector::Make(GetBkBlurRadius(), GetBkBlurRadiusY()), &bk_blur_cache_);
}

// Paints in a fixed order: shadow, clip, blur of what lies behind, then the fill over it. Every
// return after BeginClip leaves the clip open on purpose for the image, text and border stages.
void CRoundButtonUI::PaintBkColor(HDC hDC) {
  PaintShadow();
  SkCanvas* canvas = GetCanvas();
  if (canvas == nullptr) {
    CButtonUI::PaintBkColor(hDC);
    return;
  }
  BeginClip(canvas);
  if (bk_blur_x_ > 0 || bk_blur_y_ > 0) PaintBackgroundBlur(canvas, hDC);

  const std::vector<SkColor> colors = GetBkColors();
  RECT fill;
  // An empty list means no fill, but the shadow, the blur and the open clip remain in effect.
  if (colors.empty() || !FillRect(&fill)) return;
  if (colors.size() == 1) {
    SkPaint paint;
    paint.setAntiAlias(true);
    paint.setStyle(SkPaint::kStrokeAndFill_Style);
    paint.setColor(WithOpacity(colors[0]));
    canvas->drawRect(RectToSkRect(fill), paint);
    return;
  }
  // The gradient is laid over the full position and not over the part being repainted, so that a
  // partial repaint matches the pixels around it. The clip from BeginClip keeps the drawing inside
  // the paint rectangle.
  FillLinearGradientRect(canvas, colors, RectToSkRect(m_rcItem), m_sGradient, opacity_,
                         gradient_pos_);
}

ImageDrawOptions CRoundButtonUI::GetImageDrawOptions() const {
  ImageDrawOptions options;
  options.clipToItem = shadow_blur_size_;
  options.opacity = opacity_;
  options.mirrorWithLayout = dont_reverse_image_when_rtl_;
  // One non-zero axis is enough to create the filter, so a blur in a single direction is possible.
  // The members stay unscaled; only the local copies are adjusted to the DPI.
  if (img_blur_x_ != 0 || img_blur_y_ != 0) {
    float blur_x = img_blur_x_;
    float blur_y = img_blur_y_;
    if (m_pManager != nullptr) {
      blur_x = DpiScaleFloat(m_pManager, blur_x);
      blur_y = DpiScaleFloat(m_pManager, blur_y);
    }
    options.imageFilter = SkBlurImageFilter::Create(blur_x, blur_y);
  }
  return options;
}

// False tells the caller that nothing was drawn, which lets it try another image or the
// framework's own painting.
bool CRoundButtonUI::DrawImage(HDC hDC, LPCTSTR image) const {
  if (m_pManager == nullptr) return false;
  return SkiaDrawImage(m_pManager, hDC, m_rcItem, m_rcPaint, image, GetImageDrawOptions());
}

void CRoundButtonUI::PaintBkImage(HDC hDC) {
  if (m_sBkImage.IsEmpty()) return;
  if (!DrawImage(hDC, m_sBkImage.GetData())) CControlUI::PaintBkImage(hDC);
}

// Copies the current focus and enabled state into the button's state bits, because the choice of
// images, colours and fonts reads those bits. PaintStatusImage asks for the window test as well;
// the text painters do not.
void CRoundButtonUI::RefreshStateBits(bool window_test) {
  if (IsFocused()) {
    m_uButtonState |= uifw::ButtonStateFocused;
  } else {
    m_uButtonState &= ~uifw::ButtonStateFocused;
  }
  if (IsEnabled()) {
    m_uButtonState &= ~uifw::ButtonStateDisabled;
  } else {
    m_uButtonState |= uifw::ButtonStateDisabled;
  }
  // A paint manager without a window has no window that could be disabled.
  if (window_test && m_pManager != nullptr && m_pManager->GetPaintWindow() != nullptr &&
      !IsWindowEnabled(m_pManager->GetPaintWindow())) {
    m_uButtonState &= uifw::ButtonStateDisabled;
  }
}

void CRoundButtonUI::PaintStatusImage(HDC hDC) {
  RefreshStateBits(true);
  // Only one state is considered, the first that matches. A button that is both hot and focused
  // but has no hot image goes straight to the normal image; the focused one is not tried.
  const uifw::CUIString* chosen = nullptr;
  if (m_uButtonState & uifw::ButtonStateDisabled) {
    chosen = &m_sDisabledImage;
  } else if (m_uButtonState & uifw::ButtonStatePushed) {
    chosen = &m_sPushedImage;
  } else if (m_uButtonState & uifw::ButtonStateHot) {
    chosen = &m_sHotImage;
  } else if (m_uButtonState & uifw::ButtonStateFocused) {
    chosen = &m_sFocusedImage;
  }
  // An image that is missing or cannot be drawn leads on to the normal image below.
  if (chosen != nullptr && !chosen->IsEmpty() && DrawImage(hDC, chosen->GetData())) return;
  if (!m_sNormalImage.IsEmpty()) DrawImage(hDC, m_sNormalImage.GetData());
}

void CRoundButtonUI::PaintForeColor(HDC hDC) {
  SkCanvas* canvas = GetCanvas();
  if (canvas == nullptr) {
    CControlUI::PaintForeColor(hDC);
    return;
  }
  RECT fill;
  if (m_dwForeColor == 0 || !FillRect(&fill)) return;
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setColor(WithOpacity(m_dwForeColor));
  canvas->drawRect(RectToSkRect(fill), paint);
}

void CRoundButtonUI::PaintForeImage(HDC hDC) {
  // A pushed button skips the state images and shows the plain foreground image, even while it is
  // also hot.
  if (!(m_uButtonState & uifw::ButtonStatePushed)) {
    const uifw::CUIString* state_image = nullptr;
    if (m_uButtonState & uifw::ButtonStateHot) {
      state_image = &m_sHotForeImage;
    } else if (m_uButtonState & uifw::ButtonStateDisabled) {
      state_image = &disabled_fore_image_;
    }
    if (state_image != nullptr && !state_image->IsEmpty() &&
        DrawImage(hDC, state_image->GetData())) {
      return;
    }
  }
  if (!m_sForeImage.IsEmpty()) DrawImage(hDC, m_sForeImage.GetData());
}

// Not const, because a text or disabled colour of 0 is replaced by the manager's default and stays
// replaced in the member. PaintTextSkia relies on this when it builds its gradient from
// m_dwTextColor after the call.
DWORD CRoundButtonUI::StateTextColor() {
  if (m_dwTextColor == 0) m_dwTextColor = m_pManager->GetDefaultFontColor();
  if (m_dwDisabledTextColor == 0) m_dwDisabledTextColor = m_pManager->GetDefaultDisabledColor();
  DWORD color =
      (m_uButtonState & uifw::ButtonStateDisabled) ? m_dwDisabledTextColor : m_dwTextColor;
  // A state counts only if it has a colour of its own, else the next one is tried. With the pushed
  // and hot bits both set and only a hot colour given, the text takes the hot colour.
  if ((m_uButtonState & uifw::ButtonStatePushed) && m_dwPushedTextColor != 0) {
    color = m_dwPushedTextColor;
  } else if ((m_uButtonState & uifw::ButtonStateHot) && m_dwHotTextColor != 0) {
    color = m_dwHotTextColor;
  } else if ((m_uButtonState & uifw::ButtonStateFocused) && m_dwFocusedTextColor != 0) {
    color = m_dwFocusedTextColor;
  }
  return WithOpacity(color);
}

// A font index of -1 means not set, since 0 is a valid index. As with the colours, a state without
// a font passes on to the next and in the end to the normal font.
int CRoundButtonUI::StateFont() const {
  if ((m_uButtonState & uifw::ButtonStatePushed) && m_iPushedFont != -1) return m_iPushedFont;
  if ((m_uButtonState & uifw::ButtonStateHot) && m_iHotFont != -1) return m_iHotFont;
  if ((m_uButtonState & uifw::ButtonStateFocused) && m_iFocusedFont != -1) return m_iFocusedFont;
  return m_iFont;
}

RECT CRoundButtonUI::TextRect(const RECT& outer) const {
  const RECT padding = GetTextPadding();
  return RECT{outer.left + padding.left, outer.top + padding.top, outer.right - padding.right,
              outer.bottom - padding.bottom};
}

void CRoundButtonUI::PaintHorizontalGradientText(HDC hDC) {
  SkCanvas* canvas = GetCanvas();
  if (canvas == nullptr) {
    CButtonUI::PaintText(hDC);
    return;
  }
  const SkRect text_rect = Inset(m_rcPaint, GetTextPadding());
  // Both points share the top edge, so the colours change only from left to right, across the
  // width of the button and not of the text.
  const SkPoint ends[2] = {
      SkPoint::Make(static_cast<SkScalar>(m_rcItem.left), static_cast<SkScalar>(m_rcItem.top)),
      SkPoint::Make(static_cast<SkScalar>(m_rcItem.right), static_cast<SkScalar>(m_rcItem.top))};
  std::vector<SkColor> colors;
  std::vector<SkScalar> positions;
  if (text_color3_ != 0) {
    // Only the top four alpha bits are forced on in the second stop.
    colors = {m_dwTextColor, m_dwTextColor | 0xF0000000, text_color2_, text_color3_};
    // On a button 200 wide the text colour holds for the first 70, changes to the second colour by
    // 90 and reaches the third at 200. There must be as many positions as colours.
    positions = {0.0f, 0.35f, 0.45f, 1.0f};
  } else {
    colors = {m_dwTextColor, text_color2_};
    positions = {0.0f, 1.0f};
  }
  sk_sp<SkShader> shader(SkGradientShader::CreateLinear(ends, colors.data(), positions.data(),
                                                        static_cast<int>(colors.size()),
                                                        SkShader::kMirror_TileMode));
  sk_sp<SkTypeface> typeface(SkTypeface::CreateFromName(kGradientTextFace, SkTypeface::kNormal));
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setStyle(SkPaint::kStrokeAndFill_Style);
  // The text is handed over as UTF-16, so Skia expects its length in bytes: five code units are
  // passed as 10.
  paint.setTextEncoding(SkPaint::kUTF16_TextEncoding);
  paint.setTypeface(typeface.get());
  paint.setTextSize(static_cast<SkScalar>(Scaled(gradient_text_size_)));
  paint.setShader(shader.get());

  const cr_base::string16 text = cr_base::WideToUTF16(std::wstring(GetText().GetData()));
  const size_t bytes = text.size() * sizeof(text[0]);
  SkRect bounds = SkRect::MakeEmpty();
  // The bounds are relative to the baseline, so the top is normally negative. With bounds from -12
  // to 4 in a rectangle from 10 to 50, the baseline is 10 + (40 - 4 + 12) / 2 = 34; the ink then
  // covers 22 to 38, centred on 30.
  paint.measureText(text.data(), bytes, &bounds);
  // The ink, not the line box, is centred vertically.
  const SkScalar baseline =
      text_rect.top() + (text_rect.height() - bounds.bottom() - bounds.top()) / 2;
  canvas->drawText(text.data(), bytes, text_rect.left(), baseline, paint);
}

void CRoundButtonUI::PaintTextGdiplus(HDC hDC) {
  RefreshStateBits(false);
  const RECT rect = TextRect(m_rcItem);
  DrawTextWithGdiplus(hDC, m_pManager, rect.left, rect.top, rect.right, rect.bottom, GetText(),
                      StateTextColor(), StateFont(), m_uTextStyle, text_border_size_,
                      text_border_color_);
}

void CRoundButtonUI::PaintTextSkia() {
  RefreshStateBits(false);
  // Must come before the gradient below, because this call fills in a default for an unset
  // m_dwTextColor.
  const DWORD color = StateTextColor();
  sk_sp<SkShader> shader;
  // PaintText sends text with a second colour here only when a gradient direction is set. Without
  // a second colour the shader stays null and the plain colour applies.
  if (text_color2_ != 0) {
    std::vector<SkColor> colors = {m_dwTextColor, text_color2_};
    if (text_color3_ != 0) colors.push_back(text_color3_);
    shader.reset(
        CreateLinearGradientShader(RectToSkRect(m_rcItem), m_sGradient, colors, gradient_pos_));
  }
  RECT rect = TextRect(m_rcItem);
  SkiaDrawText(m_pManager, GetText(), rect, color, StateFont(), m_uTextStyle, shader);
}

void CRoundButtonUI::PaintText(HDC hDC) {
  // The clip the background opened holds on the canvas; GDI and GDI+ text goes into the DC.
  SkRRect shape;
  const bool shaped = clip_canvas_ != nullptr && RoundShape(&shape);
  // A named local, so it lives until PaintText returns and covers each of the branches below.
  const GdiShapeClip clip(hDC, shaped ? &shape : nullptr, nullptr, m_rcPaint);
  if (use_gdi_text_) {
    PaintTextWithGdi(m_pManager, [this, hDC] { CButtonUI::PaintText(hDC); });
    return;
  }
  if (m_pManager == nullptr || GetText().IsEmpty()) return;
  // The order decides when several options are set: GDI+ wins over the gradient, and the gradient
  // over Skia text. A second text colour without a gradient direction selects the horizontal
  // gradient even if "skiatext" is off.
  if (gdiplus_text_) {
    PaintTextGdiplus(hDC);
  } else if (text_color2_ != 0 && m_sGradient.IsEmpty()) {
    PaintHorizontalGradientText(hDC);
  } else if (skia_text_) {
    PaintTextSkia();
  } else {
    CButtonUI::PaintText(hDC);
  }
}

void CRoundButtonUI::ApplyDash(SkPaint* paint) const {
  if (dash_interval_.empty()) return;
  // Works on a copy, since scaling the member in place would enlarge the dashes again on every
  // paint.
  std::vector<SkScalar> intervals = dash_interval_;
  float phase = dash_phase_;
  if (m_pManager != nullptr) {
    for (SkScalar& interval : intervals) interval = DpiScaleFloat(m_pManager, interval);
    phase = DpiScaleFloat(m_pManager, phase);
  }
  // The intervals alternate between drawn and skipped lengths: 4 and 2 draw 4, then leave 2 open.
  // The phase says how far into that pattern the line starts.
  sk_sp<SkPathEffect> dash(
      SkDashPathEffect::Create(intervals.data(), static_cast<int>(intervals.size()), phase));
  paint->setPathEffect(dash.get());
}

void CRoundButtonUI::StrokeBorderShape(SkCanvas* canvas, const SkPaint& paint, float width) const {
  SkRect rect = RectToSkRect(m_rcItem);
  const int corner = GetRoundCorner();
  if (rect.width() == rect.height() && corner >= rect.width() / 2) {
    // A 40 by 40 button with a corner of 20 and a width of 2 gets a radius of 20 - 1 + 0.25 =
    // 19.25. This branch does not look at the radii of "roundrect".
    canvas->drawCircle(rect.centerX(), rect.centerY(), corner - width / 2 + 0.25f, paint);
    return;
  }
  // A stroke is centred on its path, so moving the path in by half the width puts the stroke's
  // outer edge on the edge of the control.
  rect.inset(width / 2, width / 2);
  canvas->drawRRect(RoundedShape(rect, HasRoundRect(), GetRoundRect(), corner), paint);
}

// The last user of the clip opened by PaintBkColor. An override that does not call this method has
// to call EndClip itself, or the clip stays on the canvas for whatever is painted next.
void CRoundButtonUI::PaintBorder(HDC hDC) {
  SkCanvas* canvas = GetCanvas();
  if (canvas == nullptr) {
    CControlUI::PaintBorder(hDC);
    return;
  }
  // Closes the clip on each way out below, including the return for an empty colour list.
  CallbackGuard end_clip([this] { EndClip(); });
  const float width = GetBorderSize();
  if (!(width > 0) || (round_corner_ <= 0 && !round_rect_)) {
    // The clip is closed before the framework draws its border, not after; the guard's later call
    // then finds nothing to do.
    EndClip();
    CControlUI::PaintBorder(hDC);
    return;
  }
  const std::vector<SkColor> colors = GetBorderColors();
  if (colors.empty()) return;
  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setStyle(SkPaint::kStroke_Style);
  paint.setStrokeWidth(width);
  sk_sp<SkShader> shader;
  if (colors.size() > 1) {
    shader.reset(
        CreateLinearGradientShader(RectToSkRect(m_rcItem), m_sGradient, colors, gradient_pos_));
    paint.setShader(shader.get());
    // With a shader the colours come from the gradient, and the paint's alpha scales them all: an
    // opacity of 0.5 gives 127. A single colour gets its opacity through WithOpacity instead.
    if (opacity_ != 1.0f) paint.setAlpha(static_cast<U8CPU>(255 * opacity_));
  } else {
    paint.setColor(WithOpacity(colors[0]));
  }
  ApplyDash(&paint);
  StrokeBorderShape(canvas, paint, width);
}

}  // namespace uiext
