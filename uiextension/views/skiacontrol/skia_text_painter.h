// The text slot of the Skia-painted controls: the base control's own text painter, the same with
// GDI forced, or GDI+ text with an optional outline around the glyphs.
#pragma once

#include <windows.h>

#include <functional>
#include <type_traits>

#include "uiextension/views/skiacontrol/skia_control_fields.h"
#include "uiframework/control/button.h"
#include "uiframework/control/label.h"
#include "uiframework/control/option.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/utils/ui_string.h"

namespace uiext {

// Draws text into the rectangle with GDI+ in the window font fontId and the ARGB colour, the
// DT_* style mapped to the string format (DT_CALCRECT draws nothing). A border colour other
// than 0 outlines the glyphs with a pen borderSize wide (scaled by the window's DPI) under the
// fill.
void DrawTextWithGdiplus(HDC hdc, uifw::CPaintManagerUI* pm, int left, int top, int right,
                         int bottom, const uifw::CUIString& text, DWORD color, int fontId,
                         UINT style, float borderSize, DWORD borderColor);

// GDI+ text of a label: its colour (disabled colour when disabled) and font inside the padded
// position, faded by the control's opacity, outlined by its text border fields.
void PaintLabelTextGdiplus(HDC hdc, uifw::CLabelUI& label, const SkiaControlFields& fields);
// The same with the colour and font of the button's pushed, hot or focused state.
void PaintButtonTextGdiplus(HDC hdc, uifw::CButtonUI& button, const SkiaControlFields& fields);
// The same with the selected colour and font while the option is selected, for this paint only.
void PaintOptionTextGdiplus(HDC hdc, uifw::COptionUI& option, const SkiaControlFields& fields);

// Runs paintBase with the window's layered flag cleared, so that the framework draws plain text
// with GDI unless the window itself asks for GDI+ text; the flag is restored afterwards.
void PaintTextWithGdi(uifw::CPaintManagerUI* pm, const std::function<void()>& paintBase);

// The text painter of SkiaControl<T>: paintBase runs T's own painter. "usegditext" wins over
// "gdiplustext", which only the label and option instances draw themselves.
template <class T>
void PaintSkiaText(T& control, const SkiaControlFields& fields, HDC hdc,
                   const std::function<void()>& paintBase) {
  if (fields.m_bUseGdiText) {
    PaintTextWithGdi(control.GetManager(), paintBase);
    return;
  }
  if (fields.m_bGdiPlusText) {
    if constexpr (std::is_same_v<T, uifw::CLabelUI>) {
      PaintLabelTextGdiplus(hdc, control, fields);
      return;
    } else if constexpr (std::is_same_v<T, uifw::COptionUI>) {
      PaintOptionTextGdiplus(hdc, control, fields);
      return;
    }
  }
  paintBase();
}

}  // namespace uiext
