// GdiShapeClip: narrows a device context's clip to a Skia-painted control's shape for what the
// framework draws into it with GDI or GDI+ (text, framework backgrounds), as long as it is in
// scope.
#pragma once

#include <windows.h>

#include "SkRRect.h"
#include "uiextension/views/skiacontrol/skia_control_fields.h"
#include "uiframework/control/control.h"

namespace uiext {

class GdiShapeClip {
 public:
  enum class Reach {
    // What paints inside may select a clip of its own instead (a label's text clip).
    kUntilReplaced,
    // The device context's meta region: the clips that what paints inside selects and puts back
    // (every child's) cut only within it.
    kEverythingInside,
  };

  // The clip narrows to the pixels of `paint` whose centres lie inside `shape` and outside
  // `hollow`, each when given: the shape the Skia clip cuts. Nothing changes without either.
  GdiShapeClip(HDC hdc, const SkRRect* shape, const SkRRect* hollow, const RECT& paint,
               Reach reach = Reach::kUntilReplaced);
  // The same for a control's rounded shape and hollow cut-out over `paint`, its paint rectangle.
  GdiShapeClip(HDC hdc, const uifw::CControlUI& control, const SkiaControlFields& fields,
               const RECT& paint, Reach reach = Reach::kUntilReplaced);
  GdiShapeClip(const GdiShapeClip&) = delete;
  GdiShapeClip& operator=(const GdiShapeClip&) = delete;
  // Puts the device context's state, and with it the clip, back as it was.
  ~GdiShapeClip();

 private:
  void Narrow(HDC hdc, const SkRRect* shape, const SkRRect* hollow, const RECT& paint, Reach reach);

  HDC hdc_ = nullptr;
  int saved_ = 0;
};

}  // namespace uiext
