// CDrawEngine: painting a control, or a window's tree, into a new bitmap.
#include <utility>

#include "uiframework/control/control.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/render/draw_engine.h"
#include "uiframework/render/selected_bitmap_dc.h"

namespace uifw {

namespace {

// Paints with `paint` into a bitmap as large as the rectangle's right and bottom, so that the
// tree paints at its own coordinates, then copies the rectangle out into a 32-bit DIB.
template <typename Paint>
HBITMAP GenerateBitmap(CPaintManagerUI* manager, const RECT& rc, DWORD tint, Paint paint) {
  const int width = rc.right - rc.left;
  const int height = rc.bottom - rc.top;
  if (width <= 0 || height <= 0) return nullptr;
  HDC paint_dc = manager->GetPaintDC();
  SelectedBitmapDC canvas(paint_dc, CreateCompatibleBitmap(paint_dc, rc.right, rc.bottom));
  if (!canvas.IsValid()) return nullptr;
  paint(canvas.dc());

  SelectedBitmapDC copy(paint_dc,
                        CDrawEngine::CreateARGB32Bitmap(paint_dc, width, height, nullptr));
  if (!copy.IsValid()) return nullptr;
  BitBlt(copy.dc(), 0, 0, width, height, canvas.dc(), rc.left, rc.top, SRCCOPY);
  if ((tint >> 24) != 0) CDrawEngine::DrawColor(copy.dc(), RECT{0, 0, width, height}, tint);
  GdiFlush();
  return copy.Release();
}

}  // namespace

HBITMAP CDrawEngine::GenerateControlBitmap(CPaintManagerUI* manager, CControlUI* control,
                                           const RECT& rc, DWORD tint) {
  if (manager == nullptr || control == nullptr) return nullptr;
  return GenerateBitmap(manager, rc, tint, [&](HDC dc) { control->Paint(dc, rc, nullptr); });
}

HBITMAP CDrawEngine::GenerateWindowBitmap(CPaintManagerUI* manager, const RECT& rc,
                                          CControlUI* stop_control, DWORD tint) {
  if (manager == nullptr) return nullptr;
  CControlUI* root = manager->GetRoot();
  return GenerateBitmap(manager, rc, tint, [&](HDC dc) {
    if (root != nullptr) root->Paint(dc, rc, stop_control);
  });
}

}  // namespace uifw
