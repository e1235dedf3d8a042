// Regions over cairo_region_t.
#include "gdi/region.h"

#include <algorithm>
#include <cmath>

#include "win/gdi.h"

namespace win_gdi {
namespace {

cairo_rectangle_int_t ToCairo(const RECT& rect) {
  return {rect.left, rect.top, std::max(0, rect.right - rect.left),
          std::max(0, rect.bottom - rect.top)};
}

}  // namespace

Region::Region() : region_(cairo_region_create()) {}

Region::Region(const RECT& rect) {
  // Like the real system, a rectangle given the wrong way round is normalised.
  RECT ordered = {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                  std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
  const cairo_rectangle_int_t area = ToCairo(ordered);
  region_.reset(cairo_region_create_rectangle(&area));
}

Region::Region(const Region& other) : region_(cairo_region_copy(other.region_.get())) {}

Region& Region::operator=(const Region& other) {
  if (this != &other) region_.reset(cairo_region_copy(other.region_.get()));
  return *this;
}

Region Region::RoundRect(const RECT& rect, int ellipse_width, int ellipse_height) {
  const int left = std::min(rect.left, rect.right);
  const int right = std::max(rect.left, rect.right) - 1;
  const int top = std::min(rect.top, rect.bottom);
  const int bottom = std::max(rect.top, rect.bottom) - 1;
  Region result;
  if (right <= left || bottom <= top) return result;
  const double rx = std::min(std::abs(ellipse_width), right - left) / 2.0;
  const double ry = std::min(std::abs(ellipse_height), bottom - top) / 2.0;
  for (int y = top; y < bottom; ++y) {
    // Distance of the row's centre into the corner band, measured from the ellipse centre.
    const double center_y = y + 0.5;
    double dy = 0;
    if (center_y < top + ry) dy = top + ry - center_y;
    if (center_y > bottom - ry) dy = center_y - (bottom - ry);
    int inset = 0;
    if (dy > 0 && ry > 0) {
      const double ratio = std::min(1.0, dy / ry);
      inset = static_cast<int>(std::lround(rx - rx * std::sqrt(1 - ratio * ratio)));
    }
    if (left + inset < right - inset) {
      const cairo_rectangle_int_t row = {left + inset, y, right - left - 2 * inset, 1};
      cairo_region_union_rectangle(result.region_.get(), &row);
    }
  }
  return result;
}

bool Region::Combine(const Region& other, int mode) {
  cairo_region_t* self = region_.get();
  switch (mode) {
    case RGN_AND:
      cairo_region_intersect(self, other.region_.get());
      return true;
    case RGN_OR:
      cairo_region_union(self, other.region_.get());
      return true;
    case RGN_XOR:
      cairo_region_xor(self, other.region_.get());
      return true;
    case RGN_DIFF:
      cairo_region_subtract(self, other.region_.get());
      return true;
    case RGN_COPY:
      *this = other;
      return true;
    default:
      return false;
  }
}

RECT Region::Bounds() const {
  if (cairo_region_is_empty(region_.get())) return RECT{0, 0, 0, 0};
  cairo_rectangle_int_t extents;
  cairo_region_get_extents(region_.get(), &extents);
  return RECT{extents.x, extents.y, extents.x + extents.width, extents.y + extents.height};
}

int Region::Complexity() const {
  const int count = cairo_region_num_rectangles(region_.get());
  return count == 0 ? NULLREGION : count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace win_gdi
