// SkCanvas over Cairo: matrices and clips per save level, and every draw as one primitive that
// mask and image filters can render off-screen first.
#include "SkCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cairo_handles.h"

using sk_cairo::ContextPtr;
using sk_cairo::PatternPtr;
using sk_cairo::SurfacePtr;

namespace {

// Glyphs larger than this many device pixels per em are drawn as outlines.
constexpr double kMaxGlyphImageSize = 256;
// Cairo stores coordinates as 24.8 fixed point; device coordinates beyond this are clamped.
constexpr double kMaxDeviceCoordinate = 4.0e6;

void SetCairoMatrix(cairo_t* cr, const SkMatrix& m) {
  cairo_matrix_t cm;
  // Cairo takes the matrix column by column (xx, yx, xy, yy, x0, y0), which is why skewY comes
  // before skewX.
  cairo_matrix_init(&cm, m.getScaleX(), m.getSkewY(), m.getSkewX(), m.getScaleY(),
                    m.getTranslateX(), m.getTranslateY());
  cairo_set_matrix(cr, &cm);
}

// Signed 24.8 fixed point ends near 8.39 million, so the 4 million limit leaves headroom. NaN
// passes through unchanged, and callers have to exclude it first.
double ClampCoordinate(double v) {
  return std::clamp(v, -kMaxDeviceCoordinate, kMaxDeviceCoordinate);
}

void SetAntiAlias(cairo_t* cr, bool aa) {
  cairo_set_antialias(cr, aa ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
}

int64_t ClampToInt(int64_t v) { return std::clamp<int64_t>(v, INT32_MIN, INT32_MAX); }

// The sums are done in 64 bits and then clamped, so a right edge of 2147483647 grown by 5 stays at
// 2147483647 instead of overflowing.
SkIRect Outset(const SkIRect& r, int dx, int dy) {
  return SkIRect::MakeLTRB(static_cast<int32_t>(ClampToInt(int64_t{r.fLeft} - dx)),
                           static_cast<int32_t>(ClampToInt(int64_t{r.fTop} - dy)),
                           static_cast<int32_t>(ClampToInt(int64_t{r.fRight} + dx)),
                           static_cast<int32_t>(ClampToInt(int64_t{r.fBottom} + dy)));
}

// The device pixels a device rectangle touches, or empty.
SkIRect RoundOut(const SkRect& r) {
  // Written as a negated test so that a NaN edge, which fails every comparison, gives the empty
  // rectangle. Infinite edges pass and are clamped below before becoming integers.
  if (!(r.fLeft <= r.fRight && r.fTop <= r.fBottom)) return SkIRect::MakeEmpty();
  SkIRect out;
  SkRect clamped = SkRect::MakeLTRB(static_cast<SkScalar>(ClampCoordinate(r.fLeft)),
                                    static_cast<SkScalar>(ClampCoordinate(r.fTop)),
                                    static_cast<SkScalar>(ClampCoordinate(r.fRight)),
                                    static_cast<SkScalar>(ClampCoordinate(r.fBottom)));
  clamped.roundOut(&out);
  return out;
}

// Cairo's colour for an unpremultiplied ARGB colour.
void SetSourceColor(cairo_t* cr, SkColor color) {
  cairo_set_source_rgba(cr, SkColorGetR(color) / 255.0, SkColorGetG(color) / 255.0,
                        SkColorGetB(color) / 255.0, SkColorGetA(color) / 255.0);
}

// Pixel centres land on pixel centres: a copy, possibly flipped, by whole pixels.
bool IsOneToOne(const SkMatrix& m) {
  // Flips count too: under scale -1 and translation 10, centre 0.5 lands on 9.5, again a centre. A
  // translation of 0.5 would land between pixels and fails the floor test.
  return std::fabs(m.getScaleX()) == 1 && std::fabs(m.getScaleY()) == 1 && m.getSkewX() == 0 &&
         m.getSkewY() == 0 && m.getTranslateX() == std::floor(m.getTranslateX()) &&
         m.getTranslateY() == std::floor(m.getTranslateY());
}

}  // namespace

void SkCanvas::ContextDeleter::operator()(_cairo* cr) const { cairo_destroy(cr); }

// One thing to draw. render() draws it on a context whose device space ctm maps to; with
// coverage_only it draws opaque black (its coverage) instead of the paint's colour.
class SkCanvas::Primitive {
 public:
  virtual ~Primitive() = default;
  // drawPrimitive culls by this rectangle and sizes its scratch surfaces from it, so it has to
  // cover what render() draws; anything outside may be cut off.
  virtual SkRect deviceBounds(const SkMatrix& ctm) const = 0;
  virtual void render(cairo_t* cr, const SkMatrix& ctm, const SkPaint& paint, bool coverage_only,
                      const SkIRect& area) const = 0;

