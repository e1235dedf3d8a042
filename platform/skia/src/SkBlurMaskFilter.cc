// SkBlurMaskFilter and SkBlurMask: a blurred coverage, whole (normal) or outside the shape (outer).
#include "SkBlurMaskFilter.h"

#include <vector>

#include "SkBlurMask.h"
#include "box_blur.h"

namespace {

class BlurMaskFilter : public SkMaskFilter {
 public:
  BlurMaskFilter(SkBlurStyle style, SkScalar sigma) : style_(style), sigma_(sigma) {}

 private:
  SkScalar deviceOutset(const SkMatrix& ctm) const override {
    // Uses the same mapped sigma as filterCoverage, so the margin a caller reserves matches the
    // blur applied there.
    return static_cast<SkScalar>(sk_blur::BlurReach(ctm.mapRadius(sigma_)));
  }

  void filterCoverage(uint8_t* coverage, int width, int height, int stride, const SkIRect& area,
                      const SkMatrix& ctm) const override {
    std::vector<uint8_t> shape;
    // BlurPixels works in place, so the outer style must copy the sharp coverage before it is
    // overwritten.
    if (style_ == kOuter_SkBlurStyle) shape.assign(coverage, coverage + size_t(stride) * height);
    double sigma = ctm.mapRadius(sigma_);
    sk_blur::BlurPixels(coverage, width, height, stride, 1, sigma, sigma,
                        {area.fLeft, area.fTop, area.fRight, area.fBottom});
    if (style_ != kOuter_SkBlurStyle) return;
    // Outer: the blur only where the shape does not cover.
    for (size_t i = 0; i < shape.size(); ++i) {
      // Adding 127 rounds to nearest: blur 200 under shape 128 gives (200 * 127 + 127) / 255 =
      // 100, while shape 255 gives 0 and shape 0 keeps 200.
      coverage[i] = static_cast<uint8_t>((coverage[i] * (255 - shape[i]) + 127) / 255);
    }
  }

  SkBlurStyle style_;
  SkScalar sigma_;
};

}  // namespace

SkScalar SkBlurMask::ConvertRadiusToSigma(SkScalar radius) {
  return radius > 0 ? 0.57735f * radius + 0.5f : 0.0f;
}

SkMaskFilter* SkBlurMaskFilter::Create(SkBlurStyle style, SkScalar sigma, uint32_t) {
  // The negated comparison also rejects NaN, so a constructed filter holds a positive, finite
  // sigma and one of the two styles filterCoverage handles.
  if (!(sigma > 0) || !std::isfinite(sigma)) return nullptr;
  if (style != kNormal_SkBlurStyle && style != kOuter_SkBlurStyle) return nullptr;
  return new BlurMaskFilter(style, sigma);
}

SkScalar SkBlurMaskFilter::ConvertRadiusToSigma(SkScalar radius) {
  return SkBlurMask::ConvertRadiusToSigma(radius);
}
