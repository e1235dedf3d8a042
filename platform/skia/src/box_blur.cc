// Three box passes per axis approximate a Gaussian: a box width d from sigma, three boxes of d
// for odd d, and for even d two of d centred half a pixel either side plus one of d + 1. Small
// sigmas, where whole-pixel boxes are too coarse, use the sampled Gaussian kernel itself.
#include "box_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sk_blur {
namespace {

constexpr int kMaxReach = 1 << 16;

// Below this sigma the blur runs with the Gaussian kernel; at and above, with three boxes.
constexpr double kBoxSigma = 4.0;
// Below this sigma a blur changes nothing visible.
constexpr double kMinSigma = 0.2;

struct BoxPass {
  int size;
  int before;  // pixels of the window before the output pixel
};

// How one axis is blurred: box passes, or a kernel centred on the pixel; neither = no blur.
struct AxisBlur {
  std::vector<BoxPass> boxes;
  std::vector<float> kernel;
};

AxisBlur PlanAxis(double sigma) {
  AxisBlur plan;
  if (sigma < kMinSigma) return plan;
  if (sigma < kBoxSigma) {
    int reach = BlurReach(sigma);
    double total = 0;
    for (int i = -reach; i <= reach; ++i) {
      plan.kernel.push_back(static_cast<float>(std::exp(-i * i / (2 * sigma * sigma))));
      total += plan.kernel.back();
    }
    for (float& w : plan.kernel) w = static_cast<float>(w / total);
    return plan;
  }
  double d_real = sigma * 3.0 * std::sqrt(2.0 * M_PI) / 4.0 + 0.5;
  int d = static_cast<int>(std::min(std::floor(d_real), double{kMaxReach}));
  if (d % 2 == 1) {
    plan.boxes = {{d, d / 2}, {d, d / 2}, {d, d / 2}};
  } else {
    plan.boxes = {{d, d / 2}, {d, d / 2 - 1}, {d + 1, d / 2}};
  }
  return plan;
}

// out[x] = sum of kernel[k] * in[x - reach + k].
void KernelLine(const std::vector<float>& in, std::vector<float>& out,
                const std::vector<float>& kernel) {
  int n = static_cast<int>(in.size());
  int reach = static_cast<int>(kernel.size() / 2);
  for (int x = 0; x < n; ++x) {
    double sum = 0;
    int first = std::max(0, reach - x);
    int last = std::min(static_cast<int>(kernel.size()), n - x + reach);
    for (int k = first; k < last; ++k) sum += kernel[k] * in[x - reach + k];
    out[x] = static_cast<float>(sum);
  }
}

// One box pass over a line: out[x] = mean of in[x - before .. x - before + size - 1].
void BoxLine(const std::vector<float>& in, std::vector<float>& out, const BoxPass& pass) {
  int n = static_cast<int>(in.size());
  double sum = 0;
  int lo = -pass.before;  // first index of the window of x = 0
  for (int i = lo; i < lo + pass.size; ++i) {
    if (i >= 0 && i < n) sum += in[i];
  }
  double scale = 1.0 / pass.size;
  for (int x = 0; x < n; ++x) {
    out[x] = static_cast<float>(sum * scale);
    int leaving = x - pass.before;
    int entering = leaving + pass.size;
    if (leaving >= 0 && leaving < n) sum -= in[leaving];
    if (entering >= 0 && entering < n) sum += in[entering];
  }
}

// Blurs count samples spaced `step` bytes apart, starting at data.
void BlurLine(uint8_t* data, int count, long step, const AxisBlur& plan, std::vector<float>& a,
              std::vector<float>& b) {
  a.resize(count);
  b.resize(count);
  for (int i = 0; i < count; ++i) a[i] = data[i * step];
  for (const BoxPass& pass : plan.boxes) {
    BoxLine(a, b, pass);
    a.swap(b);
  }
  if (!plan.kernel.empty()) {
    KernelLine(a, b, plan.kernel);
    a.swap(b);
  }
  for (int i = 0; i < count; ++i) {
    data[i * step] = static_cast<uint8_t>(std::clamp(std::lround(a[i]), 0L, 255L));
  }
}

}  // namespace

double SanitizeSigma(double sigma) { return std::isfinite(sigma) && sigma > 0 ? sigma : 0.0; }

int BlurReach(double sigma) {
  double reach = std::ceil(3.0 * SanitizeSigma(sigma));
  return static_cast<int>(std::min(reach, double{kMaxReach}));
}

void BlurPixels(uint8_t* pixels, int width, int height, int stride, int channels, double sigma_x,
                double sigma_y) {
  AxisBlur x_plan = PlanAxis(SanitizeSigma(sigma_x));
  AxisBlur y_plan = PlanAxis(SanitizeSigma(sigma_y));
  std::vector<float> a;
  std::vector<float> b;
  if (!x_plan.boxes.empty() || !x_plan.kernel.empty()) {
    for (int y = 0; y < height; ++y) {
      for (int c = 0; c < channels; ++c) {
        BlurLine(pixels + long{y} * stride + c, width, channels, x_plan, a, b);
      }
    }
  }
  if (!y_plan.boxes.empty() || !y_plan.kernel.empty()) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        BlurLine(pixels + long{x} * channels + c, height, stride, y_plan, a, b);
      }
    }
  }
  if (channels == 4) {
    // Rounding may lift a colour above its alpha; premultiplied pixels never have that.
    for (int y = 0; y < height; ++y) {
      uint8_t* row = pixels + long{y} * stride;
      for (int x = 0; x < width; ++x) {
        uint8_t* px = row + x * 4;
        for (int c = 0; c < 3; ++c) px[c] = std::min(px[c], px[3]);
      }
    }
  }
}

}  // namespace sk_blur
