// SkDashPathEffect: on and off lengths along a stroke, restarting at each contour.
#include "SkDashPathEffect.h"

#include <cairo.h>

#include <cmath>
#include <vector>

namespace {

class DashPathEffect : public SkPathEffect {
 public:
  DashPathEffect(std::vector<double> intervals, double phase)
      : intervals_(std::move(intervals)), phase_(phase) {}

 private:
  void applyToStroke(_cairo* cr) const override {
    cairo_set_dash(cr, intervals_.data(), static_cast<int>(intervals_.size()), phase_);
  }

  std::vector<double> intervals_;
  double phase_;
};

}  // namespace

SkPathEffect* SkDashPathEffect::Create(const SkScalar intervals[], int count, SkScalar phase) {
  if (!intervals || count < 2 || count % 2 != 0) return nullptr;
  std::vector<double> lengths(intervals, intervals + count);
  double total = 0;
  for (double length : lengths) {
    if (!std::isfinite(length) || length < 0) return nullptr;
    total += length;
  }
  if (!(total > 0) || !std::isfinite(total)) return nullptr;
  // The phase wraps into one period of the pattern, as Skia wraps it.
  double start = std::isfinite(phase) ? std::fmod(double{phase}, total) : 0.0;
  if (start < 0) start += total;
  return new DashPathEffect(std::move(lengths), start);
}
