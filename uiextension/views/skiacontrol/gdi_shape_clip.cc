// GdiShapeClip: the Skia shape of a control as a GDI clip region, row by row.
#include "uiextension/views/skiacontrol/gdi_shape_clip.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

#include "SkRRect.h"
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"

namespace uiext {

namespace {

struct RegionDeleter {
  void operator()(HRGN region) const { ::DeleteObject(region); }
};
using ScopedRegion = std::unique_ptr<std::remove_pointer_t<HRGN>, RegionDeleter>;

// How far a corner's ellipse lies inside the straight edge at height y, for an ellipse centred
// at height `center` that rounds the corner above it or (`below`) under it; 0 outside its band.
double CornerInset(const SkVector& radii, double center, double y, bool below) {
  if (radii.fX <= 0 || radii.fY <= 0) return 0;
  const double dy = (below ? y - center : center - y) / radii.fY;
  if (dy <= 0) return 0;
  return radii.fX * (1 - std::sqrt(std::max(0.0, 1 - dy * dy)));
}

// The pixels of `rows` whose centres lie inside `shape`, offset by `origin` into device
// coordinates; consecutive rows with the same span make one rectangle.
ScopedRegion ShapeRegion(const SkRRect& shape, const RECT& rows, POINT origin) {
  ScopedRegion region(::CreateRectRgn(0, 0, 0, 0));
  if (!region) return region;
  const SkRect& r = shape.rect();
  const SkVector ul = shape.radii(SkRRect::kUpperLeft_Corner);
  const SkVector ur = shape.radii(SkRRect::kUpperRight_Corner);
  const SkVector lr = shape.radii(SkRRect::kLowerRight_Corner);
  const SkVector ll = shape.radii(SkRRect::kLowerLeft_Corner);
  auto add = [&region, origin](LONG left, LONG top, LONG right, LONG bottom) {
    if (left >= right || top >= bottom) return;
    ScopedRegion band(
        ::CreateRectRgn(left + origin.x, top + origin.y, right + origin.x, bottom + origin.y));
    if (band) ::CombineRgn(region.get(), region.get(), band.get(), RGN_OR);
  };
  LONG run_top = rows.top;
  LONG run_left = 0;
  LONG run_right = 0;
  for (LONG y = rows.top; y < rows.bottom; ++y) {
    const double middle = y + 0.5;
    LONG left = 0;
    LONG right = 0;
    if (middle > r.fTop && middle < r.fBottom) {
      const double inset_left = std::max(CornerInset(ul, r.fTop + ul.fY, middle, false),
                                         CornerInset(ll, r.fBottom - ll.fY, middle, true));
      const double inset_right = std::max(CornerInset(ur, r.fTop + ur.fY, middle, false),
                                          CornerInset(lr, r.fBottom - lr.fY, middle, true));
      // A pixel is in when its centre is strictly between the two edges.
      const double from = std::floor(r.fLeft + inset_left - 0.5) + 1;
      const double to = std::ceil(r.fRight - inset_right - 0.5);
      left = static_cast<LONG>(std::clamp<double>(from, rows.left, rows.right));
      right = static_cast<LONG>(std::clamp<double>(to, rows.left, rows.right));
      if (left >= right) left = right = 0;
    }
    if (left != run_left || right != run_right) {
      add(run_left, run_top, run_right, y);
      run_top = y;
      run_left = left;
      run_right = right;
    }
  }
  add(run_left, run_top, run_right, rows.bottom);
  return region;
}

}  // namespace

GdiShapeClip::GdiShapeClip(HDC hdc, const SkRRect* shape, const SkRRect* hollow, const RECT& paint,
                           Reach reach) {
  Narrow(hdc, shape, hollow, paint, reach);
}

GdiShapeClip::GdiShapeClip(HDC hdc, const uifw::CControlUI& control,
                           const SkiaControlFields& fields, const RECT& paint, Reach reach) {
  if (hdc == nullptr) return;
  SkRRect shape;
  const bool shaped = fields.PaintShape(control, &shape);
  SkRRect hollow;
  const bool hollowed = fields.HollowShape(control, &hollow);
  Narrow(hdc, shaped ? &shape : nullptr, hollowed ? &hollow : nullptr, paint, reach);
}

void GdiShapeClip::Narrow(HDC hdc, const SkRRect* shape, const SkRRect* hollow, const RECT& paint,
                          Reach reach) {
  if (hdc == nullptr || (shape == nullptr && hollow == nullptr)) return;
  // Only what can still be drawn needs rows: a position from markup may be far larger.
  RECT box = {0, 0, 0, 0};
  RECT rows = {0, 0, 0, 0};
  if (::GetClipBox(hdc, &box) == ERROR || !::IntersectRect(&rows, &paint, &box)) rows = {};
  POINT origin = {0, 0};
  ::GetViewportOrgEx(hdc, &origin);
  SkRRect outline;
  if (shape != nullptr) {
    outline = *shape;
  } else {
    outline.setRect(RectToSkRect(rows));
  }
  ScopedRegion region = ShapeRegion(outline, rows, origin);
  if (!region) return;
  if (hollow != nullptr) {
    ScopedRegion cut = ShapeRegion(*hollow, rows, origin);
    if (cut) ::CombineRgn(region.get(), region.get(), cut.get(), RGN_DIFF);
  }
  saved_ = ::SaveDC(hdc);
  if (saved_ == 0) return;
  hdc_ = hdc;
  ::ExtSelectClipRgn(hdc, region.get(), RGN_AND);
  if (reach == Reach::kEverythingInside) ::SetMetaRgn(hdc);
}

GdiShapeClip::~GdiShapeClip() {
  if (hdc_ != nullptr) ::RestoreDC(hdc_, saved_);
}

}  // namespace uiext
