// Graphics: fills, outlines, images and text over a Cairo context of a DC or an image.
#include "gdiplus/graphics.h"

#include <cmath>
#include <cwchar>
#include <numbers>
#include <string_view>

#include "gdi/device_context.h"
#include "gdiplus/brush.h"
#include "gdiplus/font.h"
#include "gdiplus/graphics_path.h"
#include "gdiplus/image.h"
#include "gdiplus/pen.h"
#include "gp_image.h"
#include "gp_path.h"
#include "last_status.h"
#include "string_layout.h"

namespace Gdiplus {

// State of one Graphics: the Cairo context, the two matrices kept apart so that the world
// transform can change alone, and the modes, which are applied when something is drawn rather than
// when they are set.
struct GpGraphics {
  win_gdi::DrawingContext cr;
  // When drawing into an image whose pixels Cairo cannot use in place: the surface to write back.
  GpImage* image = nullptr;
  // Held together with `image` for the write-back; both stay null for a DC and for an image drawn
  // in place.
  win_gdi::CairoSurfacePtr image_surface;
  cairo_matrix_t base;   // logical to device coordinates of the target
  cairo_matrix_t world;  // the world transform, identity at first
  SmoothingMode smoothing = SmoothingModeNone;
  InterpolationMode interpolation = InterpolationModeBilinear;
  TextRenderingHint text_hint = TextRenderingHintSystemDefault;

  explicit GpGraphics(win_gdi::DrawingContext context) : cr(std::move(context)) {
    // The context may arrive with a mapping of its own. Saving it here lets each drawing call set
    // a fresh matrix without losing it.
    cairo_get_matrix(cr.get(), &base);
    cairo_matrix_init_identity(&world);
  }
  // An image that is not drawn in place receives its pixels only here, so the drawing does not
  // show in it while the Graphics lives. The pointer is not owning: the image must outlive the
  // Graphics.
  ~GpGraphics() {
    if (!image) return;
    cairo_surface_flush(image_surface.get());
    image->StoreSurface(image_surface.get());
  }

  // World to device, where shapes put pixel centres on whole coordinates as GDI+ does.
  void UseShapeSpace() {
    cairo_matrix_t m;
    // Cairo applies the first operand first, so points go through world and then base. The half is
    // added after both and is half a device pixel whatever the scale: a pen of width 1 along x = 3
    // covers device 3 to 4, exactly one column.
    cairo_matrix_multiply(&m, &world, &base);
    m.x0 += 0.5;
    m.y0 += 0.5;
    cairo_set_matrix(cr.get(), &m);
    // The other modes, including the default, give hard edges.
    bool smooth = smoothing == SmoothingModeAntiAlias || smoothing == SmoothingModeHighQuality;
    cairo_set_antialias(cr.get(), smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  }
  // World to device, where images and text cover the pixels their rectangles name.
  void UseAreaSpace() {
    cairo_matrix_t m;
    cairo_matrix_multiply(&m, &world, &base);
    // Without the half-pixel shift, a rectangle from 0 to 10 covers pixels 0 to 9 exactly, so an
    // image drawn at its own size stays sharp.
    cairo_set_matrix(cr.get(), &m);
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_DEFAULT);
  }
  // Prepend applies the new transform before the existing world, append after it. With a
  // translation by 10 in x already set, a prepended quarter turn takes (1, 0) to (0, 1) and then
  // (10, 1); an appended one takes it to (11, 0) and then (0, 11). The result may be one of the
  // operands, as Cairo allows that.
  void ApplyTransform(const cairo_matrix_t& transform, MatrixOrder order) {
    if (order == MatrixOrderPrepend) {
      cairo_matrix_multiply(&world, &transform, &world);
    } else {
      cairo_matrix_multiply(&world, &world, &transform);
    }
  }
};

namespace {

// A context that draws nowhere, for a DC without a bitmap: text is still measured.
win_gdi::DrawingContext NowhereContext() {
  win_gdi::CairoSurfacePtr empty(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0));
  // The context takes its own reference to the surface, so the local handle can be released.
  return win_gdi::DrawingContext(cairo_create(empty.get()));
}

// Cairo takes straight colour with alpha from 0 to 1 and premultiplies it itself, so the channels
// are only scaled.
void SetSourceColor(cairo_t* cr, const Color& color) {
  cairo_set_source_rgba(cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0,
                        color.GetA() / 255.0);
}

cairo_line_join_t CairoLineJoin(LineJoin join) {
  switch (join) {
    case LineJoinBevel:
      return CAIRO_LINE_JOIN_BEVEL;
    case LineJoinRound:
      return CAIRO_LINE_JOIN_ROUND;
    case LineJoinMiter:
    // Cairo has no clipped miter. Both kinds become a plain miter, which turns into a bevel past
    // the limit set in StrokeWithPen.
    case LineJoinMiterClipped:
      break;
  }
  return CAIRO_LINE_JOIN_MITER;
}

cairo_filter_t CairoFilter(InterpolationMode mode) {
  switch (mode) {
    case InterpolationModeNearestNeighbor:
      return CAIRO_FILTER_NEAREST;
    case InterpolationModeHighQuality:
    case InterpolationModeBicubic:
    case InterpolationModeHighQualityBilinear:
    case InterpolationModeHighQualityBicubic:
      return CAIRO_FILTER_GOOD;
    // The default and low quality modes end here together with plain bilinear.
    default:
      return CAIRO_FILTER_BILINEAR;
  }
}

}  // namespace

