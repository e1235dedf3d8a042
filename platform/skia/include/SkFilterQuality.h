// SkFilterQuality: how bitmaps are sampled when drawn scaled.
#ifndef SKINSHOT_PLATFORM_SKIA_SKFILTERQUALITY_H_
#define SKINSHOT_PLATFORM_SKIA_SKFILTERQUALITY_H_

enum SkFilterQuality {
  kNone_SkFilterQuality,  // nearest pixel
  kLow_SkFilterQuality,   // bilinear
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKFILTERQUALITY_H_