 public:
  // Sets the paint's colour or shader as the source, in device space; false draws nothing.
  static bool SetSource(cairo_t* cr, const SkMatrix& ctm, const SkPaint& paint, bool coverage_only,
                        const SkIRect& area) {
    // Cairo fixes a source pattern to the user space in force when it is set. The shader has
    // already been given ctm, so the matrix must be identity here or it would be applied twice.
    cairo_identity_matrix(cr);
    if (coverage_only) {
      // Full alpha here, because RenderPrimitive applies the paint's own alpha later, when it
      // paints through the filtered coverage.
      cairo_set_source_rgba(cr, 0, 0, 0, 1);
      return true;
    }
    if (SkShader* shader = paint.getShader()) {
      PatternPtr pattern(shader->makeDevicePattern(ctm, paint.getAlpha(), area));
      // Setting a failed pattern as the source would put the whole context into an error state, so
      // it is checked first. The context takes its own reference, which lets the local one go
      // afterwards.
      if (!pattern || cairo_pattern_status(pattern.get()) != CAIRO_STATUS_SUCCESS) return false;
      cairo_set_source(cr, pattern.get());
      return true;
    }
    SetSourceColor(cr, paint.getColor());
    return true;
  }
};

// A path to fill, stroke or both. setStrokeOutset() has to run before deviceBounds(), since the
// bounds otherwise leave no room for the stroke's width.
class SkCanvas::ShapePrimitive : public Primitive {
 public:
  ShapePrimitive(const SkPath& path, bool force_stroke)
      : path_(path), force_stroke_(force_stroke) {}

  SkRect deviceBounds(const SkMatrix& ctm) const override {
    SkRect bounds = path_.getBounds();
    ctm.mapRect(&bounds);
    // Enough for any stroke join; the caller bounds its work by the clip anyway.
    SkScalar grow = 2 + stroke_outset_;
    bounds.outset(grow, grow);
    return bounds;
  }

  void render(cairo_t* cr, const SkMatrix& ctm, const SkPaint& paint, bool coverage_only,
              const SkIRect& area) const override {
    if (!SetSource(cr, ctm, paint, coverage_only, area)) return;
    SetAntiAlias(cr, paint.isAntiAlias());
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Lines force the stroke because a two-point path has no interior and would vanish under the
    // default fill style.
    SkPaint::Style style = force_stroke_ ? SkPaint::kStroke_Style : paint.getStyle();
    bool has_stroke_width = paint.getStrokeWidth() > 0;
    // Stroke-and-fill with zero width is a plain fill; no hairline is added around it.
    if (style == SkPaint::kFill_Style ||
        (style == SkPaint::kStrokeAndFill_Style && !has_stroke_width)) {
      AddPath(cr, ctm);
      cairo_fill(cr);
      return;
    }
    if (style == SkPaint::kStroke_Style) {
      AddPath(cr, ctm);
      Stroke(cr, paint);
      return;
    }
    // Stroke and fill cover their union once, so translucent colours do not add up.
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    // With a half-transparent colour, filling and then stroking directly would give 1 - 0.5 * 0.5
    // = 0.75 opacity where they overlap. Opaque black in an alpha-only group stays at 1 there.
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    AddPath(cr, ctm);
    // The path is preserved because Stroke() uses the same current path and does not build its
    // own.
    cairo_fill_preserve(cr);
    Stroke(cr, paint);
    // Popping the group also restores the state saved by the push, so the source chosen by
    // SetSource is current again and shows through the combined coverage.
    PatternPtr coverage(cairo_pop_group(cr));
    cairo_identity_matrix(cr);
    cairo_mask(cr, coverage.get());
  }

  void setStrokeOutset(const SkMatrix& ctm, const SkPaint& paint) {
    if (force_stroke_ || paint.getStyle() != SkPaint::kFill_Style) {
      // For width 10 under a uniform scale of 2 this gives 80, while a miter at limit 4 reaches 4
      // half widths, or 40. A hairline gives 0 here, and the constant 2 in deviceBounds covers its
      // 4 * 0.5 pixels.
      stroke_outset_ = ctm.mapRadius(paint.getStrokeWidth()) * 4;
    }
  }

 private:
  // Builds the current path and leaves ctm set as the user matrix. Cairo keeps path points in
  // device space once added, so changing the matrix afterwards alters only the pen, not the
  // outline.
  void AddPath(cairo_t* cr, const SkMatrix& ctm) const {
    cairo_new_path(cr);
    SkRect device;
    ctm.mapRect(&device, path_.getBounds());
    // Negating the whole test sends NaN bounds down the clamping route as well.
    bool far = !(std::fabs(device.fLeft) < kMaxDeviceCoordinate &&
                 std::fabs(device.fRight) < kMaxDeviceCoordinate &&
                 std::fabs(device.fTop) < kMaxDeviceCoordinate &&
                 std::fabs(device.fBottom) < kMaxDeviceCoordinate);
    if (!far) {
      SetCairoMatrix(cr, ctm);
      AppendPath(cr, path_, false);
      return;
    }
    // Outlines reaching far off the surface are placed in device space, where they can be
    // pulled in; the user matrix is set afterwards for the stroke's pen.
    SkPath placed = path_;
    placed.transform(ctm);
    cairo_identity_matrix(cr);
    AppendPath(cr, placed, true);
    SetCairoMatrix(cr, ctm);
  }

  // Expects the path to be in place and the canvas matrix to be set, so that the width is measured
  // in local units.
  static void Stroke(cairo_t* cr, const SkPaint& paint) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // Joins sharper than about 29 degrees exceed this limit and are bevelled. setStrokeOutset's
    // factor depends on this value, so change the two together.
    cairo_set_miter_limit(cr, 4);
    if (paint.getStrokeWidth() > 0) {
      cairo_set_line_width(cr, paint.getStrokeWidth());
    } else {
      // A hairline is one device pixel wide whatever the matrix.
      cairo_identity_matrix(cr);
      cairo_set_line_width(cr, 1);
    }
    // Applied after the matrix is settled, because Cairo reads dash lengths in the user space of
    // the stroke: local units for a wide line, device pixels for a hairline.
    if (SkPathEffect* effect = paint.getPathEffect()) effect->applyToStroke(cr);
    cairo_stroke(cr);
    // Dashes belong to the context and outlive the stroke, so they are cleared to keep the next
    // one solid.
    cairo_set_dash(cr, nullptr, 0, 0);
  }

