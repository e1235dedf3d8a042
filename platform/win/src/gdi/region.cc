// Regions over cairo_region_t.
#include "gdi/region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "win/gdi.h"

namespace win_gdi {
namespace {

// Cairo keeps a rectangle as its corner and size, in int, and adds them: a size is kept short
// enough that the far edge stays in the int range (a rectangle from INT_MIN to INT_MAX loses its
// last pixel, which no bitmap has).
cairo_rectangle_int_t CairoRect(int64_t x, int64_t y, int64_t width, int64_t height) {
  const auto fit = [](int64_t start, int64_t size) {
    return static_cast<int>(std::clamp<int64_t>(size, 0, INT32_MAX - start));
  };
  return {static_cast<int>(x), static_cast<int>(y), fit(x, width), fit(y, height)};
}

cairo_rectangle_int_t ToCairo(const RECT& rect) {
  return CairoRect(rect.left, rect.top, static_cast<int64_t>(rect.right) - rect.left,
                   static_cast<int64_t>(rect.bottom) - rect.top);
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
  const int64_t left = std::min(rect.left, rect.right);
  const int64_t right = static_cast<int64_t>(std::max(rect.left, rect.right)) - 1;
  const int64_t top = std::min(rect.top, rect.bottom);
  const int64_t bottom = static_cast<int64_t>(std::max(rect.top, rect.bottom)) - 1;
  Region result;
  if (right <= left || bottom <= top) return result;
  // Corners are capped at the largest bitmap side, so that rows are only walked in two bands
  // of bounded height however large the rectangle or the ellipse from markup.
  constexpr int64_t kMaxCorner = 32768;
  const double rx = std::min({static_cast<int64_t>(std::abs(static_cast<int64_t>(ellipse_width))),
                              right - left, kMaxCorner}) /
                    2.0;
  const double ry = std::min({static_cast<int64_t>(std::abs(static_cast<int64_t>(ellipse_height))),
                              bottom - top, kMaxCorner}) /
                    2.0;
  auto inset_of_row = [&](int64_t y) -> int64_t {
    // Distance of the row's centre into the corner band, measured from the ellipse centre.
    const double center_y = static_cast<double>(y) + 0.5;
    double dy = 0;
    if (center_y < top + ry) dy = top + ry - center_y;
    if (center_y > bottom - ry) dy = center_y - (bottom - ry);
    if (dy <= 0 || ry <= 0) return 0;
    const double ratio = std::min(1.0, dy / ry);
    return std::lround(rx - rx * std::sqrt(1 - ratio * ratio));
  };
  std::vector<cairo_rectangle_int_t> bands;
  auto add_band = [&](int64_t first, int64_t last, int64_t inset) {
    if (left + inset >= right - inset) return;
    bands.push_back(CairoRect(left + inset, first, right - left - 2 * inset, last - first));
  };
  // Adds rows [first, last) as one rectangle per run of equal insets.
  auto add_rows = [&](int64_t first, int64_t last) {
    int64_t run_start = first;
    while (run_start < last) {
      const int64_t inset = inset_of_row(run_start);
      int64_t run_end = run_start + 1;
      while (run_end < last && inset_of_row(run_end) == inset) ++run_end;
      add_band(run_start, run_end, inset);
      run_start = run_end;
    }
  };
  const int64_t corner_rows = static_cast<int64_t>(std::ceil(ry)) + 1;
  if (bottom - top <= 2 * corner_rows) {
    add_rows(top, bottom);
  } else {
    add_rows(top, top + corner_rows);
    add_band(top + corner_rows, bottom - corner_rows, 0);
    add_rows(bottom - corner_rows, bottom);
  }
  // One region from all bands at once: adding them one by one costs quadratic time.
  result.region_.reset(
      cairo_region_create_rectangles(bands.data(), static_cast<int>(bands.size())));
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
