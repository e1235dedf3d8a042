// SkBitmapDevice: the raster device that draws straight into a bitmap's pixel memory.
#ifndef SKINSHOT_PLATFORM_SKIA_SKBITMAPDEVICE_H_
#define SKINSHOT_PLATFORM_SKIA_SKBITMAPDEVICE_H_

#include <memory>

#include "SkBitmap.h"
#include "SkImageFilter.h"
#include "SkRefCnt.h"

struct _cairo_surface;

class SkBitmapDevice : public SkRefCnt {
 public:
  // Draws into the bitmap's memory, which must outlive the device. Only premultiplied BGRA 8888
  // pixels can be drawn into; any other bitmap gives a device that draws nothing.
  explicit SkBitmapDevice(const SkBitmap& bitmap);
  ~SkBitmapDevice() override;

  int width() const { return bitmap_.width(); }
  int height() const { return bitmap_.height(); }
  // Filter results are never cached here.
  virtual SkImageFilter::Cache* getImageFilterCache();

 private:
  friend class SkCanvas;
  struct SurfaceDeleter {
    void operator()(_cairo_surface* surface) const;
  };

  SkBitmap bitmap_;
  std::unique_ptr<_cairo_surface, SurfaceDeleter> surface_;
};

#endif  // SKINSHOT_PLATFORM_SKIA_SKBITMAPDEVICE_H_
