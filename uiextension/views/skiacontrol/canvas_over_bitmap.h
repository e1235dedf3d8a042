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

// What a window canvas was made for. Windows may hand out a new off-screen bitmap under the
// handle of the one it replaced, so the pixels and the client size are compared as well.
struct WindowCanvasStamp {
  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  int width = 0;
  int height = 0;

  friend bool operator==(const WindowCanvasStamp&, const WindowCanvasStamp&) = default;
};

// The stamp a canvas made for the window now would carry.
WindowCanvasStamp CurrentWindowCanvasStamp(uifw::CPaintManagerUI* pm);

// A canvas over a window's off-screen pixels, sized by its client area, whose matrix turns the
// bottom-up rows into top-down client coordinates (mirrored in a right-to-left window). Null when
// the window has no off-screen pixels, or they are smaller than the client area. *stamp receives
// what the canvas was made for.
std::unique_ptr<SkCanvas> CreateWindowCanvas(uifw::CPaintManagerUI* pm, WindowCanvasStamp* stamp);

}  // namespace uiext