  SkPath path_;
  bool force_stroke_;
  SkScalar stroke_outset_ = 0;
};

// A part of a bitmap stretched over a rectangle. The pixels are the source, so render() does not
// call SetSource and takes only alpha, filter quality and anti-aliasing from the paint.
class SkCanvas::BitmapPrimitive : public Primitive {
 public:
  // src lies inside the bitmap and is not empty.
  BitmapPrimitive(const SkBitmap& bitmap, const SkRect& src, const SkRect& dst, bool strict)
      : bitmap_(bitmap), src_(src), dst_(dst), strict_(strict) {}

  SkRect deviceBounds(const SkMatrix& ctm) const override {
    SkRect bounds;
    ctm.mapRect(&bounds, dst_);
    return bounds;
  }

  void render(cairo_t* cr, const SkMatrix& ctm, const SkPaint& paint, bool coverage_only,
              const SkIRect&) const override {
    SurfacePtr pixels = sk_cairo::SurfaceOverBitmap(bitmap_);
    if (!pixels) return;
    SkIRect sample = bitmap_.bounds();
    // Strict sampling is cut to the whole pixels src touches: 2.5 to 5.5 keeps columns 2 to 5.
    // Bilinear filtering then cannot blend in neighbours beyond them.
    if (strict_) {
      SkIRect inside;
      src_.roundOut(&inside);
      if (!sample.intersect(inside)) return;
    }
    SurfacePtr sampled(cairo_surface_create_for_rectangle(pixels.get(), sample.fLeft, sample.fTop,
                                                          sample.width(), sample.height()));
    // Device <- bitmap: place src onto dst, then the canvas matrix.
    SkMatrix device_from_bitmap;
    device_from_bitmap.setTranslate(-src_.fLeft, -src_.fTop);
    // With src starting at 10 and 20 wide, and dst starting at 100 and 40 wide, bitmap x 15
    // becomes 5, then 10, then 110 before the canvas matrix applies.
    device_from_bitmap.postScale(dst_.width() / src_.width(), dst_.height() / src_.height());
    device_from_bitmap.postTranslate(dst_.fLeft, dst_.fTop);
    device_from_bitmap.postConcat(ctm);
    SkMatrix bitmap_from_device;
    // A Cairo pattern matrix maps from the drawing space to the pattern, hence the inverse.
    if (!device_from_bitmap.invert(&bitmap_from_device)) return;
    // The sub-surface has its origin at sample's corner, so the lookup has to be shifted from
    // bitmap coordinates to that corner.
    bitmap_from_device.postTranslate(SkIntToScalar(-sample.fLeft), SkIntToScalar(-sample.fTop));

    PatternPtr pattern(cairo_pattern_create_for_surface(sampled.get()));
    cairo_matrix_t pm;
    const SkMatrix& m = bitmap_from_device;
    cairo_matrix_init(&pm, m.getScaleX(), m.getSkewY(), m.getSkewX(), m.getScaleY(),
                      m.getTranslateX(), m.getTranslateY());
    cairo_pattern_set_matrix(pattern.get(), &pm);
    // Padding repeats the edge pixels, so filtering at the border does not fade into transparency.
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    bool nearest =
        paint.getFilterQuality() == kNone_SkFilterQuality || IsOneToOne(device_from_bitmap);
    // On an exact pixel-to-pixel copy, interpolation has nothing to add, so nearest is used
    // whatever quality the paint asks for.
    cairo_pattern_set_filter(pattern.get(), nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);

    // The pattern matrix starts from device space, so the source is set under identity; the canvas
    // matrix follows only for the rectangle.
    cairo_identity_matrix(cr);
    cairo_set_source(cr, pattern.get());
    cairo_new_path(cr);
    SetCairoMatrix(cr, ctm);
    cairo_rectangle(cr, dst_.fLeft, dst_.fTop, dst_.width(), dst_.height());
    SetAntiAlias(cr, paint.isAntiAlias());
    // As coverage the bitmap keeps its own per-pixel alpha, and the paint's alpha is left for
    // RenderPrimitive to apply.
    U8CPU alpha = coverage_only ? 255 : paint.getAlpha();
    if (alpha == 255) {
      cairo_fill(cr);
      return;
    }
    // Cairo can apply an extra alpha when painting but not when filling, so the rectangle becomes
    // a temporary clip, and the save and restore keep it from affecting later draws.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha / 255.0);
    cairo_restore(cr);
  }

 private:
  SkBitmap bitmap_;
  SkRect src_;
  SkRect dst_;
  bool strict_;
};

// Positioned glyphs plus an optional underline, where an empty rectangle means none. The font face
// is a borrowed pointer, so its owner must outlive the primitive.
class SkCanvas::TextPrimitive : public Primitive {
 public:
  // glyphs are placed relative to the baseline origin; bounds is their box in local units.
  TextPrimitive(std::vector<cairo_glyph_t> glyphs, cairo_font_face_t* face, SkScalar size,
                const SkRect& bounds, const SkRect& underline)
      : glyphs_(std::move(glyphs)),
        face_(face),
        size_(size),
        bounds_(bounds),
        underline_(underline) {}

  SkRect deviceBounds(const SkMatrix& ctm) const override {
    SkRect bounds;
    ctm.mapRect(&bounds, bounds_);
    return bounds;
  }

