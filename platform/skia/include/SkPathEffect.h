// SkPathEffect: a change to the outline a paint strokes; dashes are the path effects here.
#ifndef SKINSHOT_PLATFORM_SKIA_SKPATHEFFECT_H_
#define SKINSHOT_PLATFORM_SKIA_SKPATHEFFECT_H_

#include "SkRefCnt.h"

struct _cairo;

class SkPathEffect : public SkRefCnt {
 protected:
  SkPathEffect() = default;

 private:
  friend class SkCanvas;
  // Sets up the stroke of cr; lengths are in the units of cr's current matrix.
  virtual void applyToStroke(_cairo* cr) const = 0;
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKPATHEFFECT_H_
