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

// One channel as floats, row by row; blurs run on it and round back once at the end.
class Plane {
 public:
  Plane(int width, int height)
      : width_(width), height_(height), a_(size_t(width) * height), b_(a_.size()) {}
  int width() const { return width_; }
  int height() const { return height_; }
  float* in() { return a_.data(); }
  float* out() { return b_.data(); }
  // The output of the last pass becomes the input of the next.
  void swap() { a_.swap(b_); }

 private:
  int width_;
  int height_;
  std::vector<float> a_;
  std::vector<float> b_;
};

// Passes along rows, and along columns a whole row at a time so that memory is read in order.
void BoxPassRows(Plane& plane, const BoxPass& pass) {
  int n = plane.width();
  double scale = 1.0 / pass.size;
  for (int y = 0; y < plane.height(); ++y) {
    const float* in = plane.in() + size_t(y) * n;
    float* out = plane.out() + size_t(y) * n;
    double sum = 0;
    for (int i = -pass.before; i < pass.size - pass.before; ++i) {
      if (i >= 0 && i < n) sum += in[i];
    }
    for (int x = 0; x < n; ++x) {
      out[x] = static_cast<float>(sum * scale);
      int leaving = x - pass.before;
      int entering = leaving + pass.size;
      if (leaving >= 0 && leaving < n) sum -= in[leaving];
      if (entering >= 0 && entering < n) sum += in[entering];
    }
  }
  plane.swap();
}

void BoxPassColumns(Plane& plane, const BoxPass& pass) {
  int w = plane.width();
  int h = plane.height();
  double scale = 1.0 / pass.size;
  std::vector<double> sum(w, 0.0);
  auto add_row = [&](int row, double sign) {
    if (row < 0 || row >= h) return;
    const float* in = plane.in() + size_t(row) * w;
    for (int x = 0; x < w; ++x) sum[x] += sign * in[x];
  };
  for (int i = -pass.before; i < pass.size - pass.before; ++i) add_row(i, 1);
  for (int y = 0; y < h; ++y) {
    float* out = plane.out() + size_t(y) * w;
    for (int x = 0; x < w; ++x) out[x] = static_cast<float>(sum[x] * scale);
    int leaving = y - pass.before;
    add_row(leaving, -1);
    add_row(leaving + pass.size, 1);
  }
  plane.swap();
}

void KernelRows(Plane& plane, const std::vector<float>& kernel) {
  int n = plane.width();
  int reach = static_cast<int>(kernel.size() / 2);
  for (int y = 0; y < plane.height(); ++y) {
    const float* in = plane.in() + size_t(y) * n;
    float* out = plane.out() + size_t(y) * n;
    for (int x = 0; x < n; ++x) {
      double sum = 0;
      int first = std::max(0, reach - x);
      int last = std::min(static_cast<int>(kernel.size()), n - x + reach);
      for (int k = first; k < last; ++k) sum += kernel[k] * in[x - reach + k];
      out[x] = static_cast<float>(sum);
    }
  }
  plane.swap();
}

void KernelColumns(Plane& plane, const std::vector<float>& kernel) {
  int w = plane.width();
  int h = plane.height();
  int reach = static_cast<int>(kernel.size() / 2);
  for (int y = 0; y < h; ++y) {
    float* out = plane.out() + size_t(y) * w;
    std::fill(out, out + w, 0.0f);
    for (size_t k = 0; k < kernel.size(); ++k) {
      int row = y - reach + static_cast<int>(k);
      if (row < 0 || row >= h) continue;
      const float* in = plane.in() + size_t(row) * w;
      for (int x = 0; x < w; ++x) out[x] += kernel[k] * in[x];
    }
  }
  plane.swap();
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
  bool blur_x = !x_plan.boxes.empty() || !x_plan.kernel.empty();
  bool blur_y = !y_plan.boxes.empty() || !y_plan.kernel.empty();
  if ((!blur_x && !blur_y) || width <= 0 || height <= 0) return;
  Plane plane(width, height);
  for (int c = 0; c < channels; ++c) {
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = pixels + long{y} * stride + c;
      float* in = plane.in() + size_t(y) * width;
      for (int x = 0; x < width; ++x) in[x] = row[x * channels];
    }
    for (const BoxPass& pass : x_plan.boxes) BoxPassRows(plane, pass);
    if (!x_plan.kernel.empty()) KernelRows(plane, x_plan.kernel);
    for (const BoxPass& pass : y_plan.boxes) BoxPassColumns(plane, pass);
    if (!y_plan.kernel.empty()) KernelColumns(plane, y_plan.kernel);
    for (int y = 0; y < height; ++y) {
      uint8_t* row = pixels + long{y} * stride + c;
      const float* in = plane.in() + size_t(y) * width;
      for (int x = 0; x < width; ++x) {
        row[x * channels] = static_cast<uint8_t>(std::clamp(std::lround(in[x]), 0L, 255L));
      }
    }
  }
  if (channels == 4) {
    // Rounding may lift a colour above its alpha; premultiplied pixels never have that.
    for (int y = 0; y < height; ++y) {
      uint8_t* row = pixels + long{y} * stride;
      for (int x = 0; x < width; ++x) {
        uint8_t* px = row + x * 4;
        for (int k = 0; k < 3; ++k) px[k] = std::min(px[k], px[3]);
      }
    }
  }
}

}  // namespace sk_blur
