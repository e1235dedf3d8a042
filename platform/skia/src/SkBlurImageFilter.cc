// SkBlurImageFilter: a Gaussian blur of what a paint draws, with its own sigma per axis.
#include "SkBlurImageFilter.h"

#include <cmath>

#include "box_blur.h"

namespace {

class BlurImageFilter : public SkImageFilter {
 public:
  BlurImageFilter(SkScalar sigma_x, SkScalar sigma_y, SkImageFilter* input)
      : sigma_x_(static_cast<SkScalar>(sk_blur::SanitizeSigma(sigma_x))),
        sigma_y_(static_cast<SkScalar>(sk_blur::SanitizeSigma(sigma_y))),
        input_(sk_ref_sp(input)) {}

 private:
  // The sigmas in device pixels: the local (x, y) vector under the matrix, as magnitudes.
  SkVector deviceSigma(const SkMatrix& ctm) const {
    SkVector v = {sigma_x_, sigma_y_};
    ctm.mapVectors(&v, &v, 1);
    return {std::fabs(v.fX), std::fabs(v.fY)};
  }

  SkVector deviceOutset(const SkMatrix& ctm) const override {
    SkVector sigma = deviceSigma(ctm);
    SkVector outset = {SkIntToScalar(sk_blur::BlurReach(sigma.fX)),
                       SkIntToScalar(sk_blur::BlurReach(sigma.fY))};
    if (input_) {
      SkVector inner = DeviceOutsetOf(*input_, ctm);
      outset.offset(inner.fX, inner.fY);
    }
    return outset;
  }

  void filterPixels(uint8_t* pixels, int width, int height, int stride, const SkIRect& area,
                    const SkMatrix& ctm) const override {
    SkVector sigma = deviceSigma(ctm);
    if (input_) {
      // The input must be right wherever this blur reads it.
      const int reach_x = sk_blur::BlurReach(sigma.fX);
      const int reach_y = sk_blur::BlurReach(sigma.fY);
      const SkIRect read = SkIRect::MakeLTRB(area.fLeft - reach_x, area.fTop - reach_y,
                                             area.fRight + reach_x, area.fBottom + reach_y);
      FilterPixelsOf(*input_, pixels, width, height, stride, read, ctm);
    }
    sk_blur::BlurPixels(pixels, width, height, stride, 4, sigma.fX, sigma.fY,
                        {area.fLeft, area.fTop, area.fRight, area.fBottom});
  }

  SkScalar sigma_x_;
  SkScalar sigma_y_;
  sk_sp<SkImageFilter> input_;
};

}  // namespace

SkImageFilter* SkBlurImageFilter::Create(SkScalar sigmaX, SkScalar sigmaY, SkImageFilter* input,
                                         const SkImageFilter::CropRect*) {
  return new BlurImageFilter(sigmaX, sigmaY, input);
}
