// SkShader: what a paint fills with instead of its colour; gradients are the shaders here.
#ifndef SKINSHOT_PLATFORM_SKIA_SKSHADER_H_
#define SKINSHOT_PLATFORM_SKIA_SKSHADER_H_

#include "SkMatrix.h"
#include "SkRect.h"
#include "SkRefCnt.h"

struct _cairo_pattern;

class SkShader : public SkRefCnt {
 public:
  // What a gradient does beyond its end points.
  enum TileMode {
    kClamp_TileMode = 0,   // the end colours continue
    kMirror_TileMode = 2,  // the gradient runs back and forth
  };

 protected:
  SkShader() = default;

 private:
  friend class SkCanvas;
  // A new Cairo source for one draw in device space (ctm maps local to device), every colour's
  // alpha multiplied by the paint's alpha, covering at least the device area; null draws nothing.
  virtual _cairo_pattern* makeDevicePattern(const SkMatrix& ctm, U8CPU alpha,
                                            const SkIRect& area) const = 0;
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKSHADER_H_
