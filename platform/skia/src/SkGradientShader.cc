// Linear gradients through Cairo patterns; sweep gradients rasterised here, as Cairo has none.
#include "SkGradientShader.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cairo_handles.h"

namespace {

// Colours with positions pinned into 0..1 and made non-decreasing, as Skia pins them.
struct Stops {
  // Runs parallel to positions: entry i of one belongs to entry i of the other, and both gradient
  // classes index them together. MakeStops fills at least two entries.
  std::vector<SkColor> colors;
  std::vector<double> positions;
};

Stops MakeStops(const SkColor colors[], const SkScalar pos[], int count) {
  Stops stops;
  stops.colors.assign(colors, colors + count);
  // A single colour is doubled, so the even spacing below divides by 1 rather than 0 and the
  // gradient is flat from 0 to 1.
  if (count == 1) stops.colors.push_back(colors[0]);
  int n = static_cast<int>(stops.colors.size());
  double previous = 0;
  for (int i = 0; i < n; ++i) {
    double p;
    if (pos && count > 1) {
      // A non-finite position takes its predecessor's value, and one that goes backwards is raised
      // to it: 0.5, 0.2, 1.5 becomes 0.5, 0.5, 1. PremultipliedAt needs this order for its binary
      // search.
      p = std::isfinite(pos[i]) ? std::clamp(double{pos[i]}, 0.0, 1.0) : previous;
      p = std::max(p, previous);
    } else {
      // Without positions the colours are spread evenly, so three of them land at 0, 0.5 and 1.
      p = double(i) / (n - 1);
    }
    stops.positions.push_back(p);
    previous = p;
  }
  return stops;
}

// The inverse of ctm x local as Cairo's pattern matrix (device -> shader space).
bool PatternMatrix(const SkMatrix& ctm, const SkMatrix& local, cairo_matrix_t* out) {
  SkMatrix device_from_shader;
  device_from_shader.setConcat(ctm, local);
  SkMatrix inverse;
  // A transform that flattens the plane has no inverse; out is then left unset, and the caller
  // must not use it.
  if (!device_from_shader.invert(&inverse)) return false;
  // Cairo takes the matrix column by column, so skewY comes before skewX here, unlike in
  // SkMatrix::setAll.
  cairo_matrix_init(out, inverse.getScaleX(), inverse.getSkewY(), inverse.getSkewX(),
                    inverse.getScaleY(), inverse.getTranslateX(), inverse.getTranslateY());
  return true;
}

// Draws nothing: what degenerate gradients give.
class EmptyShader : public SkShader {
  // Null stands for no pattern at all, the same answer the gradients below give when their matrix
  // cannot be inverted.
  _cairo_pattern* makeDevicePattern(const SkMatrix&, U8CPU, const SkIRect&) const override {
    return nullptr;
  }
};

class LinearGradient : public SkShader {
 public:
  LinearGradient(const SkPoint pts[2], Stops stops, TileMode mode, const SkMatrix& local)
      : start_(pts[0]), end_(pts[1]), stops_(std::move(stops)), mode_(mode), local_(local) {}

 private:
  _cairo_pattern* makeDevicePattern(const SkMatrix& ctm, U8CPU alpha,
                                    const SkIRect&) const override {
    cairo_matrix_t matrix;
    if (!PatternMatrix(ctm, local_, &matrix)) return nullptr;
    // The end points stay in shader space; the matrix set further down carries device positions
    // back to them, so ctm and local_ must not be applied here as well.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start_.fX, start_.fY, end_.fX, end_.fY);
    double paint_alpha = (alpha & 0xFF) / 255.0;
    for (size_t i = 0; i < stops_.colors.size(); ++i) {
      SkColor c = stops_.colors[i];
      // The paint's alpha scales the stop's alpha alone, because Cairo expects colour stops that
      // are not premultiplied.
      cairo_pattern_add_color_stop_rgba(pattern, stops_.positions[i], SkColorGetR(c) / 255.0,
                                        SkColorGetG(c) / 255.0, SkColorGetB(c) / 255.0,
                                        SkColorGetA(c) / 255.0 * paint_alpha);
    }
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_extend(pattern,
                             mode_ == kMirror_TileMode ? CAIRO_EXTEND_REFLECT : CAIRO_EXTEND_PAD);
    return pattern;
  }

  SkPoint start_;
  SkPoint end_;
  Stops stops_;
  TileMode mode_;
  SkMatrix local_;
};

class SweepGradient : public SkShader {
 public:
  SweepGradient(SkScalar cx, SkScalar cy, Stops stops, const SkMatrix& local)
      : cx_(cx), cy_(cy), stops_(std::move(stops)), local_(local) {}

