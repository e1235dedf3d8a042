// SkiaCanvasManager: the Skia drawing targets of the windows, their typefaces, the layer and
// background-blur registries, and the rendering of a control tree into a 32-bit bitmap.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SkCanvas.h"
#include "SkRefCnt.h"
#include "SkTypeface.h"
#include "base/memory/singleton.h"
#include "uiextension/views/skiacontrol/canvas_over_bitmap.h"
#include "uiframework/control/control.h"

namespace uiext {

// While true, large images may be drawn tiled on the render pool. The render step turns it off
// for the time it paints; only the painting thread reads or writes it.
extern bool g_bMultiThreadRender;

class SkiaCanvasManager {
 public:
  SkiaCanvasManager(const SkiaCanvasManager&) = delete;
  SkiaCanvasManager& operator=(const SkiaCanvasManager&) = delete;

  // The process-wide manager; the first call also installs the invalidation hook.
  static SkiaCanvasManager* GetInstance();

  // The canvas on which pm's controls are drawn now: the innermost pushed target when there is
  // one (whatever pm is), else the canvas over pm's off-screen pixels, else null. The manager
  // owns it; callers restore what they change and keep it no longer than the current paint.
  SkCanvas* GetCanvas(uifw::CPaintManagerUI* pm);

  // Pushes a canvas over width x height top-down premultiplied BGRA pixels (rows of width x 4
  // bytes), which must outlive the push.
  void PushTargetCanvas(int width, int height, void* bits);
  // Removes the innermost pushed canvas.
  void PopTargetCanvas();

  // The typeface of the window's font id (face, bold, italic; one for every size); lent: the
  // manager keeps the reference. Null when none can be made.
  SkTypeface* GetTypeface(uifw::CPaintManagerUI* pm, int fontId);

  // The "bkblur" values of controls, keyed by their current paint manager.
  void SetBackgroundBlur(uifw::CControlUI* control, float x, float y);
  void RemoveBackgroundBlur(uifw::CControlUI* control);

  // Controls painted through a cached layer, keyed by their current paint manager.
  void AddLayerControl(uifw::CControlUI* control);
  void RemoveLayerControl(uifw::CControlUI* control);
  bool IsLayerControl(uifw::CControlUI* control) const;

  // Paints the control (Paint, or DoPaint when useDoPaint) into hBitmap, a top-down DIB of the
  // control's size whose pixels are bits: GDI through a memory DC, Skia through a pushed target.
  // Only the part of rcPaint inside the control is cleared, painted and alpha-fixed.
  void PaintControlToDib(uifw::CControlUI* control, const RECT& rcPaint, HBITMAP hBitmap,
                         void* bits, uifw::CControlUI* pStopControl, bool useDoPaint);

  // A new top-down 32-bit DIB of the root's size with the painted tree, owned by the caller;
  // null for no root, a root without paint manager, or a size no DIB can be made for.
  HBITMAP RenderToBitmap(uifw::CControlUI* root);

  // Makes CControlUI::Invalidate of every control run InvalidateWithLayers.
  static void InstallInvalidateDetour();

 private:
  friend struct cr_base::DefaultSingletonTraits<SkiaCanvasManager>;

  struct WindowCanvas {
    std::unique_ptr<SkCanvas> canvas;
    WindowCanvasStamp stamp;
  };
  // Face name and typeface style (bold 1, italic 2).
  using TypefaceKey = std::pair<std::wstring, int>;

  SkiaCanvasManager();
  ~SkiaCanvasManager();

  std::map<uifw::CPaintManagerUI*, WindowCanvas> window_canvases_;
  std::map<uifw::CPaintManagerUI*, std::map<TypefaceKey, sk_sp<SkTypeface>>> typefaces_;
  std::vector<std::shared_ptr<SkCanvas>> target_stack_;
  std::map<uifw::CPaintManagerUI*, std::map<uifw::CControlUI*, std::pair<float, float>>>
      background_blurs_;
  std::map<uifw::CPaintManagerUI*, std::set<uifw::CControlUI*>> layer_controls_;
  // Windows whose root carries the handler that drops their canvas.
  std::set<uifw::CPaintManagerUI*> windows_with_handler_;
};

}  // namespace uiext
