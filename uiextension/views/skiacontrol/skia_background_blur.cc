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

namespace uiext {

namespace {

// A memory DC with one bitmap selected for its lifetime.
class SelectedBitmapDC {
 public:
  SelectedBitmapDC(HDC compatible, HBITMAP bitmap) : dc_(::CreateCompatibleDC(compatible)) {
    if (dc_ != nullptr) old_ = ::SelectObject(dc_, bitmap);
  }
  SelectedBitmapDC(const SelectedBitmapDC&) = delete;
  SelectedBitmapDC& operator=(const SelectedBitmapDC&) = delete;
  ~SelectedBitmapDC() {
    if (dc_ == nullptr) return;
    ::SelectObject(dc_, old_);
    ::DeleteDC(dc_);
  }
  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

// The rectangle mirrored within a width, its own width kept.
SkRect MirrorX(const SkRect& rect, float width) {
  return SkRect::MakeXYWH(width - rect.fRight, rect.fTop, rect.width(), rect.height());
}

SkRect Outset(const SkRect& rect, float dx, float dy) {
  return SkRect::MakeLTRB(rect.fLeft - dx, rect.fTop - dy, rect.fRight + dx, rect.fBottom + dy);
}

// The snapshot at the position's size: kept, remade after a size change, null when none can be
// made.
DibBitmap* SnapshotOfSize(SkiaControlFields& fields, int width, int height) {
  std::unique_ptr<DibBitmap>& snapshot = fields.m_bkBlurBitmap;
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
  if (pm == nullptr) return SkVector::Make(fields.m_fBkBlurX, fields.m_fBkBlurY);
  return SkVector::Make(DpiScaleFloat(pm, fields.m_fBkBlurX), DpiScaleFloat(pm, fields.m_fBkBlurY));
}

void PaintSkiaBkBlur(SkCanvas* canvas, const uifw::CControlUI& control, SkiaControlFields& fields,
                     HDC hdc, const RECT& paint) {
  if (fields.m_fBkBlurX == 0.0f && fields.m_fBkBlurY == 0.0f) return;
  if (canvas == nullptr) return;
  const RECT& pos = control.GetPos();
  // The shadow may widen the paint rectangle; the snapshot holds the position alone.
  RECT copy;
  if (!::IntersectRect(&copy, &paint, &pos)) return;
  const int64_t width = int64_t{pos.right} - pos.left;
  const int64_t height = int64_t{pos.bottom} - pos.top;
  if (width > INT_MAX || height > INT_MAX) return;
  DibBitmap* snapshot = SnapshotOfSize(fields, static_cast<int>(width), static_cast<int>(height));
  if (snapshot == nullptr) return;

  uifw::CPaintManagerUI* pm = control.GetManager();
  fields.OpenPaintClip(canvas, control, copy);
  const SkRect item_rect = RectToSkRect(pos);
  SkRect dst = RectToSkRect(copy);
  SkRect item = item_rect;
  SkRect src =
      SkRect::MakeXYWH(dst.fLeft - item.fLeft, dst.fTop - item.fTop, dst.width(), dst.height());
  const bool rtl = ::GetLayout(hdc) == LAYOUT_RTL;
  if (rtl) {
    // Keep the window canvas's vertical flip and replace its mirror by mirrored rectangles.
    canvas->save();
    canvas->resetMatrix();
    RECT window = {0, 0, 0, 0};
    if (pm != nullptr) ::GetWindowRect(pm->GetPaintWindow(), &window);
    const float window_width = static_cast<float>(window.right - window.left);
    const float window_height = static_cast<float>(window.bottom - window.top);
    dst = MirrorX(dst, window_width);
    item = MirrorX(item, window_width);
    src = MirrorX(src, item_rect.width());
    canvas->translate(0, window_height);
    canvas->scale(1, -1);
  }

  {
    SelectedBitmapDC memory(hdc, snapshot->GetHBitmap());
    ::BitBlt(memory.get(), copy.left - pos.left, copy.top - pos.top, copy.right - copy.left,
             copy.bottom - copy.top, hdc, copy.left, copy.top, SRCCOPY);
  }

  // The blurred snapshot spreads beyond its destination; only the paint rectangle is redrawn.
  canvas->clipRect(dst, SkRegion::kIntersect_Op, false);
  const SkVector blur = ScaledBkBlur(fields, pm);
  const float bx = blur.fX;
  const float by = blur.fY;
  dst = Outset(dst, 3 * bx, 3 * by);
  src = Outset(src, 3 * bx, 3 * by);
  if (dst.intersect(item) && src.intersect(SkRect::MakeWH(item_rect.width(), item_rect.height()))) {
    SkPaint blur_paint;
    blur_paint.setAntiAlias(true);
    sk_sp<SkImageFilter> filter(SkBlurImageFilter::Create(bx, by));
    blur_paint.setImageFilter(filter.get());
    canvas->drawBitmapRectToRect(snapshot->bitmap(), &src, dst, &blur_paint,
                                 SkCanvas::kBleed_DrawBitmapRectFlag);
  }
  if (rtl) canvas->restore();
  fields.ClosePaintClip(canvas);
}

}  // namespace uiext
