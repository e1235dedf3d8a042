// Canvases over bitmap memory: the layer's raster device and the window canvases.
#include "uiextension/views/skiacontrol/canvas_over_bitmap.h"

#include <stdlib.h>

#include "SkImageInfo.h"
#include "SkRefCnt.h"

namespace uiext {

MySkBitmapDevice::MySkBitmapDevice(const SkBitmap& bitmap) : SkBitmapDevice(bitmap) {}

MySkBitmapDevice::~MySkBitmapDevice() = default;

SkImageFilter::Cache* MySkBitmapDevice::getImageFilterCache() { return nullptr; }

SkCanvas* CreateCanvasOverBitmap(const SkBitmap& bitmap) {
  sk_sp<MySkBitmapDevice> device(new MySkBitmapDevice(bitmap));
  return new SkCanvas(device.get());
}

WindowCanvasStamp CurrentWindowCanvasStamp(uifw::CPaintManagerUI* pm) {
  RECT client = {0, 0, 0, 0};
  GetClientRect(pm->GetPaintWindow(), &client);
  return {pm->GetOffscreenBitmap(), pm->GetOffscreenBits(), client.right - client.left,
          client.bottom - client.top};
}

std::unique_ptr<SkCanvas> CreateWindowCanvas(uifw::CPaintManagerUI* pm, WindowCanvasStamp* stamp) {
  const WindowCanvasStamp current = CurrentWindowCanvasStamp(pm);
  if (current.bits == nullptr) return nullptr;
  // The canvas must never reach past the off-screen DIB, which may lag behind a resize.
  BITMAP dib = {};
  if (GetObject(current.bitmap, sizeof(dib), &dib) == 0 || dib.bmBits != current.bits ||
      dib.bmWidth < current.width || labs(dib.bmHeight) < current.height) {
    return nullptr;
  }

  SkBitmap bitmap;
  bitmap.installPixels(
      SkImageInfo::Make(current.width, current.height, kBGRA_8888_SkColorType, kPremul_SkAlphaType),
      current.bits, static_cast<size_t>(dib.bmWidthBytes));
  std::unique_ptr<SkCanvas> canvas(CreateCanvasOverBitmap(bitmap));
  // The off-screen rows run bottom-up; a right-to-left window also mirrors x.
  const SkScalar width = static_cast<SkScalar>(current.width);
  const SkScalar height = static_cast<SkScalar>(current.height);
  if (GetLayout(pm->GetPaintDC()) == LAYOUT_RTL) {
    canvas->translate(width, height);
    canvas->scale(-1, -1);
  } else {
    canvas->translate(0, height);
    canvas->scale(1, -1);
  }
  *stamp = current;
  return canvas;
}

}  // namespace uiext
