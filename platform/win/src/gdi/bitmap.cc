// 32-bit bitmaps over one pixel buffer.
#include "gdi/bitmap.h"

#include "memory/large_memory.h"

namespace win_gdi {

// Checks the requested size, obtains one pixel buffer and wraps it in a Cairo surface that borrows
// that memory. The bitmap holds both the buffer and the surface until its destructor runs. A
// refused size or failed allocation ends before any object exists, so callers see only null.
std::shared_ptr<Bitmap> Bitmap::Create(int64_t width, int64_t height, bool top_down,
                                       bool dib_section) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  // The side limits above keep this product far inside 64 bits. 16384 by 16384 gives exactly 1 GiB
  // and still passes.
  if (width * height * 4 > kMaxBytes) return nullptr;
  auto* bits = static_cast<uint8_t*>(
      platform_memory::AllocateLarge(static_cast<size_t>(width * height) * 4));
  if (!bits) return nullptr;
  return std::shared_ptr<Bitmap>(
      new Bitmap(static_cast<int>(width), static_cast<int>(height), top_down, dib_section, bits));
}

Bitmap::Bitmap(int width, int height, bool top_down, bool dib_section, uint8_t* bits)
    : width_(width), height_(height), top_down_(top_down), dib_section_(dib_section), bits_(bits) {
  // Cairo accepts a negative stride, so bottom-up rows need no flip in any drawing call.
  uint8_t* top_row = reinterpret_cast<uint8_t*>(Row(0));
  surface_.reset(cairo_image_surface_create_for_data(top_row, CAIRO_FORMAT_ARGB32, width, height,
                                                     top_down ? stride() : -stride()));
}

Bitmap::~Bitmap() {
  // The surface points into the buffer, so it must go first; left to member destruction, it would
  // outlive the freed pixels.
  surface_.reset();
  platform_memory::FreeLarge(bits_);
}

}  // namespace win_gdi
