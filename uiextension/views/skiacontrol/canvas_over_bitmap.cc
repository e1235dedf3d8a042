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

std::unique_ptr<SkCanvas> CreateWindowCanvas(uifw::CPaintManagerUI* pm, HBITMAP* stamp) {
  void* bits = pm->GetOffscreenBits();
  HBITMAP offscreen = pm->GetOffscreenBitmap();
  if (bits == nullptr) return nullptr;

  RECT client = {0, 0, 0, 0};
  GetClientRect(pm->GetPaintWindow(), &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  // The canvas must never reach past the off-screen DIB, which may lag behind a resize.
  BITMAP dib = {};
  if (GetObject(offscreen, sizeof(dib), &dib) == 0 || dib.bmBits != bits || dib.bmWidth < width ||
      labs(dib.bmHeight) < height) {
    return nullptr;
  }

  SkBitmap bitmap;
  bitmap.installPixels(
      SkImageInfo::Make(width, height, kBGRA_8888_SkColorType, kPremul_SkAlphaType), bits,
      static_cast<size_t>(dib.bmWidthBytes));
  std::unique_ptr<SkCanvas> canvas(CreateCanvasOverBitmap(bitmap));
  // The off-screen rows run bottom-up; a right-to-left window also mirrors x.
  if (GetLayout(pm->GetPaintDC()) == LAYOUT_RTL) {
    canvas->translate(static_cast<SkScalar>(width), static_cast<SkScalar>(height));
    canvas->scale(-1, -1);
  } else {
    canvas->translate(0, static_cast<SkScalar>(height));
    canvas->scale(1, -1);
  }
  *stamp = offscreen;
  return canvas;
}

}  // namespace uiext