  void render(cairo_t* cr, const SkMatrix& ctm, const SkPaint& paint, bool coverage_only,
              const SkIRect& area) const override {
    if (!SetSource(cr, ctm, paint, coverage_only, area)) return;
    SetCairoMatrix(cr, ctm);
    cairo_set_font_face(cr, face_);
    // The size is in local units; the matrix set above scales the glyphs to device pixels.
    cairo_set_font_size(cr, size_);
    sk_cairo::FontOptionsPtr options = sk_cairo::TextFontOptions(paint.isAntiAlias());
    cairo_set_font_options(cr, options.get());
    if (!glyphs_.empty()) {
      int count = static_cast<int>(glyphs_.size());
      // Size 20 under a uniform scale of 16 is 320 device pixels and goes to outlines; under a
      // scale of 10 it is 200 and stays with glyph images.
      if (ctm.mapRadius(size_) > kMaxGlyphImageSize) {
        // Large glyphs are filled as outlines rather than cached as images, as Skia does.
        cairo_new_path(cr);
        cairo_glyph_path(cr, glyphs_.data(), count);
        SetAntiAlias(cr, paint.isAntiAlias());
        cairo_fill(cr);
      } else {
        cairo_show_glyphs(cr, glyphs_.data(), count);
      }
    }
    if (!underline_.isEmpty()) {
      cairo_new_path(cr);
      SetAntiAlias(cr, paint.isAntiAlias());
      cairo_rectangle(cr, underline_.fLeft, underline_.fTop, underline_.width(),
                      underline_.height());
      cairo_fill(cr);
    }
  }

 private:
  std::vector<cairo_glyph_t> glyphs_;
  cairo_font_face_t* face_;
  SkScalar size_;
  SkRect bounds_;
  SkRect underline_;
};

// Without a device there is no context and drawing does nothing, but matrices, saves and clips are
// still recorded. One base level exists from the start, so levels_.back() is valid.
SkCanvas::SkCanvas() : levels_(1) {}

SkCanvas::SkCanvas(SkBitmapDevice* device) : device_(sk_ref_sp(device)), levels_(1) {
  if (device_ && device_->surface_) {
    cr_.reset(cairo_create(device_->surface_.get()));
    // cairo_create reports failure through the status rather than a null pointer. Dropping a
    // failed context lets the rest of the class test cr_ alone.
    if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) cr_.reset();
  }
}

// The temporary reference ends with the delegated call; device_ has taken its own by then, which
// keeps the new device alive.
SkCanvas::SkCanvas(const SkBitmap& bitmap)
    : SkCanvas(sk_sp<SkBitmapDevice>(new SkBitmapDevice(bitmap)).get()) {}

SkCanvas::~SkCanvas() = default;

// Returns the count from before the save, so passing it to restoreToCount() undoes this save and
// any made after it.
int SkCanvas::save() {
  int count = getSaveCount();
  // The new level copies the matrix but starts with no clips of its own; those of the lower levels
  // stay in force and are kept there.
  levels_.push_back({levels_.back().matrix, {}});
  if (cr_) cairo_save(cr_.get());
  return count;
}

void SkCanvas::restore() {
  // The base level is not popped, so surplus restores are ignored.
  if (levels_.size() <= 1) return;
  levels_.pop_back();
  if (cr_) {
    cairo_restore(cr_.get());
    // Recovery comes after the level is popped, so a rebuilt context has as many saves as levels_
    // describes.
    recoverContext();
  }
}

void SkCanvas::restoreToCount(int count) {
  // Zero and negative counts mean the base level.
  count = std::max(count, 1);
  while (getSaveCount() > count) restore();
}

// The matrix lives only in levels_ and is handed to Cairo when something is drawn. New transforms
// act on local coordinates first: after scale(2, 2) and translate(10, 0), x = 1 becomes (1 + 10) *
// 2 = 22.
void SkCanvas::translate(SkScalar dx, SkScalar dy) { levels_.back().matrix.preTranslate(dx, dy); }

void SkCanvas::scale(SkScalar sx, SkScalar sy) { levels_.back().matrix.preScale(sx, sy); }

void SkCanvas::concat(const SkMatrix& matrix) { levels_.back().matrix.preConcat(matrix); }

void SkCanvas::setMatrix(const SkMatrix& matrix) { levels_.back().matrix = matrix; }

void SkCanvas::resetMatrix() { levels_.back().matrix.reset(); }

void SkCanvas::clipRect(const SkRect& rect, SkRegion::Op op, bool doAntiAlias) {
  const SkMatrix& ctm = getTotalMatrix();
  // An axis-aligned result can be kept as a plain rectangle. A non-finite matrix takes this route
  // too, leaving the finiteness test to addClip.
  if (ctm.rectStaysRect() || !ctm.isFinite()) {
    SkRect device;
    ctm.mapRect(&device, rect);
    addClip({true, device, SkPath(), op, doAntiAlias});
    return;
  }
  SkPath path;
  path.addRect(rect);
  clipPath(path, op, doAntiAlias);
}

void SkCanvas::clipRRect(const SkRRect& rrect, SkRegion::Op op, bool doAntiAlias) {
  SkPath path;
  path.addRRect(rrect);
  clipPath(path, op, doAntiAlias);
}

void SkCanvas::clipPath(const SkPath& path, SkRegion::Op op, bool doAntiAlias) {
  SkPath device = path;
  // Clips are stored in device space, so later matrix changes do not move them and they can be
  // replayed without knowing the matrix of the time.
  device.transform(getTotalMatrix());
  addClip({false, SkRect::MakeEmpty(), std::move(device), op, doAntiAlias});
}

