// Three box passes per axis approximate a Gaussian: a box width d from sigma, three boxes of d
// for odd d, and for even d two of d centred half a pixel either side plus one of d + 1. Small
// sigmas, where whole-pixel boxes are too coarse, use the sampled Gaussian kernel itself.
//
// Sums are exact integers: a box pass keeps a running sum of its window, so it costs the same
// whatever its width, and each axis divides once at its end; between the axes values keep
// kFractionBits of fraction. Every pass runs along "steps" over many independent "lanes" side by
// side, which the compiler turns into vector code: a strip of columns steps down the rows, and a
// group of rows, gathered across, steps along the columns.
#include "box_blur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace sk_blur {
namespace {

constexpr int kMaxReach = 1 << 16;

// Below this sigma the blur runs with the Gaussian kernel; at and above, with three boxes.
constexpr double kBoxSigma = 4.0;
// Below this sigma a blur changes nothing visible.
constexpr double kMinSigma = 0.2;
// Kernel weights are integers summing to this, so that a flat area stays exactly flat.
constexpr uint32_t kKernelOne = 1 << 15;
// Fraction bits of the values between the row and the column blur.
constexpr int kFractionBits = 8;
constexpr double kFractionOne = 1 << kFractionBits;
constexpr double kMaxMidValue = 255 << kFractionBits;
// Lanes blurred side by side: enough for vector code, few enough for registers.
constexpr size_t kLanes = 16;
// The same as a signed step, for the padding steps before the first (negative step numbers).
constexpr ptrdiff_t kStepStride = kLanes;

struct BoxPass {
  int size;
  int before;  // steps of the window before the output step
};

// How one axis is blurred: box passes, or a kernel centred on the pixel; neither = no blur.
struct AxisBlur {
  std::vector<BoxPass> boxes;
  std::vector<uint32_t> kernel;
  // What the sums of the axis are divided by: the box sizes multiplied, or kKernelOne.
  double divisor = 1;