 private:
  // Fills an image the size of area with one computed colour per device pixel, then wraps it in a
  // pattern placed at area's corner. The result therefore holds for this ctm and this area, not
  // for other parts of the device.
  _cairo_pattern* makeDevicePattern(const SkMatrix& ctm, U8CPU alpha,
                                    const SkIRect& area) const override {
    SkMatrix device_from_shader;
    device_from_shader.setConcat(ctm, local_);
    SkMatrix shader_from_device;
    if (!device_from_shader.invert(&shader_from_device)) return nullptr;
    sk_cairo::SurfacePtr surface =
        sk_cairo::CreateScratchSurface(CAIRO_FORMAT_ARGB32, area.width(), area.height());
    if (!surface) return nullptr;
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    double paint_alpha = (alpha & 0xFF) / 255.0;
    for (int y = 0; y < area.height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + long{y} * stride);
      for (int x = 0; x < area.width(); ++x) {
        // Samples at the pixel's centre: with fLeft 10, column 2 is evaluated at x = 12.5.
        SkPoint p = {static_cast<SkScalar>(area.fLeft + x + 0.5),
                     static_cast<SkScalar>(area.fTop + y + 0.5)};
        shader_from_device.mapPoints(&p, 1);
        // atan2 gives -0.5 to 0.5 of a turn, and the negative half moves up by one. With y
        // pointing down, a point right of the centre gives 0, below it 0.25, left 0.5, and above
        // it -0.25, which becomes 0.75.
        double t = std::atan2(double{p.fY} - cy_, double{p.fX} - cx_) / (2 * M_PI);
        if (t < 0) t += 1;
        row[x] = PremultipliedAt(t, paint_alpha);
      }
    }
    // The pixels were written behind Cairo's back, so it has to be told before it reads the
    // surface again.
    cairo_surface_mark_dirty(surface.get());
    // The pattern holds its own reference to the surface, which keeps the pixels alive after the
    // local handle goes.
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface.get());
    cairo_matrix_t matrix;
    // Pattern matrices run from device to image, hence the negative offsets: with fLeft 10, device
    // x 12 reads image column 2.
    cairo_matrix_init_translate(&matrix, -area.fLeft, -area.fTop);
    cairo_pattern_set_matrix(pattern, &matrix);
    return pattern;
  }

  // The colour at t in 0..1, unpremultiplied interpolation, then premultiplied ARGB.
  uint32_t PremultipliedAt(double t, double paint_alpha) const {
    const std::vector<double>& pos = stops_.positions;
    // i is the first stop beyond t. With stops at 0, 0.5 and 1, t = 0.75 gives i = 2 and f = 0.5.
    // Where two stops share a position the later one wins, which makes a hard edge. Before the
    // first stop or from the last one on, c0 and c1 are the same end colour.
    size_t i = std::upper_bound(pos.begin(), pos.end(), t) - pos.begin();
    SkColor c0 = stops_.colors[i == 0 ? 0 : std::min(i - 1, pos.size() - 1)];
    SkColor c1 = stops_.colors[std::min(i, pos.size() - 1)];
    double f = 0;
    if (i > 0 && i < pos.size() && pos[i] > pos[i - 1])
      f = (t - pos[i - 1]) / (pos[i] - pos[i - 1]);
    auto mix = [f](U8CPU a, U8CPU b) { return a + (double(b) - a) * f; };
    double a = mix(SkColorGetA(c0), SkColorGetA(c1)) * paint_alpha;
    // The channel is scaled by the final alpha, paint included, as CAIRO_FORMAT_ARGB32 needs: red
    // 200 at alpha 128 is stored as 100.
    auto premul = [a](double v) { return static_cast<uint32_t>(std::lround(v * a / 255.0)); };
    return (static_cast<uint32_t>(std::lround(a)) << 24) |
           (premul(mix(SkColorGetR(c0), SkColorGetR(c1))) << 16) |
           (premul(mix(SkColorGetG(c0), SkColorGetG(c1))) << 8) |
           premul(mix(SkColorGetB(c0), SkColorGetB(c1)));
  }

  SkScalar cx_;
  SkScalar cy_;
  Stops stops_;
  SkMatrix local_;
};

}  // namespace

SkShader* SkGradientShader::CreateLinear(const SkPoint pts[2], const SkColor colors[],
                                         const SkScalar pos[], int count, SkShader::TileMode mode,
                                         uint32_t, const SkMatrix* localMatrix) {
  if (!pts || !colors || count < 1) return nullptr;
  // Coinciding end points define no direction, so the shader draws nothing, whereas missing
  // colours give no shader at all. Callers see the difference as an object against null.
  if (!pts[0].isFinite() || !pts[1].isFinite() || pts[0] == pts[1]) return new EmptyShader();
  return new LinearGradient(pts, MakeStops(colors, pos, count), mode,
                            localMatrix ? *localMatrix : SkMatrix());
}

SkShader* SkGradientShader::CreateSweep(SkScalar cx, SkScalar cy, const SkColor colors[],
                                        const SkScalar pos[], int count, uint32_t,
                                        const SkMatrix* localMatrix) {
  if (!colors || count < 1) return nullptr;
  if (!std::isfinite(cx) || !std::isfinite(cy)) return new EmptyShader();
  return new SweepGradient(cx, cy, MakeStops(colors, pos, count),
                           localMatrix ? *localMatrix : SkMatrix());
}
