// Owning handles for the Cairo objects of the Skia stand-in, pixel surfaces over bitmaps, and
// the font options of its text.
#ifndef SKINSHOT_PLATFORM_SKIA_SRC_CAIRO_HANDLES_H_
#define SKINSHOT_PLATFORM_SKIA_SRC_CAIRO_HANDLES_H_

#include <cairo.h>

#include <memory>

#include "SkBitmap.h"

namespace sk_cairo {

struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct PatternDeleter {
  void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
struct FontFaceDeleter {
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
struct ScaledFontDeleter {
  void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
};
struct FontOptionsDeleter {
  void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};

using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;
using FontFacePtr = std::unique_ptr<cairo_font_face_t, FontFaceDeleter>;
using ScaledFontPtr = std::unique_ptr<cairo_scaled_font_t, ScaledFontDeleter>;
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, FontOptionsDeleter>;

// The largest side Cairo's image surfaces accept.
constexpr int kMaxSurfaceSide = 32767;
// Scratch surfaces of our own stay below this many bytes.
constexpr int64_t kMaxScratchBytes = int64_t{1} << 30;

// An image surface over the bitmap's pixels, or null when the bitmap has no pixels or a layout
// that Cairo cannot address (not premultiplied BGRA 8888, a side above 32767, odd row bytes).
SurfacePtr SurfaceOverBitmap(const SkBitmap& bitmap);

// A new zero-filled image surface, or null when the size is empty or too large.
SurfacePtr CreateScratchSurface(cairo_format_t format, int width, int height);

// How text is measured and drawn: grey anti-aliasing (or none), outlines hinted vertically only,
// so that each glyph advances by its design width rounded to whole pixels, as GDI text does here.
FontOptionsPtr TextFontOptions(bool anti_alias);

}  // namespace sk_cairo

#endif  // SKINSHOT_PLATFORM_SKIA_SRC_CAIRO_HANDLES_H_