  bool active() const { return !boxes.empty() || !kernel.empty(); }
  // Steps a pass reads beyond either end of a line.
  int pad() const {
    int pad = static_cast<int>(kernel.size() / 2);
    for (const BoxPass& pass : boxes) pad = std::max(pad, pass.size);
    return pad;
  }
};

AxisBlur PlanAxis(double sigma) {
  AxisBlur plan;
  if (sigma < kMinSigma) return plan;
  if (sigma < kBoxSigma) {
    int reach = BlurReach(sigma);
    std::vector<double> weights;
    double total = 0;
    for (int i = -reach; i <= reach; ++i) {
      weights.push_back(std::exp(-i * i / (2 * sigma * sigma)));
      total += weights.back();
    }
    uint32_t sum = 0;
    for (double w : weights) {
      plan.kernel.push_back(static_cast<uint32_t>(std::lround(w / total * kKernelOne)));
      sum += plan.kernel.back();
    }
    // Rounding leftovers go to the centre, the largest weight.
    plan.kernel[reach] += kKernelOne - sum;
    plan.divisor = kKernelOne;
    return plan;
  }
  double d_real = sigma * 3.0 * std::sqrt(2.0 * M_PI) / 4.0 + 0.5;
  int d = static_cast<int>(std::min(std::floor(d_real), double{kMaxReach}));
  if (d % 2 == 1) {
    plan.boxes = {{d, d / 2}, {d, d / 2}, {d, d / 2}};
  } else {
    plan.boxes = {{d, d / 2}, {d, d / 2 - 1}, {d + 1, d / 2}};
  }
  plan.divisor = 1;
  for (const BoxPass& pass : plan.boxes) plan.divisor *= pass.size;
  return plan;
}

// Whether sums of values up to `max_value` weighted to `divisor` stay below 2^31, where they
// convert to floating point as signed 32-bit integers, which vector code does fast.
bool FitsIn31(double max_value, double divisor) {
  return max_value * divisor <= std::numeric_limits<int32_t>::max();
}

// value * scale + 0.5 rounded down, for value >= 0.
template <typename Sum>
uint32_t Scale(Sum value, double scale) {
  if constexpr (std::is_same_v<Sum, uint32_t>) {
    return static_cast<uint32_t>(static_cast<int32_t>(
        static_cast<float>(static_cast<int32_t>(value)) * static_cast<float>(scale) + 0.5f));
  } else {
    return static_cast<uint32_t>(static_cast<double>(value) * scale + 0.5);
  }
}

// Scratch memory kept per thread between blurs; canvases may blur on several threads.
template <typename T>
T* Reserve(std::vector<T>& buffer, size_t size) {
  if (buffer.size() < size) buffer.resize(size);
  return buffer.data();
}

// Lanes in one vector register.
typedef uint32_t Vector32 __attribute__((vector_size(16)));
typedef uint64_t Vector64 __attribute__((vector_size(16)));

// A run of steps [lo, hi).
struct Span {
  int lo;
  int hi;
};

// What each pass of a plan must produce for `out` along `steps`: spans[0] is what the first pass
// reads, spans[i + 1] what pass i writes, the last being `out`. Work outside them is never seen.
std::vector<Span> PassSpans(const AxisBlur& plan, Span out, int steps) {
  std::vector<Span> spans = {out};
  auto widen = [&](int before, int after) {
    const Span next = spans.front();
    spans.insert(spans.begin(),
                 Span{std::max(0, next.lo - before), std::min(steps, next.hi + after)});
  };
  for (auto pass = plan.boxes.rbegin(); pass != plan.boxes.rend(); ++pass) {
    widen(pass->before, pass->size - 1 - pass->before);
  }
  if (!plan.kernel.empty()) {
    const int reach = static_cast<int>(plan.kernel.size() / 2);
    widen(reach, reach);
  }
  return spans;
}

// Lines of kLanes values side by side, `steps` of them, blurred along the steps; outside counts
// as 0, `pad` zero steps either side. A fixed lane count lets the compiler keep the running sums
// in registers.
template <typename Sum>
class Lines {
 public:
  Lines(int steps, int pad)
      : from_(Reserve(a_, kLanes * (size_t(steps) + 2 * size_t(pad))) + kLanes * size_t(pad)),
        to_(Reserve(b_, kLanes * (size_t(steps) + 2 * size_t(pad))) + kLanes * size_t(pad)) {
    const size_t zeros = kLanes * size_t(pad);
    for (Sum* buffer : {from_, to_}) {
      std::fill(buffer - zeros, buffer, Sum{0});
      std::fill(buffer + kLanes * size_t(steps), buffer + kLanes * size_t(steps) + zeros, Sum{0});
    }
  }

  Sum* step(int s) { return from_ + s * kStepStride; }

  // Every value v of the steps in `span` becomes v * scale rounded.
  void Scale(Span span, double scale) {
    for (size_t i = kLanes * size_t(span.lo); i < kLanes * size_t(span.hi); ++i) {
      from_[i] = sk_blur::Scale(from_[i], scale);
    }
  }

  // Runs the passes of `plan` over the spans PassSpans gives.
  void Blur(const AxisBlur& plan, const std::vector<Span>& spans) {
    size_t next = 1;
    if constexpr (std::is_same_v<Sum, uint32_t>) {
      if (!plan.kernel.empty()) RunKernel(plan.kernel, spans[next++]);
    }
    for (const BoxPass& pass : plan.boxes) RunBox(pass, spans[next++]);
  }

 private:
  using Vector = std::conditional_t<std::is_same_v<Sum, uint32_t>, Vector32, Vector64>;
  static constexpr size_t kPerVector = sizeof(Vector) / sizeof(Sum);
  static constexpr size_t kVectors = kLanes / kPerVector;
  // All lanes, as registers.
  struct Lane {
    Vector v[kVectors];
  };

