// GpImage: the frames of an image or bitmap, their pixel format, frame delays and lock state.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gdi/cairo_handles.h"
#include "gdiplus/imaging.h"
#include "image/pixel_store.h"

namespace Gdiplus {

// Bytes of a pixel buffer of width x height at 4 bytes a pixel, or nothing when a side is not
// positive, exceeds 32767, or the total exceeds 1 GiB.
std::optional<size_t> PixelBufferBytes(int64_t width, int64_t height);

// A colour channel scaled by alpha, rounded, as premultiplied pixels store it.
inline uint8_t Premultiply(uint8_t channel, uint8_t alpha) {
  return static_cast<uint8_t>((channel * alpha + 127) / 255);
}

// Whether GDI+ here stores and converts pixels of `format`.
bool IsSupportedPixelFormat(PixelFormat format);

struct GpFrame {
  std::vector<uint8_t> owned;  // empty when the pixels belong to the caller or the image's store
  uint8_t* scan0 = nullptr;
  int64_t stride = 0;
};

// A taken LockBits: the caller's view of `rect` in `format`, rows `stride` bytes apart.
struct GpLock {
  Rect rect;
  UINT flags = 0;
  PixelFormat format = 0;
  std::vector<uint8_t> owned;  // empty when the caller supplied the buffer
  uint8_t* pixels = nullptr;
  int64_t stride = 0;
};

struct GpImage {
  int width = 0;
  int height = 0;
  // How the frames store pixels: bytes blue, green, red, alpha; premultiplied for PARGB.
  PixelFormat format = PixelFormat32bppPARGB;
  std::vector<GpFrame> frames;
  // The pixels of every frame of a decoded image.
  platform_image::PixelStore store;
  // Frames of an animation run along time and carry delays in hundredths of a second.
  bool animated = false;
  std::vector<uint32_t> delays;
  size_t active_frame = 0;
  std::optional<GpLock> lock;

  // An image of one frame: over the caller's pixels at `scan0`, rows `stride` bytes apart, or
  // zero-filled pixels of its own. Null when the size is refused.
  static std::unique_ptr<GpImage> Create(int width, int height, PixelFormat format,
                                         uint8_t* scan0 = nullptr, int64_t stride = 0);

  uint8_t* Row(int y) const { return frames[active_frame].scan0 + y * frames[active_frame].stride; }

  // Copies `rect` of the active frame into `out` (rows `out_stride` apart) converted to `format`,
  // and back again.
  void ReadPixels(const Rect& rect, PixelFormat format, uint8_t* out, int64_t out_stride) const;
  void WritePixels(const Rect& rect, PixelFormat format, const uint8_t* in, int64_t in_stride);

  // A premultiplied surface of the active frame: over its own pixels when DrawsInPlace, else a
  // converted copy that StoreSurface writes back after drawing. Null when it cannot be made.
  bool DrawsInPlace() const;
  win_gdi::CairoSurfacePtr Surface() const;
  void StoreSurface(cairo_surface_t* surface);
};

}  // namespace Gdiplus
