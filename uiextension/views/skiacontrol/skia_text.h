// Skia text with the meaning of the Win32 DrawText flags: alignment, one line or lines broken
// by width, "&" mnemonics, the end ellipsis and measuring.
#pragma once

#include <windows.h>

#include "SkCanvas.h"
#include "SkPaint.h"
#include "SkRect.h"
#include "SkRefCnt.h"
#include "SkShader.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/utils/ui_string.h"

namespace uiext {

// Draws the text in the window font fontId and the ARGB colour (or the shader, when given) on
// pm's canvas inside rect. With DT_CALCRECT nothing is drawn and rect receives the area the text
// takes; a window without canvas measures and draws nothing.
void SkiaDrawText(uifw::CPaintManagerUI* pm, const uifw::CUIString& text, RECT& rect, DWORD color,
                  int fontId, UINT format, sk_sp<SkShader> shader = nullptr);

// Lays out length UTF-16 code units of text (negative: up to the terminating zero) in rect with
// the paint (whose alignment and UTF-16 encoding it relies on) and the DT_* format, draws it
// clipped to rect unless DT_CALCRECT is set, and returns the area the text takes.
SkRect DrawFormattedText(SkCanvas* canvas, const char16_t* text, int length, SkRect rect,
                         const SkPaint& paint, UINT format);

}  // namespace uiext
