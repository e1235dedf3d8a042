// Three box passes per axis approximate a Gaussian: a box width d from sigma, three boxes of d
// for odd d, and for even d two of d centred half a pixel either side plus one of d + 1.
#include "box_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sk_blur {
namespace {

constexpr int kMaxReach = 1 << 16;

struct BoxPass {
  int size;
  int before;  // pixels of the window before the output pixel
};

// The three passes for sigma; none when the blur would not change anything.
std::vector<BoxPass> BoxPasses(double sigma) {
  double d_real = sigma * 3.0 * std::sqrt(2.0 * M_PI) / 4.0 + 0.5;
  if (d_real < 2) return {};
  int d = static_cast<int>(std::min(std::floor(d_real), double{kMaxReach}));
  if (d % 2 == 1) return {{d, d / 2}, {d, d / 2}, {d, d / 2}};
  return {{d, d / 2}, {d, d / 2 - 1}, {d + 1, d / 2}};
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
void BlurLine(uint8_t* data, int count, long step, const std::vector<BoxPass>& passes,
              std::vector<float>& a, std::vector<float>& b) {
  a.resize(count);
  b.resize(count);
  for (int i = 0; i < count; ++i) a[i] = data[i * step];
  for (const BoxPass& pass : passes) {
    BoxLine(a, b, pass);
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
  std::vector<BoxPass> x_passes = BoxPasses(SanitizeSigma(sigma_x));
  std::vector<BoxPass> y_passes = BoxPasses(SanitizeSigma(sigma_y));
  std::vector<float> a;
  std::vector<float> b;
  if (!x_passes.empty()) {
    for (int y = 0; y < height; ++y) {
      for (int c = 0; c < channels; ++c) {
        BlurLine(pixels + long{y} * stride + c, width, channels, x_passes, a, b);
      }
    }
  }
  if (!y_passes.empty()) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        BlurLine(pixels + long{x} * channels + c, height, stride, y_passes, a, b);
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
