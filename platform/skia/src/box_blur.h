// Gaussian blur of pixel buffers, approximated by three box passes per axis.
#ifndef SKINSHOT_PLATFORM_SKIA_SRC_BOX_BLUR_H_
#define SKINSHOT_PLATFORM_SKIA_SRC_BOX_BLUR_H_

#include <cstdint>

namespace sk_blur {

// A usable sigma: 0 for negative, NaN or infinite values.
double SanitizeSigma(double sigma);
// How far, in pixels, a blur of sigma reaches: three sigmas, rounded up and capped.
int BlurReach(double sigma);
// Blurs `channels` interleaved 8-bit channels in place (1 for coverage, 4 for premultiplied
// BGRA, whose colours are then kept within their alpha). Outside the buffer counts as 0.
void BlurPixels(uint8_t* pixels, int width, int height, int stride, int channels, double sigma_x,
                double sigma_y);

}  // namespace sk_blur

#endif  // SKINSHOT_PLATFORM_SKIA_SRC_BOX_BLUR_H_
