// GdiShapeClip: narrows a device context's clip to a Skia-painted control's shape for what the
// framework draws into it with GDI or GDI+ (the control's text), as long as it is in scope.
#pragma once

#include <windows.h>

#include "uiextension/views/skiacontrol/skia_control_fields.h"
#include "uiframework/control/control.h"

namespace uiext {

class GdiShapeClip {
 public:
  // The clip narrows to the pixels of `paint` (the control's paint rectangle) whose centres lie
  // inside the control's rounded shape and outside its hollow cut-out: the shape the Skia paint
  // clip cuts. Nothing changes for a control without a shape or cut-out.
  GdiShapeClip(HDC hdc, const uifw::CControlUI& control, const SkiaControlFields& fields,
               const RECT& paint);
  GdiShapeClip(const GdiShapeClip&) = delete;
  GdiShapeClip& operator=(const GdiShapeClip&) = delete;
  // Puts the device context's state, and with it the clip, back as it was.
  ~GdiShapeClip();

 private:
  HDC hdc_ = nullptr;
  int saved_ = 0;
};

}  // namespace uiext
