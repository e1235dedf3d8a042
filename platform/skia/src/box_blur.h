// Gaussian blur of pixel buffers, approximated by three box passes per axis.
#ifndef SKINSHOT_PLATFORM_SKIA_SRC_BOX_BLUR_H_
#define SKINSHOT_PLATFORM_SKIA_SRC_BOX_BLUR_H_

#include <cstdint>

namespace sk_blur {

// A usable sigma: 0 for negative, NaN or infinite values.
double SanitizeSigma(double sigma);
// How far, in pixels, a blur of sigma reaches: three sigmas, rounded up and capped.
int BlurReach(double sigma);
// Pixels [left, right) x [top, bottom) of a buffer.
struct Area {
  int left;
  int top;
  int right;
  int bottom;
};

// Blurs `channels` interleaved 8-bit channels in place (1 for coverage, 4 for premultiplied
// BGRA, whose colours stay within their alpha). Outside the buffer counts as 0. Only the pixels
// in `area` are blurred; the others keep their values.
void BlurPixels(uint8_t* pixels, int width, int height, int stride, int channels, double sigma_x,
                double sigma_y, const Area& area);

}  // namespace sk_blur

#endif  // SKINSHOT_PLATFORM_SKIA_SRC_BOX_BLUR_H_
