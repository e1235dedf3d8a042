// The raster device of every canvas of the Skia layer, and the canvases made over window pixels.
#pragma once

#include <memory>

#include "SkBitmap.h"
#include "SkBitmapDevice.h"
#include "SkCanvas.h"
#include "uiframework/core/paint_manager.h"

namespace uiext {

// A raster device over a bitmap's memory that never hands out the shared image-filter cache,
// so that no filter result is shared between the threads that draw.
class MySkBitmapDevice : public SkBitmapDevice {
 public:
  explicit MySkBitmapDevice(const SkBitmap& bitmap);
  ~MySkBitmapDevice() override;

  SkImageFilter::Cache* getImageFilterCache() override;
};

// A new canvas, owned by the caller, that draws into the bitmap's pixels through a
// MySkBitmapDevice; the pixels must outlive the canvas.
SkCanvas* CreateCanvasOverBitmap(const SkBitmap& bitmap);

// A canvas over a window's off-screen pixels, sized by its client area, whose matrix turns the
// bottom-up rows into top-down client coordinates (mirrored in a right-to-left window). Null when
// the window has no off-screen pixels, or they are smaller than the client area. *stamp receives
// the off-screen bitmap the canvas was made for.
std::unique_ptr<SkCanvas> CreateWindowCanvas(uifw::CPaintManagerUI* pm, HBITMAP* stamp);

}  // namespace uiext
