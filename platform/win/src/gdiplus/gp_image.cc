// GpImage: frame storage, pixel format conversion and Cairo surfaces over frames.
#include "gp_image.h"

#include <cstring>

#include "gdi/bitmap.h"

namespace Gdiplus {
namespace {

// GDI+ refuses the same sizes as GDI.
constexpr int64_t kMaxSide = win_gdi::Bitmap::kMaxSide;
// Sizes here are int64_t so that the area and byte products below can be compared with the limits
// before they are narrowed.
constexpr int64_t kMaxBytes = win_gdi::Bitmap::kMaxBytes;

// Adding half of alpha rounds to the nearest value: a stored 64 at alpha 128 gives (16320 + 64) /
// 128 = 128. Alpha 0 returns early because it would divide by zero. A channel larger than its
// alpha would come out above 255, so it is clamped.
uint8_t Unpremultiply(uint8_t channel, uint8_t alpha) {
  if (alpha == 0) return 0;
  int value = (channel * 255 + alpha / 2) / alpha;
  return value > 255 ? 255 : static_cast<uint8_t>(value);
}

// Converts one row of `count` pixels between the two 32-bit layouts (equal layouts copy).
void ConvertRow(const uint8_t* in, PixelFormat in_format, uint8_t* out, PixelFormat out_format,
                int count) {
  if (in_format == out_format) {
    std::memcpy(out, in, static_cast<size_t>(count) * 4);
    return;
  }
  // Two layouts are known here, so an output that is not PARGB is treated as straight ARGB.
  // Callers must pass formats that IsSupportedPixelFormat accepts.
  bool premultiply = out_format == PixelFormat32bppPARGB;
  for (int i = 0; i < count; ++i, in += 4, out += 4) {
    uint8_t alpha = in[3];
    for (int c = 0; c < 3; ++c) {
      out[c] = premultiply ? Premultiply(in[c], alpha) : Unpremultiply(in[c], alpha);
    }
    out[3] = alpha;
  }
}

}  // namespace

std::optional<size_t> PixelBufferBytes(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
  // With both sides capped first, the product is at most 32767 * 32767 * 4, about 4.29 billion:
  // too large for a 32-bit int but harmless in 64 bits.
  int64_t bytes = width * height * 4;
  if (bytes > kMaxBytes) return std::nullopt;
  return static_cast<size_t>(bytes);
}

bool IsSupportedPixelFormat(PixelFormat format) {
  return format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB;
}

std::unique_ptr<GpImage> GpImage::Create(int width, int height, PixelFormat format, uint8_t* scan0,
                                         int64_t stride) {
  std::optional<size_t> bytes = PixelBufferBytes(width, height);
  if (!bytes) return nullptr;
  auto image = std::make_unique<GpImage>();
  image->width = width;
  image->height = height;
  image->format = format;
  GpFrame& frame = image->frames.emplace_back();
  // The caller's memory is borrowed, not copied, so it must outlive the image. A negative stride
  // is kept as it is and makes later rows lie at lower addresses.
  if (scan0) {
    frame.scan0 = scan0;
    frame.stride = stride;
  } else {
    // scan0 points into this vector, so it must not be resized afterwards.
    frame.owned.assign(*bytes, 0);
    frame.scan0 = frame.owned.data();
    frame.stride = int64_t{width} * 4;
  }
  return image;
}

void GpImage::ReadPixels(const Rect& rect, PixelFormat out_format, uint8_t* out,
                         int64_t out_stride) const {
  // The rectangle is not checked here; callers keep it inside the image, as LockBits does.
  for (int y = 0; y < rect.Height; ++y) {
    ConvertRow(Row(rect.Y + y) + int64_t{rect.X} * 4, format, out + y * out_stride, out_format,
               rect.Width);
  }
}

void GpImage::WritePixels(const Rect& rect, PixelFormat in_format, const uint8_t* in,
                          int64_t in_stride) {
  for (int y = 0; y < rect.Height; ++y) {
    ConvertRow(in + y * in_stride, in_format, Row(rect.Y + y) + int64_t{rect.X} * 4, format,
               rect.Width);
  }
}

bool GpImage::DrawsInPlace() const {
  const GpFrame& frame = frames[active_frame];
  // Cairo's ARGB32 surfaces need premultiplied pixels and a stride that is a multiple of 4.
  // Straight ARGB and bottom-up frames therefore go through a copy.
  return format == PixelFormat32bppPARGB && frame.stride > 0 && frame.stride % 4 == 0;
}

win_gdi::CairoSurfacePtr GpImage::Surface() const {
  if (DrawsInPlace()) {
    const GpFrame& frame = frames[active_frame];
    return win_gdi::CairoSurfacePtr(cairo_image_surface_create_for_data(
        frame.scan0, CAIRO_FORMAT_ARGB32, width, height, static_cast<int>(frame.stride)));
  }
  win_gdi::CairoSurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(copy.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  ReadPixels(Rect(0, 0, width, height), PixelFormat32bppPARGB,
             cairo_image_surface_get_data(copy.get()), cairo_image_surface_get_stride(copy.get()));
  // The pixels were written behind Cairo's back, so it must be told before it uses the surface.
  cairo_surface_mark_dirty(copy.get());
  return copy;
}

void GpImage::StoreSurface(cairo_surface_t* surface) {
  // Drawing in place has already changed the frame. Otherwise the copy goes to the frame active
  // now, which must still be the one Surface read.
  if (DrawsInPlace()) return;
  cairo_surface_flush(surface);
  WritePixels(Rect(0, 0, width, height), PixelFormat32bppPARGB,
              cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
}

}  // namespace Gdiplus
