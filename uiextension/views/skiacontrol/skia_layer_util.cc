// Layer registration and the conversions back to markup units.
#include "uiextension/views/skiacontrol/skia_layer_util.h"

#include "uiextension/views/skiacontrol/skia_canvas_manager.h"

namespace uiext {

// Switches a control's layer registration in the canvas manager and converts pixels through the
// window's DPI scaler.
void SetControlLayer(uifw::CControlUI* control, bool layer,
                     std::unique_ptr<DibBitmap>* layer_bitmap) {
  SkiaCanvasManager* manager = SkiaCanvasManager::GetInstance();
  if (layer) {
    manager->AddLayerControl(control);
    // The bitmap is left alone here; PaintCachedLayer makes a missing one at the next paint that
    // needs it.
    return;
  }
  manager->RemoveLayerControl(control);
  layer_bitmap->reset();
}

int DpiScale(uifw::CPaintManagerUI* pm, int value) { return pm->GetDpiScaler()->ScaleBack(value); }

int DpiScalePoint(uifw::CPaintManagerUI* pm, POINT* point) {
  point->x = DpiScale(pm, point->x);
  point->y = DpiScale(pm, point->y);
  return point->y;
}

}  // namespace uiext
