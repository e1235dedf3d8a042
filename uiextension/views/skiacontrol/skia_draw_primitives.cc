// Skia drawing primitives: rectangle conversion, gradients by direction, image drawing.
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"

#include <math.h>
#include <stdint.h>
#include <wchar.h>

#include <algorithm>
#include <limits>
#include <string>

#include "SkBitmap.h"
#include "SkGradientShader.h"
#include "SkGraphics.h"
#include "SkImageInfo.h"
#include "SkMatrix.h"
#include "SkPaint.h"
#include "SkRefCnt.h"
#include "base/strings/string_split.h"
#include "uiextension/views/skiacontrol/multi_thread_render.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiextension/views/skiacontrol/skia_paint_util.h"

namespace uiext {
namespace {

// Draws larger than this, in width or height, go to the render pool.
constexpr SkScalar kMultiThreadMinExtent = 150;

// Markup rectangles are untrusted: sums saturate instead of overflowing.
LONG SaturatedSum(LONG a, LONG b) {
  // The addition runs in 64 bits and is clamped afterwards, so 2147483600 + 100 gives 2147483647
  // instead of wrapping to a negative edge.
  const int64_t sum = int64_t{a} + b;
  return static_cast<LONG>(
      std::clamp<int64_t>(sum, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// Stands for "not given". It is stricter than IsRectEmpty: {5, 5, 5, 5} is empty but still counts
// as given here.
bool IsAllZero(const RECT& rect) {
  return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

// The angle before "deg" read as wcstol reads it (0 without digits), kept in 64 bits.
int64_t ReadAngle(const std::wstring& text) {
  // Reading stops at the first character that is not part of a whole number, so "45.5deg" is 45. A
  // number too large for 64 bits comes back as the nearest limit.
  return static_cast<int64_t>(wcstoll(text.c_str(), nullptr, 10));
}

// The line starts at the corner the gradient leaves and ends where the perpendicular through the
// opposite corner meets it, so that corner gets exactly the last colour. For 45deg on a 100 x 50
// rectangle, s and c are about 0.707 and the length about 106, which puts the end point 75 right
// of and 75 above the bottom-left corner.
void AngleEndPoints(const SkRect& rect, int64_t angle, SkPoint points[2]) {
  // The remainder takes the sign of the angle, so 360 is added before the second one: -30 becomes
  // 330 and the result stays within 0..359.
  const int64_t a = ((angle % 360) + 360) % 360;
  // The quadrant comes from the normalised angle but the turn within it from n itself, so -30deg
  // draws as 300deg.
  const int64_t within = angle % 90;
  const float theta = DegreesToRadians(static_cast<float>(within < 0 ? -within : within));
  const float s = static_cast<float>(sin(static_cast<double>(theta)));
  const float c = static_cast<float>(cos(static_cast<double>(theta)));
  const SkScalar width = rect.width();
  const SkScalar height = rect.height();
  // In these two quadrants the turn is measured from the vertical: 0 to 90 leaves the bottom-left
  // corner upwards, 180 to 270 leaves the top-right corner downwards.
  if (a < 90 || (a >= 180 && a < 270)) {
    // This is the diagonal projected on the gradient's direction. At 0deg it is the height alone.
    const SkScalar length = width * s + height * c;
    const bool forward = a < 180;
    const SkScalar d = forward ? 1.0f : -1.0f;
    points[0] =
        forward ? SkPoint::Make(rect.fLeft, rect.fBottom) : SkPoint::Make(rect.fRight, rect.fTop);
    // Device y grows downwards, so moving up subtracts from y.
    points[1] = SkPoint::Make(points[0].fX + d * length * s, points[0].fY - d * length * c);
  } else {
    // Here the turn is measured from the horizontal, so sine and cosine change places. At 90deg, s
    // is 0 and c is 1, and the length is the width alone.
    const SkScalar length = height * s + width * c;
    const bool forward = a < 270;
    const SkScalar d = forward ? 1.0f : -1.0f;
    points[0] =
        forward ? SkPoint::Make(rect.fLeft, rect.fTop) : SkPoint::Make(rect.fRight, rect.fBottom);
    points[1] = SkPoint::Make(points[0].fX + d * length * c, points[0].fY + d * length * s);
  }
}

// One placed bitmap on the window canvas.
struct BitmapDraw {
  // Borrowed, like the filter below: both must stay alive until the draw returns.
  const SkBitmap* bitmap;
  // In bitmap pixels. A nine-grid draw ignores it and uses the whole bitmap.
  SkRect src;
  RECT dest;
  U8CPU alpha;
  bool mirror_with_layout;
  SkImageFilter* filter;
  // Nine-grid insets of the bitmap; all 0 for a plain stretch.
  RECT corner;
};

// Draws the bitmap's source into its destination: large plain stretches through the render
// pool, nine-grids and filtered draws on this thread.
void DrawBitmapOnCanvas(SkCanvas* canvas, uifw::CPaintManagerUI* pm, HDC hdc,
                        const BitmapDraw& draw) {
  SkPaint image_paint;
  image_paint.setAntiAlias(true);
  image_paint.setAlpha(draw.alpha);
  image_paint.setFilterQuality(kLow_SkFilterQuality);

  SkRect dst = RectToSkRect(draw.dest);
  // Both parts are needed: in a left-to-right window the flag has no effect, and in a
  // right-to-left one it leaves the canvas matrix as it is.
  const bool keep_orientation = GetLayout(hdc) == LAYOUT_RTL && !draw.mirror_with_layout;
  if (keep_orientation) {
    // Undo the window's mirror for the image itself; only its place stays mirrored.
    canvas->save();
    // Everything up to the restore at the end works in a fresh matrix, so the place and the
    // vertical direction have to be worked out again by hand.
    canvas->resetMatrix();
    RECT window = {0, 0, 0, 0};
    GetWindowRect(pm->GetPaintWindow(), &window);
    // The width is taken before fLeft changes. In a window 800 wide, a destination of 10..110
    // moves to 690..790.
    const SkScalar width = dst.width();
    dst.fLeft = static_cast<SkScalar>(window.right - window.left) - dst.fRight;
    dst.fRight = dst.fLeft + width;
    // Together with the scale this maps y to the window height minus y: in a window 600 high, 20
    // becomes 580. The translation has to come first, otherwise the flip would move the image off
    // the canvas.
    canvas->translate(0, static_cast<SkScalar>(window.bottom - window.top));
    canvas->scale(1, -1);
  }
  if (draw.filter != nullptr) image_paint.setImageFilter(draw.filter);

  const SkBitmap& bitmap = *draw.bitmap;
  const RECT& corner = draw.corner;
  const bool has_corner = !IsAllZero(corner);
  // A centre that is empty or reaches outside the image leaves a plain stretch.
  const SkIRect center =
      SkIRect::MakeLTRB(corner.left, corner.top, SaturatedSum(bitmap.width(), -corner.right),
                        SaturatedSum(bitmap.height(), -corner.bottom));
  // A 30 x 30 bitmap with insets of 10 has the centre 10..20 and is drawn as a nine-grid. With
  // insets of 15 the centre is empty, contains() is false, and the bitmap is stretched whole.
  const bool nine_grid =
      has_corner && SkIRect::MakeWH(bitmap.width(), bitmap.height()).contains(center);
  // The pool gets only draws without filter or insets, on a canvas that is at most moved and
  // scaled. The mirrored matrix set up above is such a scale, so it does not keep a draw from the
  // pool.
  if (g_bMultiThreadRender && draw.filter == nullptr && !has_corner &&
      (canvas->getTotalMatrix().getType() & SkMatrix::kAffine_Mask) == 0) {
    // One side is enough and the limit itself is excluded: 151 x 10 goes to the pool, 150 x 150 is
    // drawn here.
    if (dst.width() > kMultiThreadMinExtent || dst.height() > kMultiThreadMinExtent) {
      MultiThreadRender::GetInstance()->MultiPaintImage(canvas, bitmap, draw.src, dst, image_paint,
                                                        pm);
    } else {
      canvas->drawBitmapRectToRect(bitmap, &draw.src, dst, &image_paint,
                                   SkCanvas::kBleed_DrawBitmapRectFlag);
    }
  } else if (nine_grid) {
    // The corners keep their size, and only the centre and the edges between the corners stretch
    // to fill dst.
    canvas->drawBitmapNine(bitmap, center, dst, &image_paint);
  } else {
    // Reached by filtered draws, by insets that make no usable centre, on rotated or skewed
    // canvases and when the pool is switched off.
    canvas->drawBitmapRectToRect(bitmap, &draw.src, dst, &image_paint,
                                 SkCanvas::kBleed_DrawBitmapRectFlag);
  }
  // The condition must stay the same as that of the save above, or the canvas's save stack gets
  // out of balance for later painters.
  if (keep_orientation) canvas->restore();
}
}  // namespace

SkRect RectToSkRect(const RECT& rect) {
  return SkRect::MakeLTRB(static_cast<SkScalar>(rect.left), static_cast<SkScalar>(rect.top),
                          static_cast<SkScalar>(rect.right), static_cast<SkScalar>(rect.bottom));
}

// Skia shrinks radii that do not fit: two radii of 60 along a side of 100 become 50 each, so
// callers need not limit them.
SkRRect MakeRoundedShape(const SkRect& rect, const RECT* radii, int radius) {
  SkRRect shape;
  if (radii != nullptr) {
    const auto circular = [](LONG r) {
      return SkVector{static_cast<SkScalar>(r), static_cast<SkScalar>(r)};
    };
    // Skia expects the corners clockwise from the upper left, which is the order used here for the
    // RECT's four fields.
    const SkVector corners[4] = {circular(radii->left), circular(radii->top),
                                 circular(radii->right), circular(radii->bottom)};
    shape.setRectRadii(rect, corners);
  } else {
    shape.setRectXY(rect, static_cast<SkScalar>(radius), static_cast<SkScalar>(radius));
  }
  return shape;
}

bool GradientEndPoints(const SkRect& rect, const uifw::CUIString& direction,
                       GradientDiagonals diagonals, SkPoint points[2]) {
  const std::wstring text = direction.GetData();
  // The search is case-sensitive and comes before the word comparisons: "45DEG" is not seen as an
  // angle and ends in the top-to-bottom case, while "HOR" is accepted below.
  const size_t deg = text.find(L"deg");
  if (deg != std::wstring::npos) {
    // The points are left unset here, so the caller must not use them after false.
    if (deg == 0) return false;
    AngleEndPoints(rect, ReadAngle(text.substr(0, deg)), points);
    return true;
  }
  if (direction.CompareNoCase(L"hor") == 0) {
    // Both points lie on the top edge. Colours are constant across the line of a gradient, so this
    // covers the full height as well.
    points[0] = SkPoint::Make(rect.fLeft, rect.fTop);
    points[1] = SkPoint::Make(rect.fRight, rect.fTop);
  } else if (diagonals == GradientDiagonals::kBackground &&
             direction.CompareNoCase(L"leftbottom") == 0) {
    points[0] = SkPoint::Make(rect.fRight, rect.fTop);
    points[1] = SkPoint::Make(rect.fLeft, rect.fBottom);
  } else if (diagonals == GradientDiagonals::kBackground &&
             direction.CompareNoCase(L"rightbottom") == 0) {
    points[0] = SkPoint::Make(rect.fLeft, rect.fTop);
    points[1] = SkPoint::Make(rect.fRight, rect.fBottom);
  } else {
    // Also taken by an empty text and, with kNone, by the two diagonal words.
    points[0] = SkPoint::Make(rect.fLeft, rect.fTop);
    points[1] = SkPoint::Make(rect.fLeft, rect.fBottom);
  }
  return true;
}

bool FillLinearGradientRect(SkCanvas* canvas, const std::vector<SkColor>& colors,
                            const SkRect& rect, const uifw::CUIString& direction, float opacity,
                            const std::vector<float>& positions) {
  // Without this check an empty list would reach the shader with no stops.
  if (colors.empty()) return false;
  SkPoint points[2];
  if (!GradientEndPoints(rect, direction, GradientDiagonals::kBackground, points)) return false;

  // One colour fills flat: the same colour at both ends.
  const std::vector<SkColor> stops =
      colors.size() == 1 ? std::vector<SkColor>{colors[0], colors[0]} : colors;
  // The first test matters for a single colour with a single position: stops then holds two
  // entries, and a one-element position array would be read past its end.
  const bool use_positions = colors.size() > 1 && positions.size() == colors.size();
  // CreateLinear returns a new reference, which sk_sp adopts. The shader copies the colours and
  // positions, so the local vector need not outlive this call.
  sk_sp<SkShader> shader(SkGradientShader::CreateLinear(
      points, stops.data(), use_positions ? positions.data() : nullptr,
      static_cast<int>(stops.size()), SkShader::kMirror_TileMode));

  SkPaint paint;
  paint.setAntiAlias(true);
  paint.setStyle(SkPaint::kStrokeAndFill_Style);
  paint.setStrokeWidth(0);
  paint.setShader(shader.get());
  // The paint's alpha multiplies the alpha of the gradient's own colours. The product is cut off,
  // not rounded: an opacity of 0.5 gives 127.
  paint.setAlpha(static_cast<U8CPU>(255.0f * ClampOpacity(opacity)));
  canvas->save();
  canvas->drawRect(rect, paint);
  canvas->restore();
  return true;
}

bool AlignImageRect(const RECT& item, SIZE size, const uifw::CUIString& align, const RECT& padding,
                    RECT* rect) {
  std::vector<std::wstring> words;
  cr_base::SplitString(std::wstring(align.GetData()), L'|', &words);
  // The extents are taken in 64 bits because right minus left can exceed a LONG when the edges
  // have opposite signs.
  const int64_t item_width = int64_t{item.right} - item.left;
  const int64_t item_height = int64_t{item.bottom} - item.top;
  // Words apply in order and a later one on the same axis wins: "left|right" ends at the right.
  // They are case-sensitive, unknown ones are skipped, and an axis without a word keeps the edge
  // that *rect came in with.
  for (const std::wstring& word : words) {
    if (word == L"left") {
      rect->left = item.left;
    } else if (word == L"center") {
      // For an item 100 wide, a size of 40 starts 30 in. A size of 140 starts 20 before the item's
      // left edge.
      rect->left = SaturatedSum(item.left, static_cast<LONG>((item_width - size.cx) / 2));
    } else if (word == L"right") {
      rect->left = SaturatedSum(item.right, -size.cx);
    } else if (word == L"top") {
      rect->top = item.top;
    } else if (word == L"vcenter") {
      rect->top = SaturatedSum(item.top, static_cast<LONG>((item_height - size.cy) / 2));
    } else if (word == L"bottom") {
      rect->top = SaturatedSum(item.bottom, -size.cy);
    }
  }
  // Opposite paddings act as one net shift: left 10 with right 4 moves the image 6 to the right.
  // The size stays unchanged, so right and bottom are computed only after this.
  rect->left = SaturatedSum(rect->left, SaturatedSum(padding.left, -padding.right));
  rect->top = SaturatedSum(rect->top, SaturatedSum(padding.top, -padding.bottom));
  rect->right = std::min(SaturatedSum(rect->left, size.cx), item.right);
  rect->bottom = std::min(SaturatedSum(rect->top, size.cy), item.bottom);
  return true;
}

bool SkiaDrawImage(uifw::CPaintManagerUI* pm, HDC hdc, const RECT& item, const RECT& paint,
                   LPCTSTR image, const ImageDrawOptions& options) {
  // Taken over at once, so that every return releases it.
  sk_sp<SkImageFilter> filter(options.imageFilter);
  // The limit holds for the whole process, so it is set on the first call only, even if that call
  // then draws nothing.
  static bool font_cache_limited = false;
  if (!font_cache_limited) {
    SkGraphics::SetFontCacheCountLimit(500);
    font_cache_limited = true;
  }

  RECT overlap;
  // Only a test: the overlap is thrown away, and the draw below is not cut to it.
  if (options.clipToItem > 0 && !IntersectRect(&overlap, &item, &paint)) return false;
  if (pm == nullptr || image == nullptr) return false;

  const uifw::ImageDrawSpec* drawing =
      pm->GetImageDrawSpec(image, options.modify != nullptr ? options.modify : L"");
  if (drawing == nullptr) return false;

  const uifw::ImageEntry* entry = nullptr;
  // An SVG has to be rendered at a definite size, which is part of the cache request. Width and
  // height are chosen separately: first the destination's extent, then the scaled image size, then
  // the item's extent.
  if (drawing->bUseSvg) {
    int width = 0;
    int height = 0;
    if (!drawing->bUseSvgSrcSize) {
      uifw::CDpiScaler* scaler = pm->GetDpiScaler();
      width = drawing->rcDest.right - drawing->rcDest.left;
      height = drawing->rcDest.bottom - drawing->rcDest.top;
      if (width == 0) width = scaler->Scale(drawing->szImage.cx);
      if (height == 0) height = scaler->Scale(drawing->szImage.cy);
      if (width == 0) width = item.right - item.left;
      if (height == 0) height = item.bottom - item.top;
    }
    entry = pm->FindOrCacheSvgImage(drawing->sImageName.GetData(), width, height,
                                    pm->GetDpiScaler()->GetScale());
  } else {
    entry = pm->GetOrAddImage(drawing->sImageName.GetData());
  }
  // The pixels are used directly below, so an entry without bits or with an empty size has to stop
  // here.
  if (entry == nullptr || entry->pDibBits == nullptr || entry->nX <= 0 || entry->nY <= 0) {
    return false;
  }

  SkBitmap bitmap;
  // The bitmap wraps the entry's pixels without copying them, so the entry must stay alive until
  // the draw is done. The pixels have to be BGRA with premultiplied alpha.
  bitmap.installPixels(
      SkImageInfo::Make(entry->nX, entry->nY, kBGRA_8888_SkColorType, kPremul_SkAlphaType),
      entry->pDibBits, 0);

  SkRect src = SkRect::MakeWH(static_cast<SkScalar>(entry->nX), static_cast<SkScalar>(entry->nY));
  if (!IsRectEmpty(&drawing->rcSource)) {
    RECT source = drawing->rcSource;
    // 192 DPI is twice the standard 96, so the source rectangle is doubled before it is compared
    // with the image's size: 10..20 becomes 20..40.
    if (drawing->bNoDpi) {
      uifw::CDpiScaler double_scale;
      double_scale.SetDPI(192);
      double_scale.ScaleRect(&source);
    }
    source.right = std::min<LONG>(source.right, entry->nX);
    source.bottom = std::min<LONG>(source.bottom, entry->nY);
    src = RectToSkRect(source);
  }

  RECT dest = item;
  if (!IsAllZero(drawing->rcDest)) {
    // rcDest is relative to the item: with the item at 100, a left of 10 and a right of 60 give
    // 110..160. Right and bottom are then cut at the item's edges.
    dest.left = SaturatedSum(item.left, drawing->rcDest.left);
    dest.top = SaturatedSum(item.top, drawing->rcDest.top);
    dest.right = std::min(SaturatedSum(item.left, drawing->rcDest.right), item.right);
    dest.bottom = std::min(SaturatedSum(item.top, drawing->rcDest.bottom), item.bottom);
  }
  // Runs after the destination is set because alignment starts from it: an axis without an align
  // word keeps the rcDest offset. Right and bottom are replaced by the scaled size.
  if (drawing->szImage.cx > 0 && drawing->szImage.cy > 0) {
    const SIZE size = pm->GetDpiScaler()->ScaledSize(drawing->szImage.cx, drawing->szImage.cy);
    AlignImageRect(item, size, drawing->sAlign, drawing->rcPadding, &dest);
  }

  SkCanvas* canvas = SkiaCanvasManager::GetInstance()->GetCanvas(pm);
  if (canvas == nullptr) return false;
  // The fade and the control's opacity multiply and the result is rounded: a fade of 200 at
  // opacity 0.5 gives 100.
  const U8CPU alpha = static_cast<U8CPU>(
      lroundf(static_cast<float>(drawing->uFade) * ClampOpacity(options.opacity)));
  DrawBitmapOnCanvas(
      canvas, pm, hdc,
      {&bitmap, src, dest, alpha, options.mirrorWithLayout, filter.get(), drawing->rcCorner});
  return true;
}

// With no insets and no filter, a large bitmap can go to the render pool here just as a plain
// image does.
bool DrawSkBitmap(uifw::CPaintManagerUI* pm, HDC hdc, const RECT& item, const RECT& paint,
                  const SkBitmap& bitmap, int clipToItem, float opacity, bool mirrorWithLayout) {
  RECT overlap;
  if (clipToItem > 0 && !IntersectRect(&overlap, &item, &paint)) return false;
  if (pm == nullptr || bitmap.width() <= 0 || bitmap.height() <= 0 ||
      bitmap.getPixels() == nullptr) {
    return false;
  }
  SkCanvas* canvas = SkiaCanvasManager::GetInstance()->GetCanvas(pm);
  if (canvas == nullptr) return false;
  const SkRect src =
      SkRect::MakeWH(static_cast<SkScalar>(bitmap.width()), static_cast<SkScalar>(bitmap.height()));
  // Rounded to the nearest value, so an opacity of 0.5 gives 128.
  const U8CPU alpha = static_cast<U8CPU>(lroundf(255.0f * ClampOpacity(opacity)));
  DrawBitmapOnCanvas(canvas, pm, hdc,
                     {&bitmap, src, item, alpha, mirrorWithLayout, nullptr, RECT{0, 0, 0, 0}});
  return true;
}

}  // namespace uiext