  static Lane Load(const Sum* p) {
    Lane lane;
    for (size_t i = 0; i < kVectors; ++i) std::memcpy(&lane.v[i], p + i * kPerVector, 16);
    return lane;
  }
  static void Store(Sum* p, const Lane& lane) {
    for (size_t i = 0; i < kVectors; ++i) std::memcpy(p + i * kPerVector, &lane.v[i], 16);
  }

  const Sum* in(int s) const { return from_ + s * kStepStride; }

  void RunBox(const BoxPass& pass, Span span) {
    Lane sum = {};
    for (int s = span.lo - pass.before; s < span.lo - pass.before + pass.size; ++s) {
      const Lane add = Load(in(s));
      for (size_t i = 0; i < kVectors; ++i) sum.v[i] += add.v[i];
    }
    for (int s = span.lo; s < span.hi; ++s) {
      Store(to_ + s * kStepStride, sum);
      const Lane entering = Load(in(s - pass.before + pass.size));
      const Lane leaving = Load(in(s - pass.before));
      // Unsigned sums may wrap between the two steps; the window sum itself always fits.
      for (size_t i = 0; i < kVectors; ++i) sum.v[i] += entering.v[i] - leaving.v[i];
    }
    std::swap(from_, to_);
  }

  void RunKernel(const std::vector<uint32_t>& kernel, Span span) {
    const int reach = static_cast<int>(kernel.size() / 2);
    for (int s = span.lo; s < span.hi; ++s) {
      Lane out = {};
      for (size_t k = 0; k < kernel.size(); ++k) {
        const Lane add = Load(in(s - reach + static_cast<int>(k)));
        for (size_t i = 0; i < kVectors; ++i) out.v[i] += kernel[k] * add.v[i];
      }
      Store(to_ + s * kStepStride, out);
    }
    std::swap(from_, to_);
  }

