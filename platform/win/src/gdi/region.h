// A region: a set of whole pixels, kept as a union of rectangles.
#pragma once

#include <memory>

#include "gdi/cairo_handles.h"
#include "gdi/gdi_object.h"

namespace win_gdi {

class Region : public GdiObject {
 public:
  Region();  // empty
  explicit Region(const RECT& rect);
  Region(const Region& other);
  Region& operator=(const Region& other);
  ObjectKind kind() const override { return ObjectKind::kRegion; }

  // Rectangle with elliptic corners; like the real system, the right and bottom edges are
  // excluded, so it covers one pixel less than a rectangle region of the same coordinates.
  static Region RoundRect(const RECT& rect, int ellipse_width, int ellipse_height);

  // One of RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF (with `other`) or RGN_COPY; false for another mode.
  bool Combine(const Region& other, int mode);

  bool Contains(int x, int y) const { return cairo_region_contains_point(region_.get(), x, y); }
  RECT Bounds() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Complexity() const;
  const cairo_region_t* get() const { return region_.get(); }

 private:
  CairoRegionPtr region_;
};

}  // namespace win_gdi