void SkCanvas::addClip(ClipRecord record) {
  // A shape that cannot be placed keeps nothing inside it.
  bool finite = record.is_rect ? record.rect.isFinite() : record.path.isFinite();
  if (!finite) {
    // Subtracting such a shape removes nothing, so the clip stays as it was. In the other case an
    // empty rectangle is recorded, which blocks drawing until this level is restored.
    if (record.op == SkRegion::kDifference_Op) return;
    record = {true, SkRect::MakeEmpty(), SkPath(), SkRegion::kIntersect_Op, false};
  }
  // A flip in the matrix or swapped input edges can leave left greater than right; applyClip takes
  // widths as right minus left.
  if (record.is_rect) record.rect.sort();
  // The record is kept even when there is no context, because recoverContext and replayClips both
  // work from this list.
  levels_.back().clips.push_back(std::move(record));
  if (cr_) {
    applyClip(levels_.back().clips.back());
    recoverContext();
  }
}

// Narrows the context's clip by one device-space record. Cairo can only shrink a clip within a
// save level, so the order of records and their level have to be kept when replaying.
void SkCanvas::applyClip(const ClipRecord& record) {
  cairo_t* cr = cr_.get();
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  SetAntiAlias(cr, record.anti_alias);
  if (record.is_rect) {
    double l = ClampCoordinate(record.rect.fLeft);
    double t = ClampCoordinate(record.rect.fTop);
    cairo_rectangle(cr, l, t, ClampCoordinate(record.rect.fRight) - l,
                    ClampCoordinate(record.rect.fBottom) - t);
  } else {
    AppendPath(cr, record.path, true);
  }
  if (record.op == SkRegion::kDifference_Op) {
    // Outside the shape = inside a frame around the whole surface but not inside the shape.
    cairo_rectangle(cr, -1, -1, device_->width() + 2.0, device_->height() + 2.0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  } else {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  }
  cairo_clip(cr);
  // Text underlines and the final layer fill do not set a fill rule themselves, so winding has to
  // be put back.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// A Cairo context that has met an error ignores further drawing for good. This replaces it with a
// new one on the same surface and rebuilds saves and clips from levels_; pixels already drawn
// stay.
void SkCanvas::recoverContext() {
  if (!cr_ || cairo_status(cr_.get()) == CAIRO_STATUS_SUCCESS) return;
  cr_.reset(cairo_create(device_->surface_.get()));
  for (size_t level = 0; level < levels_.size(); ++level) {
    // The base level has no matching cairo_save, so the rebuilt stack answers restore() exactly as
    // the old one did.
    if (level > 0) cairo_save(cr_.get());
    for (const ClipRecord& record : levels_[level].clips) applyClip(record);
  }
  // If rebuilding fails too, the context is given up and later draws return early.
  if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) cr_.reset();
}

// Hands over the clips oldest first, lowest level first, in device coordinates; their combined
// effect is the current clip.
void SkCanvas::replayClips(ClipVisitor* visitor) const {
  for (const SaveLevel& level : levels_) {
    for (const ClipRecord& record : level.clips) {
      if (record.is_rect) {
        visitor->clipRect(record.rect, record.op, record.anti_alias);
      } else {
        visitor->clipPath(record.path, record.op, record.anti_alias);
      }
    }
  }
}

void SkCanvas::AppendPath(_cairo* cr, const SkPath& path, bool clamp) {
  size_t p = 0;
  // Works on a copy, so clamping leaves the caller's path untouched.
  std::vector<SkPoint> pts = path.points_;
  if (clamp) {
    for (SkPoint& pt : pts) {
      pt.set(static_cast<SkScalar>(ClampCoordinate(pt.fX)),
             static_cast<SkScalar>(ClampCoordinate(pt.fY)));
    }
  }
  // p walks the points in step with the verbs: a move or line takes one, a cubic three, a close
  // none. Move, line, cubic, close therefore uses five points.
  for (SkPath::Verb verb : path.verbs_) {
    switch (verb) {
      case SkPath::Verb::kMove:
        cairo_move_to(cr, pts[p].fX, pts[p].fY);
        p += 1;
        break;
      case SkPath::Verb::kLine:
        cairo_line_to(cr, pts[p].fX, pts[p].fY);
        p += 1;
        break;
      case SkPath::Verb::kCubic:
        cairo_curve_to(cr, pts[p].fX, pts[p].fY, pts[p + 1].fX, pts[p + 1].fY, pts[p + 2].fX,
                       pts[p + 2].fY);
        p += 3;
        break;
      case SkPath::Verb::kClose:
        cairo_close_path(cr);
        break;
    }
  }
}

// Needs a live context, which drawPrimitive confirms through canDraw() first.
SkIRect SkCanvas::deviceClipBounds() const {
  cairo_t* cr = cr_.get();
  // Cairo reports clip extents in user space; under identity that is device space.
  cairo_identity_matrix(cr);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  SkIRect bounds = RoundOut(SkRect::MakeLTRB(static_cast<SkScalar>(x1), static_cast<SkScalar>(y1),
                                             static_cast<SkScalar>(x2), static_cast<SkScalar>(y2)));
  if (!bounds.intersect(SkIRect::MakeWH(device_->width(), device_->height()))) {
    return SkIRect::MakeEmpty();
  }
  return bounds;
}

bool SkCanvas::canDraw() const {
  SkMatrix inverse;
  // A matrix that cannot be inverted flattens everything to a line or point, and giving it to
  // Cairo would put the context into an error state.
  return cr_ && getTotalMatrix().invert(&inverse);
}

namespace {

// A context over a scratch surface, or null.
ContextPtr ScratchContext(cairo_surface_t* surface) {
  ContextPtr cr(cairo_create(surface));
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return cr;
}

// What a filter reaching (mx, my) pixels around a shape needs in order to produce `area`: need,
// the part of area it can reach, and scratch, every pixel that can feed need. False when the
// filter reaches nothing of area.
bool FilterScratch(const SkIRect& shape, const SkIRect& area, int mx, int my, SkIRect* need,
                   SkIRect* scratch) {
  // In one dimension, shape 10 to 20, area 0 to 12 and reach 5 give reach 5 to 25, need 5 to 12
  // and scratch 5 to 17. The scratch size is thus bounded by the visible area, not by the shape.
  SkIRect reach = Outset(shape, mx, my);
  *need = area;
  if (!need->intersect(reach)) return false;
  *scratch = Outset(*need, mx, my);
  return scratch->intersect(reach);
}

}  // namespace

// Draws one primitive onto cr, through the mask filter if there is one. area is what may be
// written and shape the primitive's rounded bounds, both in cr's device space. drawPrimitive calls
// it for the canvas itself or for an image filter's layer.
void SkCanvas::RenderPrimitive(_cairo* cr, const Primitive& primitive, const SkPaint& paint,
                               const SkMatrix& ctm, const SkIRect& area, const SkIRect& shape) {
  SkMaskFilter* mask_filter = paint.getMaskFilter();
  if (!mask_filter) {
    SkIRect source_area = shape;
    if (!source_area.intersect(area)) return;
    primitive.render(cr, ctm, paint, false, source_area);
    return;
  }
  // The coverage is drawn off-screen, filtered, then painted through with the paint's source.
  int margin = SkScalarCeilToInt(mask_filter->deviceOutset(ctm));
  SkIRect need, scratch;
  if (!FilterScratch(shape, area, margin, margin, &need, &scratch)) return;
  SurfacePtr coverage =
      sk_cairo::CreateScratchSurface(CAIRO_FORMAT_A8, scratch.width(), scratch.height());
  if (!coverage) return;
  ContextPtr scratch_cr = ScratchContext(coverage.get());
  if (!scratch_cr) return;
  SkMatrix shifted = ctm;
  // Moves scratch's corner to the surface's origin: with scratch starting at 40, device x 45 lands
  // in column 5.
  shifted.postTranslate(SkIntToScalar(-scratch.fLeft), SkIntToScalar(-scratch.fTop));
  primitive.render(scratch_cr.get(), shifted, paint, true,
                   SkIRect::MakeWH(scratch.width(), scratch.height()));
  // Cairo must finish pending drawing before the bytes are touched directly, and be told
  // afterwards that they changed; the flush and the mark-dirty call belong on either side of the
  // filter.
  cairo_surface_flush(coverage.get());
  SkIRect filtered = need;
  filtered.offset(-scratch.fLeft, -scratch.fTop);
  mask_filter->filterCoverage(cairo_image_surface_get_data(coverage.get()), scratch.width(),
                              scratch.height(), cairo_image_surface_get_stride(coverage.get()),
                              filtered, ctm);
  cairo_surface_mark_dirty(coverage.get());
  // Uses the unshifted ctm, because the source is painted on cr and not on the scratch surface.
  if (!Primitive::SetSource(cr, ctm, paint, false, need)) return;
  // Only `need` holds filtered coverage.
  cairo_identity_matrix(cr);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, need.fLeft, need.fTop, need.width(), need.height());
  cairo_clip(cr);
  cairo_mask_surface(cr, coverage.get(), scratch.fLeft, scratch.fTop);
  cairo_restore(cr);
}

