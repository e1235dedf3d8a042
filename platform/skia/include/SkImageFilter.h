// SkImageFilter: an effect applied to everything a paint draws, after drawing and before
// compositing.
#ifndef SKINSHOT_PLATFORM_SKIA_SKIMAGEFILTER_H_
#define SKINSHOT_PLATFORM_SKIA_SKIMAGEFILTER_H_

#include "SkMatrix.h"
#include "SkPoint.h"
#include "SkRect.h"
#include "SkRefCnt.h"

class SkImageFilter : public SkRefCnt {
 public:
  // Results cache of filters; this stand-in keeps none.
  class Cache;
  // Limits a filter's output; no filter here takes one.
  class CropRect;

 protected:
  SkImageFilter() = default;
  // For filters that run another filter (their input) first.
  static SkVector DeviceOutsetOf(const SkImageFilter& filter, const SkMatrix& ctm) {
    return filter.deviceOutset(ctm);
  }
  static void FilterPixelsOf(const SkImageFilter& filter, uint8_t* pixels, int width, int height,
                             int stride, const SkIRect& area, const SkMatrix& ctm) {
    filter.filterPixels(pixels, width, height, stride, area, ctm);
  }

 private:
  friend class SkCanvas;
  // How far, in device pixels, the filter reaches around what was drawn under ctm.
  virtual SkVector deviceOutset(const SkMatrix& ctm) const = 0;
  // Filters premultiplied BGRA pixels in place; outside the buffer counts as transparent. Only
  // the pixels in `area` need the result; the others may keep any values.
  virtual void filterPixels(uint8_t* pixels, int width, int height, int stride, const SkIRect& area,
                            const SkMatrix& ctm) const = 0;
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKIMAGEFILTER_H_