Graphics::Graphics(HDC hdc) {
  win_gdi::DeviceContext* dc = win_gdi::DeviceContext::FromHandle(hdc);
  // A constructor cannot return a status, so a failure leaves native_ null. The setters and
  // drawing calls test it and answer InvalidParameter.
  if (!dc) {
    last_status_ = InvalidParameter;
    return;
  }
  win_gdi::DrawingContext cr = dc->CreateCairo();
  // A DC that yields no context still gets a working Graphics: text can be measured, and drawing
  // succeeds without a visible result.
  native_ = std::make_unique<GpGraphics>(cr ? std::move(cr) : NowhereContext());
}

Graphics::Graphics(Image* image) {
  if (!image || !image->native_ || image->native_->lock) {
    // When both the image and its native part exist, the lock is the reason for being here, hence
    // WrongState. A locked image is refused because unlocking may overwrite what was drawn.
    last_status_ = image && image->native_ ? WrongState : InvalidParameter;
    return;
  }
  GpImage* pixels = image->native_.get();
  win_gdi::CairoSurfacePtr surface = pixels->Surface();
  if (!surface || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    last_status_ = OutOfMemory;
    return;
  }
  // The context references the surface, but a surface made in place only borrows the image's
  // pixels, so the image must live as long as this Graphics.
  native_ = std::make_unique<GpGraphics>(win_gdi::DrawingContext(cairo_create(surface.get())));
  // Only a converted copy needs to be written back, so only then does the native part take over
  // the surface.
  if (!pixels->DrawsInPlace()) {
    native_->image = pixels;
    native_->image_surface = std::move(surface);
  }
}

Graphics::~Graphics() = default;

Graphics* Graphics::FromHDC(HDC hdc) { return new Graphics(hdc); }
Graphics* Graphics::FromImage(Image* image) { return new Graphics(image); }

Status Graphics::SetStatus(Status status) const {
  // A success does not erase an earlier failure, so a caller can draw several things and ask for
  // the status once at the end.
  if (status != Ok) last_status_ = status;
  return status;
}

Status Graphics::GetLastStatus() const { return TakeLastStatus(&last_status_); }

Status Graphics::SetSmoothingMode(SmoothingMode smoothingMode) {
  // The range test relies on the enumerators running upwards from the default; the same holds for
  // the two setters below.
  if (!native_ || smoothingMode < SmoothingModeDefault || smoothingMode > SmoothingModeAntiAlias) {
    return SetStatus(InvalidParameter);
  }
  // Cairo's antialiasing is chosen from this in UseShapeSpace, so the mode affects shapes and not
  // images or text.
  native_->smoothing = smoothingMode;
  return Ok;
}

Status Graphics::SetInterpolationMode(InterpolationMode interpolationMode) {
  if (!native_ || interpolationMode < InterpolationModeDefault ||
      interpolationMode > InterpolationModeHighQualityBicubic) {
    return SetStatus(InvalidParameter);
  }
  native_->interpolation = interpolationMode;
  return Ok;
}

Status Graphics::SetTextRenderingHint(TextRenderingHint newMode) {
  if (!native_ || newMode < TextRenderingHintSystemDefault ||
      newMode > TextRenderingHintClearTypeGridFit) {
    return SetStatus(InvalidParameter);
  }
  native_->text_hint = newMode;
  return Ok;
}

Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) {
  if (!native_) return SetStatus(InvalidParameter);
  cairo_matrix_t translation;
  cairo_matrix_init_translate(&translation, dx, dy);
  native_->ApplyTransform(translation, order);
  return Ok;
}

