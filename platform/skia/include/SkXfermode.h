// SkXfermode: how a drawn colour combines with the pixels under it.
#ifndef SKINSHOT_PLATFORM_SKIA_SKXFERMODE_H_
#define SKINSHOT_PLATFORM_SKIA_SKXFERMODE_H_

class SkXfermode {
 public:
  enum Mode {
    kClear_Mode = 0,    // the pixels become transparent
    kSrcOver_Mode = 3,  // the colour is laid over the pixels
  };
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKXFERMODE_H_
