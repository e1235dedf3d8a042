// SkBitmapDevice: a Cairo image surface over the bitmap's memory.
#include "SkBitmapDevice.h"

#include "cairo_handles.h"

void SkBitmapDevice::SurfaceDeleter::operator()(_cairo_surface* surface) const {
  cairo_surface_destroy(surface);
}

SkBitmapDevice::SkBitmapDevice(const SkBitmap& bitmap)
    : bitmap_(bitmap), surface_(sk_cairo::SurfaceOverBitmap(bitmap).release()) {}

SkBitmapDevice::~SkBitmapDevice() = default;

SkImageFilter::Cache* SkBitmapDevice::getImageFilterCache() { return nullptr; }
