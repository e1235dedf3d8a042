// Pixel surfaces over bitmaps and scratch surfaces, refused when their sizes cannot be trusted,
// and the font options of text.
#include "cairo_handles.h"

#include <climits>

namespace sk_cairo {

// Hands out Cairo objects in owning handles, so a caller checks for null instead of asking Cairo
// for a status. Both surface makers test sizes before calling Cairo and its status afterwards. A
// surface over a bitmap borrows the pixels, which must outlive it, while a scratch surface has
// memory of its own.
SurfacePtr SurfaceOverBitmap(const SkBitmap& bitmap) {
  if (bitmap.drawsNothing() || bitmap.colorType() != kBGRA_8888_SkColorType ||
      bitmap.alphaType() != kPremul_SkAlphaType) {
    return nullptr;
  }
  if (bitmap.width() > kMaxSurfaceSide || bitmap.height() > kMaxSurfaceSide ||
      bitmap.rowBytes() % 4 != 0 || bitmap.rowBytes() > static_cast<size_t>(INT_MAX)) {
    return nullptr;
  }
  SurfacePtr surface(cairo_image_surface_create_for_data(
      static_cast<unsigned char*>(bitmap.getPixels()), CAIRO_FORMAT_ARGB32, bitmap.width(),
      bitmap.height(), static_cast<int>(bitmap.rowBytes())));
  // On failure Cairo returns an error surface rather than null, so only the status tells; the
  // handle releases it on return.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return surface;
}

SurfacePtr CreateScratchSurface(cairo_format_t format, int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
    return nullptr;
  }
  // The stride is -1 for a width Cairo cannot handle, which makes the product negative. In 64 bits
  // 32767 x 32767 ARGB32 gives 4294705156 bytes, which would overflow an int.
  int64_t bytes = int64_t{cairo_format_stride_for_width(format, width)} * height;
  if (bytes <= 0 || bytes > kMaxScratchBytes) return nullptr;
  SurfacePtr surface(cairo_image_surface_create(format, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return surface;
}

FontOptionsPtr TextFontOptions(bool anti_alias) {
  FontOptionsPtr options(cairo_font_options_create());
  cairo_font_options_set_antialias(options.get(),
                                   anti_alias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
  return options;
}

}  // namespace sk_cairo
