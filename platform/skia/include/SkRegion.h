// SkRegion: the ways a clip combines with a new shape.
#ifndef SKINSHOT_PLATFORM_SKIA_SKREGION_H_
#define SKINSHOT_PLATFORM_SKIA_SKREGION_H_

class SkRegion {
 public:
  enum Op {
    kDifference_Op,  // keep what lies outside the shape
    kIntersect_Op,   // keep what lies inside the shape
  };
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKREGION_H_