// The common path for shapes, bitmaps and text: find the visible clip, compare it with the
// primitive's bounds, then draw directly or through an off-screen layer when there is an image
// filter.
void SkCanvas::drawPrimitive(const Primitive& primitive, const SkPaint& paint) {
  if (!canDraw()) return;
  SkIRect clip = deviceClipBounds();
  if (clip.isEmpty()) return;
  const SkMatrix& ctm = getTotalMatrix();
  SkIRect bounds = RoundOut(primitive.deviceBounds(ctm));

  SkImageFilter* image_filter = paint.getImageFilter();
  if (!image_filter) {
    RenderPrimitive(cr_.get(), primitive, paint, ctm, clip, bounds);
    // An error raised while drawing would silence later draws, so the context is checked after
    // each one.
    recoverContext();
    return;
  }
  // The filter reads what the paint draws, unclipped, up to its reach around what it writes.
  SkVector outset = image_filter->deviceOutset(ctm);
  int mx = SkScalarCeilToInt(outset.fX);
  int my = SkScalarCeilToInt(outset.fY);
  SkIRect need, scratch;
  if (!FilterScratch(bounds, clip, mx, my, &need, &scratch)) return;
  SurfacePtr layer =
      sk_cairo::CreateScratchSurface(CAIRO_FORMAT_ARGB32, scratch.width(), scratch.height());
  if (!layer) return;
  ContextPtr layer_cr = ScratchContext(layer.get());
  if (!layer_cr) return;
  SkMatrix shifted = ctm;
  shifted.postTranslate(SkIntToScalar(-scratch.fLeft), SkIntToScalar(-scratch.fTop));
  SkIRect layer_bounds = bounds;
  layer_bounds.offset(-scratch.fLeft, -scratch.fTop);
  SkPaint unfiltered = paint;
  unfiltered.setImageFilter(nullptr);
  // Area and bounds are both given relative to the layer here, matching the shifted matrix. Any
  // mask filter runs inside this call, so the image filter works on its result.
  RenderPrimitive(layer_cr.get(), primitive, unfiltered, shifted,
                  SkIRect::MakeWH(scratch.width(), scratch.height()), layer_bounds);
  cairo_surface_flush(layer.get());
  SkIRect filtered = need;
  filtered.offset(-scratch.fLeft, -scratch.fTop);
  image_filter->filterPixels(cairo_image_surface_get_data(layer.get()), scratch.width(),
                             scratch.height(), cairo_image_surface_get_stride(layer.get()),
                             filtered, ctm);
  cairo_surface_mark_dirty(layer.get());
  cairo_t* cr = cr_.get();
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, layer.get(), scratch.fLeft, scratch.fTop);
  // Only `need` holds filtered pixels.
  cairo_new_path(cr);
  // The edges lie on whole device pixels, so whichever anti-alias mode the last draw or clip left
  // behind makes no difference.
  cairo_rectangle(cr, need.fLeft, need.fTop, need.width(), need.height());
  cairo_fill(cr);
  recoverContext();
}

