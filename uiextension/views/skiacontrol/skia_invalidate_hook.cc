// The invalidation hook: control invalidation that also marks layered controls for repaint.
#include "uiextension/views/skiacontrol/skia_invalidate_hook.h"

#include <detours.h>

#include "uiextension/views/skiacontrol/skia_canvas_manager.h"

namespace uiext {
namespace {

// A layered control shows its cached bitmap until this mark asks for a new one.
void MarkLayerForRepaint(SkiaCanvasManager* manager, uifw::CControlUI* control) {
  if (manager->IsLayerControl(control)) control->SetAttribute(L"repaintlayer", L"true");
}

}  // namespace

void InvalidateWithLayers(uifw::CControlUI* control) {
  if (!control->IsVisible()) return;
  SkiaCanvasManager* manager = SkiaCanvasManager::GetInstance();
  RECT invalid = control->GetPaintPos();
  MarkLayerForRepaint(manager, control);
  for (uifw::CControlUI* parent = control->GetParent(); parent != nullptr;
       parent = parent->GetParent()) {
    const RECT parent_rect = parent->GetPaintPos();
    RECT clipped;
    if (!IntersectRect(&clipped, &invalid, &parent_rect)) return;
    invalid = clipped;
    MarkLayerForRepaint(manager, parent);
  }
  if (uifw::CPaintManagerUI* pm = control->GetManager()) pm->Invalidate(invalid);
}

void SkiaCanvasManager::InstallInvalidateDetour() {
  // The way back into the framework's invalidation is kept by the hooking kit but never used.
  uifw::CControlUI::InvalidateEntry();  // registers the entry with the hooking kit
  static PVOID original = reinterpret_cast<PVOID>(&uifw::CControlUI::InvalidateControl);
  DetourTransactionBegin();
  DetourUpdateThread(GetCurrentThread());
  DetourAttach(&original, reinterpret_cast<PVOID>(&InvalidateWithLayers));
  DetourTransactionCommit();
}

}  // namespace uiext
