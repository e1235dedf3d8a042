// The background blur of Skia-painted controls.
#include "uiextension/views/skiacontrol/skia_background_blur.h"

#include <limits.h>
#include <stdint.h>

#include <memory>

#include "SkBlurImageFilter.h"
#include "SkPaint.h"
#include "SkRefCnt.h"
#include "uiextension/views/skiacontrol/dib_bitmap.h"
#include "uiextension/views/skiacontrol/skia_control_attributes.h"
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"
#include "uiframework/utils/scoped_memory_dc.h"

namespace uiext {

namespace {

// The rectangle mirrored within a width, its own width kept.
SkRect MirrorX(const SkRect& rect, float width) {
  // Within a width of 100, a rectangle at 10..30 moves to 70..90: its old right edge gives the new
  // left one.
  return SkRect::MakeXYWH(width - rect.fRight, rect.fTop, rect.width(), rect.height());
}

SkRect Outset(const SkRect& rect, float dx, float dy) {
  return SkRect::MakeLTRB(rect.fLeft - dx, rect.fTop - dy, rect.fRight + dx, rect.fBottom + dy);
}

// The snapshot at the position's size: kept, remade after a size change, null when none can be
// made.
DibBitmap* SnapshotOfSize(std::unique_ptr<DibBitmap>& snapshot, int width, int height) {
  // A snapshot without a bitmap handle counts as unusable too, so a new one is tried in its place.
  if (snapshot && (snapshot->width() != width || snapshot->height() != height ||
                   snapshot->GetHBitmap() == nullptr)) {
    snapshot.reset();
  }
  if (!snapshot) {
    snapshot = std::make_unique<DibBitmap>(width, height);
    if (snapshot->GetHBitmap() == nullptr) {
      snapshot.reset();
      return nullptr;
    }
  }
  return snapshot.get();
}

}  // namespace

SkVector ScaledBkBlur(const SkiaControlFields& fields, uifw::CPaintManagerUI* pm) {
  // Without a manager there is no DPI to scale by, so the plain values are used.
  if (pm == nullptr) return SkVector::Make(fields.m_fBkBlurX, fields.m_fBkBlurY);
  return SkVector::Make(DpiScaleFloat(pm, fields.m_fBkBlurX), DpiScaleFloat(pm, fields.m_fBkBlurY));
}

void DrawBackgroundBlur(SkCanvas* canvas, HDC hdc, HWND window, const RECT& pos, const RECT& paint,
                        SkVector blur, std::unique_ptr<DibBitmap>* snapshot) {
  RECT copy;
  if (!::IntersectRect(&copy, &paint, &pos)) return;
  // Computed in 64 bits, because the difference of two 32-bit edges can overflow: a right edge of
  // 2147483647 and a left of -1 give 2147483648, which the check below rejects.
  const int64_t width = int64_t{pos.right} - pos.left;
  const int64_t height = int64_t{pos.bottom} - pos.top;
  if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX) return;
  DibBitmap* bitmap = SnapshotOfSize(*snapshot, static_cast<int>(width), static_cast<int>(height));
  if (bitmap == nullptr) return;

  const SkRect item_rect = RectToSkRect(pos);
  SkRect dst = RectToSkRect(copy);
  SkRect item = item_rect;
  // The snapshot's origin is the control's top left corner, so the source is the copied area
  // relative to it: a control at 100 with a copy from 120 reads from 20.
  SkRect src =
      SkRect::MakeXYWH(dst.fLeft - item.fLeft, dst.fTop - item.fTop, dst.width(), dst.height());
  const bool rtl = ::GetLayout(hdc) == LAYOUT_RTL;
  if (rtl) {
    // Keep the window canvas's vertical flip and replace its mirror by mirrored rectangles.
    canvas->save();
    canvas->resetMatrix();
    RECT bounds = {0, 0, 0, 0};
    ::GetWindowRect(window, &bounds);
    const float window_width = static_cast<float>(bounds.right - bounds.left);
    const float window_height = static_cast<float>(bounds.bottom - bounds.top);
    dst = MirrorX(dst, window_width);
    item = MirrorX(item, window_width);
    // The source is mirrored within the control's width, not the window's, as it lies in the
    // snapshot. item_rect stays unmirrored and supplies that width.
    src = MirrorX(src, item_rect.width());
    // Together with the scale below this maps y to the window height minus y: in a window 600
    // high, 10 becomes 590.
    canvas->translate(0, window_height);
    canvas->scale(1, -1);
  }

  {
    // The block ends the memory DC's life before Skia reads the bitmap. The copy lands at its
    // offset within the control, where the source rectangle expects it.
    uifw::ScopedMemoryDC memory(hdc, bitmap->GetHBitmap());
    ::BitBlt(memory.get(), copy.left - pos.left, copy.top - pos.top, copy.right - copy.left,
             copy.bottom - copy.top, hdc, copy.left, copy.top, SRCCOPY);
  }

  // The blurred snapshot spreads beyond its destination; only the paint rectangle is redrawn.
  canvas->clipRect(dst, SkRegion::kIntersect_Op, false);
  // A Gaussian blur fades to almost nothing at three sigmas, so the pixels up to that distance are
  // drawn in as well; a blur of 4 adds 12 on each side. The clip is already set and stays at the
  // unwidened area.
  dst = Outset(dst, 3 * blur.fX, 3 * blur.fY);
  src = Outset(src, 3 * blur.fX, 3 * blur.fY);
  // Both are trimmed alike, which keeps the scale at 1. With the control at 100..200, a copy of
  // 100..150 and a blur of 4, the destination 88..162 becomes 100..162 and the source -12..62
  // becomes 0..62.
  if (dst.intersect(item) && src.intersect(SkRect::MakeWH(item_rect.width(), item_rect.height()))) {
    SkPaint blur_paint;
    blur_paint.setAntiAlias(true);
    // The smart pointer takes over the reference from Create, and the paint adds its own, so the
    // filter is released with both.
    sk_sp<SkImageFilter> filter(SkBlurImageFilter::Create(blur.fX, blur.fY));
    blur_paint.setImageFilter(filter.get());
    canvas->drawBitmapRectToRect(bitmap->bitmap(), &src, dst, &blur_paint,
                                 SkCanvas::kBleed_DrawBitmapRectFlag);
  }
  // Only the mirrored case saved the canvas. Otherwise the clip set above is still on it when this
  // returns.
  if (rtl) canvas->restore();
}

void PaintSkiaBkBlur(SkCanvas* canvas, const uifw::CControlUI& control, SkiaControlFields& fields,
                     HDC hdc, const RECT& paint) {
  // One axis may be zero; the blur is skipped only when both are.
  if (fields.m_fBkBlurX == 0.0f && fields.m_fBkBlurY == 0.0f) return;
  if (canvas == nullptr) return;
  const RECT& pos = control.GetPos();
  // The shadow may widen the paint rectangle; the snapshot holds the position alone.
  RECT copy;
  // Returns before the paint clip is opened, so there is none to close; from OpenPaintClip on,
  // nothing returns before ClosePaintClip.
  if (!::IntersectRect(&copy, &paint, &pos)) return;
  uifw::CPaintManagerUI* pm = control.GetManager();
  fields.OpenPaintClip(canvas, control, copy);
  DrawBackgroundBlur(canvas, hdc, pm != nullptr ? pm->GetPaintWindow() : nullptr, pos, copy,
                     ScaledBkBlur(fields, pm), &fields.m_bkBlurBitmap);
  fields.ClosePaintClip(canvas);
}

}  // namespace uiext
