// LoadSvgBitmap: an SVG document rasterised into the framework's premultiplied DIB.
#include <cairo.h>

#include <algorithm>
#include <vector>

#include "uiframework/core/paint_manager.h"
#include "uiframework/render/decoded_image.h"
#include "uiframework/render/draw_engine.h"
#include "uiframework/render/image_bytes.h"
#include "uiframework/render/rsvg_library.h"

namespace uifw {

namespace {

// The four deleters let unique_ptr own the C objects, so each early return in RenderSvgBitmap
// releases what was made up to that point.
struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
struct SurfaceDestroy {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoDestroy {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// The document's own size: its intrinsic size in pixels, else its viewBox; 0 x 0 when neither.
void DocumentSize(const RsvgLibrary& rsvg, RsvgHandle* handle, double* width, double* height) {
  *width = 0;
  *height = 0;
  // True means both sides are filled in and the viewBox is not consulted.
  if (rsvg.get_intrinsic_size_in_pixels(handle, width, height)) return;
  gboolean has_width = FALSE;
  gboolean has_height = FALSE;
  gboolean has_viewbox = FALSE;
  RsvgLength length_width;
  RsvgLength length_height;
  RsvgRectangle viewbox;
  rsvg.get_intrinsic_dimensions(handle, &has_width, &length_width, &has_height, &length_height,
                                &has_viewbox, &viewbox);
  // The two lengths are received but not used. A viewBox of 0 0 24 16 gives 24 x 16.
  if (has_viewbox) {
    *width = viewbox.width;
    *height = viewbox.height;
  }
}

// The document size times the scale percent, rounded as a multiply-divide rounds.
int ScaledSide(double document_side, int scale) {
  // The cast drops the fraction before scaling: 10.9 at 150 percent counts as 10, so 1500 + 50 =
  // 1550, and dividing by 100 gives 15.
  int64_t side = static_cast<int64_t>(document_side);
  int64_t product = side * scale;
  // Halves round away from zero: 5 at 50 percent is 250, then 300 / 100 = 3.
  int64_t rounded = (product >= 0 ? product + 50 : product - 50) / 100;
  // A result beyond the range of int is pinned to its end, so a large positive side cannot wrap to
  // a negative one.
  return static_cast<int>(std::clamp<int64_t>(rounded, INT32_MIN, INT32_MAX));
}

}  // namespace

std::unique_ptr<ImageEntry> LoadSvgBitmap(LPCTSTR name, int width, int height, int scale,
                                          DWORD mask) {
  if (name == nullptr || name[0] == L'\0') return nullptr;
  return RenderSvgBitmap(name, ReadResourceOrPath(name), width, height, scale, mask);
}

std::unique_ptr<ImageEntry> RenderSvgBitmap(LPCTSTR name, std::span<const BYTE> bytes, int width,
                                            int height, int scale, DWORD mask) {
  // A failed read arrives here as an empty vector, so it ends before the SVG library is loaded.
  if (bytes.empty()) return nullptr;
  const RsvgLibrary* rsvg = RsvgLibrary::Get();
  if (rsvg == nullptr) return nullptr;

  GError* raw_error = nullptr;
  std::unique_ptr<RsvgHandle, GObjectUnref> handle(
      rsvg->new_from_data(bytes.data(), bytes.size(), &raw_error));
  // The error gets its owner before the handle is tested, so the failure return below frees it
  // too.
  std::unique_ptr<GError, GErrorFree> error(raw_error);
  if (!handle) return nullptr;

  double document_width = 0;
  double document_height = 0;
  DocumentSize(*rsvg, handle.get(), &document_width, &document_height);
  // The negated comparisons also refuse NaN. Both sides are divisors in the scale further down.
  if (!(document_width > 0) || !(document_height > 0)) return nullptr;
  // A side of 0 is taken from the document, each on its own: 100 x 0 for a 50 x 20 document at 100
  // percent gives 100 x 20, not 100 x 40.
  if (width == 0) width = ScaledSide(document_width, scale);
  if (height == 0) height = ScaledSide(document_height, scale);
  // A small side can round down to nothing: 1 at 40 percent is (40 + 50) / 100 = 0.
  if (width <= 0 || height <= 0) return nullptr;
  // The rendering and the DIB made of it are alive at once.
  const std::optional<size_t> picture = platform_image::PictureBytes(width, height);
  platform_image::PixelBudget counted;
  // Comparing with half the limit first keeps the doubling in Take from overflowing.
  if (!picture || *picture > platform_image::PixelBudget::kMaxBytes / 2 ||
      !counted.Take(2 * *picture)) {
    LogImageOverBudget(name);
    return nullptr;
  }

  std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // The conversion loop walks the pixels as one unbroken run, so rows with padding are refused.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_image_surface_get_stride(surface.get()) != width * 4) {
    return nullptr;
  }
  {
    // The inner block destroys the drawing context before the pixels are read.
    std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(surface.get()));
    // The document box is stretched to the requested size on each axis independently.
    cairo_scale(cr.get(), width / document_width, height / document_height);
    // The viewport is in document units because the scale already maps it to pixels: 50 x 20 drawn
    // at 100 x 60 scales by 2 and 3.
    RsvgRectangle viewport = {0, 0, document_width, document_height};
    GError* render_error = nullptr;
    bool rendered = rsvg->render_document(handle.get(), cr.get(), &viewport, &render_error);
    std::unique_ptr<GError, GErrorFree> render_error_owner(render_error);
    if (!rendered) return nullptr;
  }
  // Cairo requires a flush before its pixel memory is accessed directly.
  cairo_surface_flush(surface.get());

  // Cairo keeps premultiplied blue, green, red, alpha; the DIB builder takes straight RGBA, made
  // here in place.
  BYTE* data = cairo_image_surface_get_data(surface.get());
  for (size_t i = 0; i < *picture; i += 4) {
    BYTE* px = data + i;
    const BYTE alpha = px[3];
    // A fully transparent pixel has no colour to recover, and dividing by its alpha would be a
    // division by zero.
    if (alpha == 0) {
      std::fill(px, px + 4, BYTE{0});
      continue;
    }
    // Blue is saved first because red is about to overwrite its byte.
    const BYTE blue = px[0];
    // Dividing by alpha undoes the premultiplication: a stored 64 at alpha 128 becomes 64 * 255 /
    // 128 = 127. The minimum keeps a colour larger than its alpha from wrapping in the byte.
    px[0] = static_cast<BYTE>(std::min(255, px[2] * 255 / alpha));
    px[1] = static_cast<BYTE>(std::min(255, px[1] * 255 / alpha));
    px[2] = static_cast<BYTE>(std::min(255, blue * 255 / alpha));
  }
  // One picture's share of the counted bytes goes with the entry; the share for the Cairo surface
  // stays behind in this function.
  return MakeImageEntry(data, width, height, mask, counted.Split(*picture));
}

}  // namespace uifw