Status Graphics::RotateTransform(REAL angle, MatrixOrder order) {
  if (!native_) return SetStatus(InvalidParameter);
  cairo_matrix_t rotation;
  // Cairo wants radians. A positive angle turns from the x axis towards the y axis, which is
  // clockwise where y points down.
  cairo_matrix_init_rotate(&rotation, angle * std::numbers::pi / 180);
  native_->ApplyTransform(rotation, order);
  return Ok;
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
  if (!native_ || !brush) return SetStatus(InvalidParameter);
  // An empty or negative size is a success that draws nothing.
  if (width <= 0 || height <= 0) return Ok;
  cairo_t* cr = native_->cr.get();
  native_->UseShapeSpace();
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, width, height);
  SetSourceColor(cr, brush->color_);
  cairo_fill(cr);
  return Ok;
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
  // REAL is a float, so whole numbers up to 16,777,216 in magnitude pass exactly and larger ones
  // may be rounded.
  return FillRectangle(brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                       static_cast<REAL>(height));
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& rect) {
  return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::FillRectangle(const Brush* brush, const Rect& rect) {
  return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path) {
  if (!native_ || !brush || !path || !path->native_) return SetStatus(InvalidParameter);
  cairo_t* cr = native_->cr.get();
  // The space is set before Replay because the matrix in force when a point is added decides where
  // it lands.
  native_->UseShapeSpace();
  path->native_->Replay(cr);
  // The rule stays in the context after this call. FillRectangle need not reset it, since a lone
  // rectangle fills the same under both rules.
  cairo_set_fill_rule(cr, path->native_->fill_mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING
                                                                      : CAIRO_FILL_RULE_EVEN_ODD);
  SetSourceColor(cr, brush->color_);
  cairo_fill(cr);
  return Ok;
}

namespace {

// Strokes the current path of `cr` with the pen; a pen of width 0 is one device pixel wide.
void StrokeWithPen(cairo_t* cr, const Color& color, double width, LineJoin join) {
  if (width <= 0) {
    double dx = 1, dy = 0;
    // The device step is turned into user units because Cairo measures line width there. Under a
    // scale of 2 it becomes 0.5; under a rotation both parts are non-zero, so the length is taken.
    cairo_device_to_user_distance(cr, &dx, &dy);
    width = std::hypot(dx, dy);
  }
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CairoLineJoin(join));
  // Cairo cuts a miter to a bevel when it is more than 10 line widths long, which happens at
  // corners sharper than about 11.5 degrees.
  cairo_set_miter_limit(cr, 10);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  SetSourceColor(cr, color);
  cairo_stroke(cr);
}

}  // namespace

Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
  if (!native_ || !pen) return SetStatus(InvalidParameter);
  // Unlike a fill, a zero width or height is let through, because the outline of a flat rectangle
  // is still a line.
  if (width < 0 || height < 0) return Ok;
  // An inset pen keeps its whole width of pixels inside, starting at the edge pixel.
  double inset =
      pen->alignment_ == PenAlignmentInset && pen->width_ > 1 ? (pen->width_ - 1) / 2 : 0;
  cairo_t* cr = native_->cr.get();
  native_->UseShapeSpace();
  cairo_new_path(cr);
  // A pen of width 3 on a rectangle from 0 to 10 is inset by 1, so the path runs from 1 to 9 and
  // the stroke covers pixels 0 to 2 and 8 to 10. The maximum stops a rectangle thinner than the
  // pen from getting a negative size: width 1 would give -1.
  cairo_rectangle(cr, x + inset, y + inset, std::max(0.0, width - 2 * inset),
                  std::max(0.0, height - 2 * inset));
  StrokeWithPen(cr, pen->color_, pen->width_, pen->line_join_);
  return Ok;
}

Status Graphics::DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height) {
  return DrawRectangle(pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                       static_cast<REAL>(height));
}