  static thread_local std::vector<Sum> a_, b_;
  Sum* from_;
  Sum* to_;
};

template <typename Sum>
thread_local std::vector<Sum> Lines<Sum>::a_;
template <typename Sum>
thread_local std::vector<Sum> Lines<Sum>::b_;

// Blurs the rows in `rows` of the pixels, across `columns`, into `mid` (width * C values a row)
// as fixed-point values.
template <int C, typename Sum>
void BlurRows(const uint8_t* pixels, int width, int stride, const AxisBlur& plan, Span rows,
              Span columns, uint16_t* mid) {
  const size_t row_size = size_t(width) * C;
  if (!plan.active()) {
    for (int y = rows.lo; y < rows.hi; ++y) {
      const uint8_t* in = pixels + int64_t{y} * stride;
      uint16_t* out = mid + y * row_size;
      for (size_t i = size_t(columns.lo) * C; i < size_t(columns.hi) * C; ++i) {
        out[i] = static_cast<uint16_t>(in[i] << kFractionBits);
      }
    }
    return;
  }
  const double scale = kFractionOne / plan.divisor;
  const std::vector<Span> spans = PassSpans(plan, columns, width);
  constexpr int kRows = kLanes / C;
  for (int top = rows.lo; top < rows.hi; top += kRows) {
    const int count = std::min(kRows, rows.hi - top);
    Lines<Sum> lines(width, plan.pad());
    for (int x = spans.front().lo; x < spans.front().hi; ++x) {
      Sum* lane = lines.step(x);
      for (int r = 0; r < count; ++r) {
        const uint8_t* in = pixels + int64_t{top + r} * stride + x * C;
        for (int c = 0; c < C; ++c) lane[r * C + c] = in[c];
      }
      // The lanes of rows past the last hold what an earlier blur left in the buffers: they are
      // never written out, but their sums must stay within range.
      std::fill(lane + count * C, lane + kLanes, Sum{0});
    }
    lines.Blur(plan, spans);
    lines.Scale(columns, scale);
    for (int x = columns.lo; x < columns.hi; ++x) {
      const Sum* lane = lines.step(x);
      for (int r = 0; r < count; ++r) {
        uint16_t* out = mid + (top + r) * row_size + x * C;
        for (int c = 0; c < C; ++c) out[c] = static_cast<uint16_t>(lane[r * C + c]);
      }
    }
  }
}

// Blurs the columns of `mid` back into the pixels, for the rows `spans` ends with and `columns`.
template <int C, typename Sum>
void BlurColumns(const uint16_t* mid, int width, int height, const AxisBlur& plan,
                 const std::vector<Span>& spans, Span columns, uint8_t* pixels, int stride) {
  const size_t row_size = size_t(width) * C;
  const double scale = 1.0 / (plan.divisor * kFractionOne);
  const Span rows = spans.back();
  for (size_t left = size_t(columns.lo) * C; left < size_t(columns.hi) * C; left += kLanes) {
    const size_t lanes = std::min(kLanes, size_t(columns.hi) * C - left);
    Lines<Sum> lines(height, plan.pad());
    for (int y = spans.front().lo; y < spans.front().hi; ++y) {
      const uint16_t* in = mid + y * row_size + left;
      Sum* lane = lines.step(y);
      std::copy(in, in + lanes, lane);
      // Lanes past the last column, as rows past the last above.
      std::fill(lane + lanes, lane + kLanes, Sum{0});
    }
    lines.Blur(plan, spans);
    lines.Scale(rows, scale);
    // Premultiplied colours stay within their alpha: the sums are exact and rounding is
    // monotonic, so a colour's value never passes its alpha's.
    for (int y = rows.lo; y < rows.hi; ++y) {
      const Sum* in = lines.step(y);
      uint8_t* out = pixels + int64_t{y} * stride + left;
      for (size_t i = 0; i < lanes; ++i) out[i] = static_cast<uint8_t>(std::min<Sum>(in[i], 255));
    }
  }
}

template <int C>
void BlurChannels(uint8_t* pixels, int width, int height, int stride, const AxisBlur& x_plan,
                  const AxisBlur& y_plan, const Area& area) {
  const Span columns = {area.left, area.right};
  const std::vector<Span> row_spans = PassSpans(y_plan, {area.top, area.bottom}, height);
  thread_local std::vector<uint16_t> mid_buffer;
  uint16_t* mid = Reserve(mid_buffer, size_t(width) * C * size_t(height));
  if (FitsIn31(255, x_plan.divisor)) {
    BlurRows<C, uint32_t>(pixels, width, stride, x_plan, row_spans.front(), columns, mid);
  } else {
    BlurRows<C, uint64_t>(pixels, width, stride, x_plan, row_spans.front(), columns, mid);
  }
  if (FitsIn31(kMaxMidValue, y_plan.divisor)) {
    BlurColumns<C, uint32_t>(mid, width, height, y_plan, row_spans, columns, pixels, stride);
  } else {
    BlurColumns<C, uint64_t>(mid, width, height, y_plan, row_spans, columns, pixels, stride);
  }
}

}  // namespace

double SanitizeSigma(double sigma) { return std::isfinite(sigma) && sigma > 0 ? sigma : 0.0; }

int BlurReach(double sigma) {
  double reach = std::ceil(3.0 * SanitizeSigma(sigma));
  return static_cast<int>(std::min(reach, double{kMaxReach}));
}

void BlurPixels(uint8_t* pixels, int width, int height, int stride, int channels, double sigma_x,
                double sigma_y, const Area& area) {
  AxisBlur x_plan = PlanAxis(SanitizeSigma(sigma_x));
  AxisBlur y_plan = PlanAxis(SanitizeSigma(sigma_y));
  const Area kept = {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width),
                     std::min(area.bottom, height)};
  if ((!x_plan.active() && !y_plan.active()) || kept.left >= kept.right ||
      kept.top >= kept.bottom) {
    return;
  }
  if (channels == 4) {
    BlurChannels<4>(pixels, width, height, stride, x_plan, y_plan, kept);
  } else {
    BlurChannels<1>(pixels, width, height, stride, x_plan, y_plan, kept);
  }
}

}  // namespace sk_blur