void SkCanvas::drawColor(SkColor color, SkXfermode::Mode mode) {
  // Only the context is checked: the colour fills the clip whatever the matrix, so one that cannot
  // be inverted does not matter.
  if (!cr_) return;
  cairo_t* cr = cr_.get();
  cairo_identity_matrix(cr);
  if (mode == SkXfermode::kClear_Mode) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    // The operator stays on the context, and the other draws rely on source-over without setting
    // it.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  } else {
    SetSourceColor(cr, color);
    cairo_paint(cr);
  }
  recoverContext();
}

void SkCanvas::drawShape(const SkPath& path, const SkPaint& paint, bool force_stroke) {
  if (!path.isFinite() || path.isEmpty()) return;
  ShapePrimitive shape(path, force_stroke);
  // Has to come before drawPrimitive, which asks for the bounds.
  shape.setStrokeOutset(getTotalMatrix(), paint);
  drawPrimitive(shape, paint);
}

void SkCanvas::drawRect(const SkRect& rect, const SkPaint& paint) {
  SkRect sorted = rect;
  sorted.sort();
  SkPath path;
  path.addRect(sorted);
  drawShape(path, paint, false);
}

void SkCanvas::drawRRect(const SkRRect& rrect, const SkPaint& paint) {
  // As in Skia, square corners draw as a rectangle and full radii as an oval, which decides
  // where a dash pattern starts.
  if (rrect.isRect()) {
    drawRect(rrect.rect(), paint);
    return;
  }
  SkPath path;
  if (rrect.isOval()) {
    path.addOval(rrect.rect());
  } else {
    path.addRRect(rrect);
  }
  drawShape(path, paint, false);
}

void SkCanvas::drawCircle(SkScalar cx, SkScalar cy, SkScalar radius, const SkPaint& paint) {
  // Also turns away a NaN radius.
  if (!(radius > 0)) return;
  SkPath path;
  path.addOval(SkRect::MakeLTRB(cx - radius, cy - radius, cx + radius, cy + radius));
  drawShape(path, paint, false);
}

void SkCanvas::drawPath(const SkPath& path, const SkPaint& paint) { drawShape(path, paint, false); }

void SkCanvas::drawLine(SkScalar x0, SkScalar y0, SkScalar x1, SkScalar y1, const SkPaint& paint) {
  SkPath path;
  path.moveTo(x0, y0);
  path.lineTo(x1, y1);
  drawShape(path, paint, true);
}

void SkCanvas::drawText(const void* text, size_t byteLength, SkScalar x, SkScalar y,
                        const SkPaint& paint) {
  // Rejecting non-finite positions here keeps them out of the glyph list and the bounds.
  if (!cr_ || !text || byteLength == 0 || !std::isfinite(x) || !std::isfinite(y)) return;
  SkPaint::GlyphRun run = paint.layoutText(text, byteLength);
  if (run.glyphs.empty()) return;
  // For a run 100 wide at x = 200, centring starts it at 150 and right alignment at 100.
  if (paint.getTextAlign() == SkPaint::kCenter_Align) x -= run.width / 2;
  if (paint.getTextAlign() == SkPaint::kRight_Align) x -= run.width;
  std::vector<cairo_glyph_t> glyphs;
  glyphs.reserve(run.glyphs.size());
  for (const SkPaint::Glyph& g : run.glyphs) glyphs.push_back({g.index, double{x} + g.x, y});

  SkTypeface* typeface = paint.typefaceOrDefault();
  const SkTypeface::FaceMetrics& fm = typeface->metrics_;
  double size = paint.getTextSize();
  // Avoids dividing by zero for a face that reports no em size.
  double em = fm.units_per_em > 0 ? fm.units_per_em : 1;
  // Generous box: italic and synthetic bold glyphs reach past their advances.
  SkRect bounds = SkRect::MakeLTRB(x - size, static_cast<SkScalar>(y - fm.y_max / em * size - size),
                                   x + run.width + size,
                                   static_cast<SkScalar>(y - fm.y_min / em * size + size));
  SkRect underline = SkRect::MakeEmpty();
  if (paint.isUnderlineText()) {
    // Font metrics point up and canvas y points down, hence the sign change: position -200 with
    // 2000 units per em at size 20 lies 2 below the baseline. Without a thickness in the font both
    // values come from the size, so 18 gives 2 and 1.
    double position = fm.underline_thickness > 0 ? -fm.underline_position / em * size : size / 9;
    double thickness = fm.underline_thickness > 0 ? fm.underline_thickness / em * size : size / 18;
    thickness = std::max(thickness, 1.0);
    underline = SkRect::MakeLTRB(x, static_cast<SkScalar>(y + position), x + run.width,
                                 static_cast<SkScalar>(y + position + thickness));
  }
  // The typeface behind the paint keeps the face alive; the primitive does not outlast this call.
  TextPrimitive primitive(std::move(glyphs), typeface->drawn_face_.get(), paint.getTextSize(),
                          bounds, underline);
  drawPrimitive(primitive, paint);
}