Status Graphics::DrawRectangle(const Pen* pen, const RectF& rect) {
  return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::DrawRectangle(const Pen* pen, const Rect& rect) {
  return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path) {
  if (!native_ || !pen || !path || !path->native_) return SetStatus(InvalidParameter);
  cairo_t* cr = native_->cr.get();
  native_->UseShapeSpace();
  // Open figures are stroked as they are, without a closing edge; only figures with a close
  // segment get one.
  path->native_->Replay(cr);
  StrokeWithPen(cr, pen->color_, pen->width_, pen->line_join_);
  return Ok;
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height) {
  if (!native_ || !image || !image->native_) return SetStatus(InvalidParameter);
  const GpImage& source = *image->native_;
  // A zero size must leave before the division below. A negative one goes on and mirrors the
  // image, because both the scale and the rectangle change direction.
  if (width == 0 || height == 0) return Ok;
  // A source that cannot be used in place is converted whole on each call, however small the drawn
  // area is.
  win_gdi::CairoSurfacePtr surface = source.Surface();
  if (!surface || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    return SetStatus(OutOfMemory);
  }
  cairo_t* cr = native_->cr.get();
  native_->UseAreaSpace();
  // Cairo ties a source to the matrix in force when it is set, so this must follow UseAreaSpace.
  cairo_set_source_surface(cr, surface.get(), 0, 0);
  cairo_pattern_t* pattern = cairo_get_source(cr);
  cairo_matrix_t to_image;
  // A pattern matrix maps drawing coordinates back to image pixels, the reverse of the drawing
  // direction. An image 100 wide drawn 50 wide at x = 20 has scale 2, so x = 45 reads pixel
  // position (45 - 20) * 2 = 50.
  cairo_matrix_init_scale(&to_image, source.width / width, source.height / height);
  cairo_matrix_translate(&to_image, -x, -y);
  cairo_pattern_set_matrix(pattern, &to_image);
  cairo_pattern_set_filter(pattern, CairoFilter(native_->interpolation));
  // Filters look beyond the border when scaling. Repeating the edge pixels there avoids mixing in
  // transparency and fading the edges.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, width, height);
  cairo_fill(cr);
  // The context must not keep the image's pixels as its source once the call returns.
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  return Ok;
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
  return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                   static_cast<REAL>(height));
}

Status Graphics::DrawImage(Image* image, const RectF& rect) {
  return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::DrawImage(Image* image, const Rect& rect) {
  return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height);
}

namespace {

std::wstring_view StringOf(const WCHAR* string, INT length) {
  // A negative length means the text ends at its terminating zero. Otherwise exactly that many
  // units are taken, including zeros among them.
  return length < 0 ? std::wstring_view(string) : std::wstring_view(string, length);
}

}  // namespace

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font,
                            const RectF& layoutRect, const StringFormat* stringFormat,
                            const Brush* brush) {
  if (!native_ || !string || !font || !font->native_ || !brush) {
    return SetStatus(InvalidParameter);
  }
  std::wstring_view text = StringOf(string, length);
  // Empty text succeeds only after the arguments were checked, so a null font or brush is still an
  // error.
  if (text.empty()) return Ok;
  cairo_t* cr = native_->cr.get();
  // The layout is built with this context, so its matrix must be in place before the construction
  // and not just before Draw.
  native_->UseAreaSpace();
  const GpFont& gp_font = *font->native_;
  StringLayout layout(gp_font, gp_font.em_pixels, gp_font.style, native_->text_hint, text,
                      layoutRect, stringFormat, cr, StringLayout::Extent::kShown);
  layout.Draw(cr, brush->color_);
  return Ok;
}

Status Graphics::MeasureString(const WCHAR* string, INT length, const Font* font,
                               const RectF& layoutRect, const StringFormat* stringFormat,
                               RectF* boundingBox, INT* codepointsFitted, INT* linesFilled) {
  // No brush is needed to measure. The bounding box is required, while the two counts are
  // optional.
  if (!native_ || !string || !font || !font->native_ || !boundingBox) {
    return SetStatus(InvalidParameter);
  }
  std::wstring_view text = StringOf(string, length);
  if (text.empty()) {
    *boundingBox = RectF(layoutRect.X, layoutRect.Y, 0, 0);
    // No layout is built for empty text, so every result is filled in by hand: a box of no size at
    // the layout's corner and zero counts.
    if (codepointsFitted) *codepointsFitted = 0;
    if (linesFilled) *linesFilled = 0;
    return Ok;
  }
  native_->UseAreaSpace();
  const GpFont& gp_font = *font->native_;
  StringLayout layout(gp_font, gp_font.em_pixels, gp_font.style, native_->text_hint, text,
                      layoutRect, stringFormat, native_->cr.get(), StringLayout::Extent::kWhole);
  *boundingBox = layout.bounds();
  if (codepointsFitted) *codepointsFitted = layout.codepoints_fitted();
  if (linesFilled) *linesFilled = layout.lines_filled();
  return Ok;
}

}  // namespace Gdiplus
