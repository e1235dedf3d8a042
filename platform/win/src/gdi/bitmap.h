// A 32-bit bitmap: one zero-filled pixel buffer (bytes blue, green, red, alpha, premultiplied)
// seen by Cairo as an ARGB32 image surface, whichever way its rows run in memory.
#pragma once

#include <cstdint>
#include <memory>

#include "gdi/cairo_handles.h"
#include "gdi/gdi_object.h"

namespace win_gdi {

// A colour reference as an opaque premultiplied pixel (blue in the low byte).
inline uint32_t OpaquePixel(COLORREF color) {
  return 0xFF000000u | (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

class Bitmap : public GdiObject {
 public:
  // The largest bitmap handed out: 32767 pixels a side and 1 GiB of pixels, as the real system
  // refuses what it cannot allocate.
  static constexpr int64_t kMaxSide = 32767;
  static constexpr int64_t kMaxBytes = int64_t{1} << 30;

  // Null when the size is empty, too large or cannot be allocated.
  static std::shared_ptr<Bitmap> Create(int64_t width, int64_t height, bool top_down,
                                        bool dib_section);

  ~Bitmap() override;
  ObjectKind kind() const override { return ObjectKind::kBitmap; }

  int width() const { return width_; }
  int height() const { return height_; }
  bool top_down() const { return top_down_; }
  bool dib_section() const { return dib_section_; }
  int stride() const { return width_ * 4; }
  // The buffer as allocated: for bottom-up rows the first bytes are the bottom row.
  uint8_t* bits() { return bits_; }
  // Row y counted from the top, whichever way rows run in memory.
  uint32_t* Row(int y) {
    const int memory_row = top_down_ ? y : height_ - 1 - y;
    return reinterpret_cast<uint32_t*>(bits_ + int64_t{memory_row} * stride());
  }
  cairo_surface_t* surface() { return surface_.get(); }
  // Around direct writes to the pixels: Cairo must finish its own first and learn of ours after.
  void Flush() { cairo_surface_flush(surface_.get()); }
  void MarkDirty() { cairo_surface_mark_dirty(surface_.get()); }

  // A bitmap can be selected into one memory DC at a time.
  bool selected() const { return selected_; }
  void set_selected(bool selected) { selected_ = selected; }

 private:
  Bitmap(int width, int height, bool top_down, bool dib_section, uint8_t* bits);

  const int width_;
  const int height_;
  const bool top_down_;
  const bool dib_section_;
  uint8_t* const bits_;  // calloc'd, freed by the destructor
  CairoSurfacePtr surface_;
  bool selected_ = false;
};

}  // namespace win_gdi
