// The Skia image painters of Skia-painted controls.
#include "uiextension/views/skiacontrol/skia_image_painter.h"

#include <stdint.h>

#include <algorithm>
#include <limits>

#include "SkBlurImageFilter.h"
#include "SkPaint.h"
#include "uiextension/views/skiacontrol/callback_guard.h"
#include "uiextension/views/skiacontrol/skia_control_attributes.h"
#include "uiextension/views/skiacontrol/skia_paint_util.h"
#include "uiframework/core/dpi_scaler.h"
#include "uiframework/render/draw_engine.h"

namespace uiext {

namespace {

bool IsEmptyText(LPCTSTR text) { return text == nullptr || *text == L'\0'; }

// Opens the framework's cutting of state images to the option painter.
struct StateCellCutter : uifw::CButtonUI {
  using uifw::CButtonUI::CutStateCells;
  using uifw::CButtonUI::kMaxStateCells;
};

}  // namespace

// The blur filter is created with one reference that the returned options carry. Each result must
// therefore go to exactly one SkiaDrawImage call, which releases it.
ImageDrawOptions MakeImageDrawOptions(const SkiaControlFields& fields, uifw::CPaintManagerUI* pm) {
  ImageDrawOptions options;
  // The shadow size serves as a switch here: any value above 0 turns on the intersection test.
  options.clipToItem = fields.m_nShadowBlurSize;
  options.opacity = fields.m_fOpacity;
  options.mirrorWithLayout = fields.m_bDontReverseImageWhenRtl;
  if (fields.m_fImgBlurX != 0.0f || fields.m_fImgBlurY != 0.0f) {
    // The blur radii are in markup units and grow with the DPI scale. Without a manager there is
    // no scale to apply, so they are used as they are.
    const float x = pm != nullptr ? DpiScaleFloat(pm, fields.m_fImgBlurX) : fields.m_fImgBlurX;
    const float y = pm != nullptr ? DpiScaleFloat(pm, fields.m_fImgBlurY) : fields.m_fImgBlurY;
    options.imageFilter = SkBlurImageFilter::Create(x, y);
  }
  return options;
}

SkiaImagePainter::SkiaImagePainter(const uifw::CControlUI& control, const SkiaControlFields& fields,
                                   HDC hdc, const RECT& paint)
    : control_(control), fields_(fields), hdc_(hdc), paint_(paint) {}

bool SkiaImagePainter::Draw(LPCTSTR image, LPCTSTR modify) const {
  // Returning before the options are made means no filter exists yet that would need releasing.
  // Callers rely on the false for a null or empty text to fall back to another image.
  if (IsEmptyText(image)) return false;
  uifw::CPaintManagerUI* pm = control_.GetManager();
  ImageDrawOptions options = MakeImageDrawOptions(fields_, pm);
  options.modify = modify;
  return SkiaDrawImage(pm, hdc_, control_.GetPos(), paint_, image, options);
}

UINT RefreshStateBits(const uifw::CControlUI& control, UINT state, bool check_window) {
  if (control.IsFocused()) {
    state |= uifw::ButtonStateFocused;
  } else {
    state &= ~uifw::ButtonStateFocused;
  }
  if (!control.IsEnabled()) {
    state |= uifw::ButtonStateDisabled;
  } else {
    state &= ~uifw::ButtonStateDisabled;
  }
  uifw::CPaintManagerUI* pm = control.GetManager();
  // A window-less paint manager has no window to be disabled.
  if (check_window && pm != nullptr && pm->GetPaintWindow() != nullptr &&
      !::IsWindowEnabled(pm->GetPaintWindow())) {
    // Under a disabled window only the disabled bit survives: hot and disabled (0x0C) becomes 4,
    // hot alone (8) becomes 0. The control then shows no hover or pushed look.
    state &= uifw::ButtonStateDisabled;
  }
  return state;
}

void PaintStateImages(const SkiaImagePainter& painter, UINT state, const StateImages& images) {
  LPCTSTR chosen = nullptr;
  // Only the first matching state is tried. A disabled control without a disabled image goes
  // straight to the normal one, even if it is also hot.
  if (state & uifw::ButtonStateDisabled) {
    chosen = images.disabled;
  } else if (state & uifw::ButtonStatePushed) {
    chosen = images.pushed;
  } else if (state & uifw::ButtonStateHot) {
    chosen = images.hot;
  } else if (state & uifw::ButtonStateFocused) {
    chosen = images.focused;
  }
  // Covers a state without an image as well as an image that could not be drawn.
  if (painter.Draw(chosen)) return;
  painter.Draw(images.normal);
}

void PaintButtonStateImages(const SkiaImagePainter& painter, uifw::CButtonUI& button) {
  // The refreshed bits are stored in the button before the images are chosen, because the choice
  // reads them back from it.
  button.SetButtonState(RefreshStateBits(button, button.GetButtonState(), true));
  PaintStateImages(painter, button.GetButtonState(),
                   {button.GetNormalImage(), button.GetHotImage(), button.GetPushedImage(),
                    button.GetFocusedImage(), button.GetDisabledImage()});
}

void CutSelectedStateImages(uifw::COptionUI& option) {
  const int count = option.GetSelectedStateCount();
  // A selected image that is already set ends the function, so the cutting happens once and images
  // given explicitly are not overwritten.
  if (count <= 0 || IsEmptyText(option.GetSelectedStateImage()) ||
      !IsEmptyText(option.GetSelectedImage())) {
    return;
  }
  uifw::CUIString cells[StateCellCutter::kMaxStateCells];
  if (!StateCellCutter::CutStateCells(option.GetManager(), option.GetSelectedStateImage(), count,
                                      cells)) {
    return;
  }
  option.SetSelectedImage(cells[0].GetData());
  // With two cells the second serves both hot and pushed. A third cell then replaces the pushed
  // image below, so the order of these steps matters.
  if (count > 1) {
    option.SetSelectedHotImage(cells[1].GetData());
    option.SetSelectedPushedImage(cells[1].GetData());
  }
  if (count > 2) option.SetSelectedPushedImage(cells[2].GetData());
}

void PaintOptionStateImages(const SkiaImagePainter& painter, uifw::COptionUI& option) {
  if (!option.IsSelected()) {
    PaintButtonStateImages(painter, option);
    return;
  }
  CutSelectedStateImages(option);
  const UINT state = option.GetButtonState();
  LPCTSTR chosen = nullptr;
  // Unlike PaintStateImages, a state without an image passes on to the next test: pushed and hot
  // without a pushed image shows the hot one. Disabled comes last.
  if ((state & uifw::ButtonStatePushed) && !IsEmptyText(option.GetSelectedPushedImage())) {
    chosen = option.GetSelectedPushedImage();
  } else if ((state & uifw::ButtonStateHot) && !IsEmptyText(option.GetSelectedHotImage())) {
    chosen = option.GetSelectedHotImage();
  } else if ((state & uifw::ButtonStateDisabled) &&
             !IsEmptyText(option.GetSelectedDisabledImage())) {
    chosen = option.GetSelectedDisabledImage();
  }
  if (painter.Draw(chosen)) return;
  painter.Draw(option.GetSelectedImage());
}

void PaintButtonForeImage(const SkiaImagePainter& painter, uifw::CButtonUI& button) {
  const UINT state = button.GetButtonState();
  // The draw is part of the condition, so a missing or failed hot image falls through to the
  // normal fore image. A pushed button skips the hot image even while the pointer is over it.
  if ((state & uifw::ButtonStateHot) && !(state & uifw::ButtonStatePushed) &&
      painter.Draw(button.GetHotForeImage())) {
    return;
  }
  painter.Draw(button.GetForeImage());
}

void PaintOptionForeImage(const SkiaImagePainter& painter, uifw::COptionUI& option) {
  // An unselected option, or one whose selected image does not draw, is treated like a plain
  // button.
  if (option.IsSelected() && painter.Draw(option.GetSelectedForeImage())) return;
  PaintButtonForeImage(painter, option);
}

void NormalizeProgressRange(int& min, int& max, int& value) {
  if (max <= min) {
    // The largest minimum has no room above it.
    if (min == std::numeric_limits<int>::max()) --min;
    // Leaves a range of at least 1, which ProgressFillRect divides by: 5..5 becomes 5..6.
    max = min + 1;
  }
  // std::clamp needs min <= max, so the range has to be repaired first.
  value = std::clamp(value, min, max);
}

// The result is relative to the item's own corner. For 0..100 at 25, a bar 200 wide is filled from
// 0 to 50, and an upright bar 200 high from 150 down to 200, growing from the bottom. max must be
// greater than min.
RECT ProgressFillRect(const RECT& item, int min, int max, int value, bool horizontal) {
  const int64_t width = int64_t{item.right} - item.left;
  const int64_t height = int64_t{item.bottom} - item.top;
  const float range = static_cast<float>(int64_t{max} - min);
  RECT fill = {0, 0, 0, 0};
  if (horizontal) {
    // The product is formed in 64 bits, since a wide range times a width can exceed 32.
    const int64_t product = (int64_t{value} - min) * width;
    fill.right = static_cast<LONG>(static_cast<float>(product) * 1.0f / range);
    fill.bottom = static_cast<LONG>(height);
  } else {
    const int64_t product = height * (int64_t{max} - value);
    fill.top = static_cast<LONG>(static_cast<float>(product) * 1.0f / range);
    fill.right = static_cast<LONG>(width);
    fill.bottom = static_cast<LONG>(height);
  }
  return fill;
}

void PaintProgressForeImage(const SkiaImagePainter& painter, uifw::CProgressUI& progress) {
  // The normalised range stays with the bar.
  int min = progress.GetMinValue();
  int max = progress.GetMaxValue();
  int value = progress.GetValue();
  NormalizeProgressRange(min, max, value);
  // Each setter is called only when its value really changed. This runs even for a bar without a
  // fore image.
  if (min != progress.GetMinValue()) progress.SetMinValue(min);
  if (max != progress.GetMaxValue()) progress.SetMaxValue(max);
  if (value != progress.GetValue()) progress.SetValue(value);
  if (IsEmptyText(progress.GetForeImage())) return;
  const RECT fill =
      ProgressFillRect(progress.GetPos(), progress.GetMinValue(), progress.GetMaxValue(),
                       progress.GetValue(), progress.IsHorizontal());
  // A reference to the bar's own text, which is rebuilt on each paint.
  uifw::CUIString& modify = progress.GetForeImageModify();
  modify.Empty();
  // Back to markup units: the modifier is scaled again when it is parsed.
  uifw::CPaintManagerUI* pm = progress.GetManager();
  const int scale = pm != nullptr ? pm->GetDpiScaler()->GetScale() : 100;
  // At a scale of 150, 75 pixels become 50 units. MulDiv rounds to the nearest unit and avoids
  // overflow in the product.
  const int width = ::MulDiv(fill.right - fill.left, 100, scale);
  const int height = ::MulDiv(fill.bottom - fill.top, 100, scale);
  const int left = ::MulDiv(fill.left, 100, scale);
  const int top = ::MulDiv(fill.top, 100, scale);
  const int right = left + width;
  const int bottom = top + height;
  // Stretched, the whole image is squeezed into the filled part. Otherwise the source equals the
  // destination, so the bar uncovers more of the image as it fills.
  if (progress.IsStretchForeImage()) {
    modify.FormatShort(L"dest='%d,%d,%d,%d'", left, top, right, bottom);
  } else {
    modify.FormatShort(L"dest='%d,%d,%d,%d' source='%d,%d,%d,%d'", left, top, right, bottom, left,
                       top, right, bottom);
  }
  painter.Draw(progress.GetForeImage(), modify.GetData());
}

void PaintListItemBk(SkCanvas* canvas, uifw::CControlUI& element, SkiaControlFields& fields,
                     const SkiaImagePainter& painter, const ListItemState& item) {
  if (item.info == nullptr || canvas == nullptr) return;
  // A clip is opened here only when the element does not clip its children itself, and the same
  // flag decides about closing it.
  const bool own_clip = !fields.m_bClipChild;
  if (own_clip) fields.OpenPaintClip(canvas, element, painter.paint());
  // Held in a guard because the function has several early returns. The fore image comes first, so
  // that it is painted over the background while the clip is still open.
  CallbackGuard closing([&] {
    element.PaintForeImage(painter.hdc());
    if (own_clip) fields.ClosePaintClip(canvas);
  });

  const uifw::ListInfo& info = *item.info;
  // With alternating backgrounds, odd rows get neither the list's base colour nor the element's
  // own background image.
  const bool plain_row = !info.bAlternateBk || item.index % 2 == 0;
  const bool enabled = element.IsEnabled();
  DWORD color = plain_row ? info.dwBkColor : 0;
  // Later lines override earlier ones, so disabled beats selected and selected beats hot, each
  // only if its colour is set. A selected row without a selected colour keeps the hot one.
  if (item.hot && info.dwHotBkColor != 0) color = info.dwHotBkColor;
  if (item.selected && info.dwSelectedBkColor != 0) color = info.dwSelectedBkColor;
  if (!enabled && info.dwDisabledBkColor != 0) color = info.dwDisabledBkColor;
  if (color != 0) {
    SkPaint paint;
    paint.setAntiAlias(true);
    paint.setColor(fields.m_fOpacity == 1.0f ? color : ScaleColorAlpha(color, fields.m_fOpacity));
    canvas->drawRect(RectToSkRect(painter.paint()), paint);
  }

  // The first state image that draws ends the background: no background image and no lines follow.
  // One that is missing or fails lets the next state try.
  if (!enabled && painter.Draw(info.sDisabledImage.GetData())) return;
  if (item.selected && painter.Draw(info.sSelectedImage.GetData())) return;
  if (item.hot && painter.Draw(info.sHotImage.GetData())) return;

  LPCTSTR bk_image = element.GetBkImage();
  if (!IsEmptyText(bk_image)) {
    // On an odd alternating row the element's own image is skipped, and the list's image is not
    // used in its place, but the lines are still drawn.
    if (plain_row) painter.Draw(bk_image);
  } else if (painter.Draw(info.sBkImage.GetData())) {
    return;
  }

  if (info.dwLineColor == 0) return;
  const DWORD line = element.GetAdjustColor(info.dwLineColor);
  const RECT& pos = element.GetPos();
  if (info.bShowRowLine) {
    // The bottom edge lies just outside the rectangle, so the line goes one pixel up to stay
    // within the row.
    const RECT row = {pos.left, pos.bottom - 1, pos.right, pos.bottom - 1};
    uifw::CDrawEngine::DrawLine(painter.hdc(), row, 1, line);
  }
  if (info.bShowColumnLine) {
    // The count is limited to the list's column maximum before it is used as an index, and a
    // negative count draws nothing.
    const int columns = std::clamp(info.nColumns, 0, uifw::kListMaxColumns);
    for (int i = 0; i < columns; ++i) {
      // The x comes from the list's column and the vertical extent from this element, so the lines
      // of neighbouring rows join up.
      const LONG x = info.rcColumn[i].right - 1;
      uifw::CDrawEngine::DrawLine(painter.hdc(), RECT{x, pos.top, x, pos.bottom}, 1, line);
    }
  }
}

}  // namespace uiext