// Every bitmap draw ends here. It reduces the source to the part inside the bitmap, as
// BitmapPrimitive requires, and draws nothing if no part is left.
void SkCanvas::drawBitmapPart(const SkBitmap& bitmap, const SkRect* src, const SkRect& dst,
                              const SkPaint* paint, bool strict) {
  if (bitmap.drawsNothing() || !dst.isFinite()) return;
  SkRect bounds = SkRect::Make(bitmap.bounds());
  SkRect source = src ? *src : bounds;
  if (!source.isFinite() || source.isEmpty()) return;
  SkRect cut = source;
  if (!cut.intersect(bounds)) return;
  SkRect target = dst;
  if (cut != source) {
    // The destination keeps the part that the kept source maps to.
    double sx = double{dst.width()} / source.width();
    double sy = double{dst.height()} / source.height();
    // For a bitmap 20 wide, source -10 to 30 and dst 0 to 80 give sx = 2; the kept 0 to 20 then
    // lands on 20 to 60, so the scale is unchanged.
    target = SkRect::MakeLTRB(static_cast<SkScalar>(dst.fLeft + (cut.fLeft - source.fLeft) * sx),
                              static_cast<SkScalar>(dst.fTop + (cut.fTop - source.fTop) * sy),
                              static_cast<SkScalar>(dst.fLeft + (cut.fRight - source.fLeft) * sx),
                              static_cast<SkScalar>(dst.fTop + (cut.fBottom - source.fTop) * sy));
  }
  // Swapped dst edges are put in order, so they do not mirror the image.
  target.sort();
  if (target.isEmpty()) return;
  BitmapPrimitive primitive(bitmap, cut, target, strict);
  drawPrimitive(primitive, paint ? *paint : SkPaint());
}

void SkCanvas::drawBitmapRectToRect(const SkBitmap& bitmap, const SkRect* src, const SkRect& dst,
                                    const SkPaint* paint, DrawBitmapRectFlags flags) {
  // The bleed flag is the opposite of strict: without it, sampling stays within src.
  drawBitmapPart(bitmap, src, dst, paint, (flags & kBleed_DrawBitmapRectFlag) == 0);
}

void SkCanvas::drawBitmapRect(const SkBitmap& bitmap, const SkRect& src, const SkRect& dst,
                              const SkPaint* paint, SrcRectConstraint constraint) {
  drawBitmapPart(bitmap, &src, dst, paint, constraint == kStrict_SrcRectConstraint);
}

void SkCanvas::drawBitmapNine(const SkBitmap& bitmap, const SkIRect& center, const SkRect& dst,
                              const SkPaint* paint) {
  if (bitmap.drawsNothing() || !dst.isFinite() || !bitmap.bounds().contains(center)) return;
  const double w = bitmap.width();
  const double h = bitmap.height();
  double src_x[4] = {0, static_cast<double>(center.fLeft), static_cast<double>(center.fRight), w};
  double src_y[4] = {0, static_cast<double>(center.fTop), static_cast<double>(center.fBottom), h};
  // Corners keep their bitmap size and the middle takes the rest: width 30 with centre 10 to 20 on
  // dst 0 to 100 gives edges 0, 10, 90, 100.
  double dst_x[4] = {dst.fLeft, dst.fLeft + src_x[1], dst.fRight - (w - src_x[2]), dst.fRight};
  double dst_y[4] = {dst.fTop, dst.fTop + src_y[1], dst.fBottom - (h - src_y[2]), dst.fBottom};
  // Fixed edges that do not fit shrink in proportion and the centre disappears.
  if (dst_x[1] > dst_x[2]) {
    // On dst 0 to 12 the same bitmap would put the edges at 10 and 2; instead both become 12 * 10
    // / 20 = 6.
    dst_x[1] = dst.fLeft + dst.width() * src_x[1] / (src_x[1] + w - src_x[2]);
    dst_x[2] = dst_x[1];
  }
  if (dst_y[1] > dst_y[2]) {
    dst_y[1] = dst.fTop + dst.height() * src_y[1] / (src_y[1] + h - src_y[2]);
    dst_y[2] = dst_y[1];
  }
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      SkRect s = SkRect::MakeLTRB(
          static_cast<SkScalar>(src_x[col]), static_cast<SkScalar>(src_y[row]),
          static_cast<SkScalar>(src_x[col + 1]), static_cast<SkScalar>(src_y[row + 1]));
      SkRect d = SkRect::MakeLTRB(
          static_cast<SkScalar>(dst_x[col]), static_cast<SkScalar>(dst_y[row]),
          static_cast<SkScalar>(dst_x[col + 1]), static_cast<SkScalar>(dst_y[row + 1]));
      // Skips cells without area, such as the vanished centre or a border of zero width.
      if (s.isEmpty() || d.isEmpty()) continue;
      // Strict, so that stretched cells do not pick up colour from their neighbours at the seams.
      drawBitmapPart(bitmap, &s, d, paint, true);
    }
  }
}
