// SkMaskFilter: an effect on the coverage of a shape before its colour is applied.
#ifndef SKINSHOT_PLATFORM_SKIA_SKMASKFILTER_H_
#define SKINSHOT_PLATFORM_SKIA_SKMASKFILTER_H_

#include "SkMatrix.h"
#include "SkRefCnt.h"

class SkMaskFilter : public SkRefCnt {
 protected:
  SkMaskFilter() = default;

 private:
  friend class SkCanvas;
  // How far, in device pixels, the filtered coverage reaches beyond the shape under ctm.
  virtual SkScalar deviceOutset(const SkMatrix& ctm) const = 0;
  // Turns 8-bit coverage in place into the coverage to paint; outside the buffer counts as 0.
  // Only the coverage in `area` is needed; the rest may keep any values.
  virtual void filterCoverage(uint8_t* coverage, int width, int height, int stride,
                              const SkIRect& area, const SkMatrix& ctm) const = 0;
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKMASKFILTER_H_
