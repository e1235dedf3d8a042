// A device context: what the real system keeps per DC (selected objects, colours, modes, origins,
// clip) and the surface it draws on, with the way from logical to device coordinates.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gdi/bitmap.h"
#include "gdi/cairo_handles.h"
#include "gdi/font.h"
#include "gdi/pen_brush.h"
#include "gdi/region.h"
#include "win/gdi.h"

namespace win_gdi {

// Destroys a Cairo context after flushing its target, so that direct pixel readers see its work.
struct FlushingCairoDeleter {
  void operator()(cairo_t* cr) const;
};
using DrawingContext = std::unique_ptr<cairo_t, FlushingCairoDeleter>;

class DeviceContext {
 public:
  // A memory DC: draws into the bitmap selected into it (none at first).
  static HDC CreateMemory();
  // A window or screen DC: has no surface, so it draws nothing, but it measures text and reports
  // a clip box of the given size.
  static HDC CreateForWindow(int width, int height);
  // Null for a handle that is not a live DC.
  static DeviceContext* FromHandle(HDC dc);
  static bool Destroy(HDC dc);

  ~DeviceContext();
  HDC handle() { return reinterpret_cast<HDC>(this); }

  // ---- What other drawing layers (GDI+) draw through ----
  // The selected bitmap, or null (a window DC, or a memory DC without a bitmap).
  Bitmap* bitmap() { return state_.bitmap.get(); }
  cairo_surface_t* surface() { return bitmap() ? bitmap()->surface() : nullptr; }
  // Added to a logical point, gives the device (surface) point.
  POINT DeviceOffset() const;
  // What drawing is cut to in device coordinates, the clip within the meta region; nullopt means
  // the whole surface.
  const std::optional<Region>& clip() const { return state_.meta ? state_.visible : state_.clip; }
  // A Cairo context over the surface, clipped to the clip, with logical coordinates as its user
  // space. Null without a surface.
  DrawingContext CreateCairo();
  // The rectangles of the surface that `device_rect` may change: the rectangle cut to the surface
  // and the clip.
  std::vector<RECT> VisibleRects(const RECT& device_rect);
  bool PixelVisible(int device_x, int device_y);
  // Paints an opaque colour over a logical rectangle, within the clip.
  void FillOpaque(const RECT& logical, COLORREF color);
  // Paints the brush over a logical rectangle, within the clip: its colour, or its pattern's
  // pixels as they are, repeated from the brush origin.
  void FillWithBrush(const RECT& logical, const Brush& brush);

  // ---- Selected objects ----
  // Each returns the handle of the object that was selected, or null when `object` cannot be.
  HGDIOBJ SelectBitmap(std::shared_ptr<Bitmap> bitmap);
  HGDIOBJ SelectFont(std::shared_ptr<Font> font);
  HGDIOBJ SelectPen(std::shared_ptr<Pen> pen);
  HGDIOBJ SelectBrush(std::shared_ptr<Brush> brush);
  const Font& font() const { return *state_.font; }
  const Pen& pen() const { return *state_.pen; }
  const Brush& brush() const { return *state_.brush; }

  // ---- Attributes ----
  COLORREF text_color() const { return state_.text_color; }
  COLORREF SetTextColor(COLORREF color) { return Exchange(state_.text_color, color); }
  COLORREF bk_color() const { return state_.bk_color; }
  COLORREF SetBkColor(COLORREF color) { return Exchange(state_.bk_color, color); }
  int bk_mode() const { return state_.bk_mode; }
  int SetBkMode(int mode) { return Exchange(state_.bk_mode, mode); }
  int stretch_mode() const { return state_.stretch_mode; }
  int SetStretchMode(int mode) { return Exchange(state_.stretch_mode, mode); }
  POINT viewport_origin() const { return state_.viewport_origin; }
  POINT SetViewportOrigin(POINT origin) { return Exchange(state_.viewport_origin, origin); }
  POINT window_origin() const { return state_.window_origin; }
  POINT SetWindowOrigin(POINT origin) { return Exchange(state_.window_origin, origin); }
  POINT SetBrushOrigin(POINT origin) { return Exchange(state_.brush_origin, origin); }
  POINT current_position() const { return state_.current_position; }
  POINT SetCurrentPosition(POINT point) { return Exchange(state_.current_position, point); }

  // ---- Clipping ----
  // The surface's rectangle in device coordinates (the window size for a window DC).
  RECT SurfaceBounds() const;
  // ExtSelectClipRgn: `region` in device coordinates, or null to remove the clip (RGN_COPY only).
  int SelectClip(const Region* region, int mode);
  // GetClipBox in logical coordinates and the clip's complexity.
  int ClipBox(RECT* logical);
  // SetMetaRgn: the clip, within the meta region, becomes the meta region, and the clip is
  // removed. Whatever clip is selected afterwards cuts only inside the meta region.
  int SetMeta();

  // ---- Saved states ----
  int Save();
  bool Restore(int saved);

 private:
  struct State {
    std::shared_ptr<Bitmap> bitmap;
    HGDIOBJ bitmap_handle = nullptr;
    std::shared_ptr<Font> font;
    std::shared_ptr<Pen> pen;
    std::shared_ptr<Brush> brush;
    COLORREF text_color = 0;
    COLORREF bk_color = 0xFFFFFF;
    int bk_mode = OPAQUE;
    int stretch_mode = BLACKONWHITE;
    POINT viewport_origin = {0, 0};
    POINT window_origin = {0, 0};
    POINT brush_origin = {0, 0};
    POINT current_position = {0, 0};
    std::optional<Region> clip;
    std::optional<Region> meta;
    // clip within meta, kept only while there is a meta region.
    std::optional<Region> visible;
  };

  DeviceContext(bool memory, int width, int height);
  template <typename T>
  static T Exchange(T& field, T value) {
    T previous = field;
    field = value;
    return previous;
  }
  // Brings `visible` in step after the clip or the meta region changed.
  void UpdateVisible();
  // Keeps the selected flag of bitmaps in step with what this DC still holds.
  void ReleaseBitmapIfUnused(const std::shared_ptr<Bitmap>& bitmap);

  const bool memory_;
  const int window_width_;
  const int window_height_;
  State state_;
  std::vector<State> saved_;
};

}  // namespace win_gdi
