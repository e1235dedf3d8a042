// The Skia drawing primitives of the painters: rectangle conversion, linear gradients by
// direction text, and image attribute texts drawn on a window's canvas.
#pragma once

#include <windows.h>

#include <vector>

#include "SkBitmap.h"
#include "SkCanvas.h"
#include "SkColor.h"
#include "SkImageFilter.h"
#include "SkPoint.h"
#include "SkRRect.h"
#include "SkRect.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/utils/ui_string.h"

namespace uiext {

// Options of one SkiaDrawImage call.
struct ImageDrawOptions {
  // Above 0: nothing is drawn unless the item and paint rectangles intersect.
  int clipToItem = 0;
  // 0..1; multiplies the image's fade.
  float opacity = 1.0f;
  // Right-to-left windows only: set, the image is mirrored with the layout; clear, it keeps its
  // orientation and only its place is mirrored.
  bool mirrorWithLayout = false;
  // One reference, which SkiaDrawImage takes over (and releases) whatever it returns.
  SkImageFilter* imageFilter = nullptr;
  // Modifier text of the image lookup; null means empty.
  LPCTSTR modify = nullptr;
};

// The four edges as floats.
SkRect RectToSkRect(const RECT& rect);

// rect with circular corners: the radii of the upper-left, upper-right, lower-right and
// lower-left corners (a RECT's left, top, right, bottom) when given, else radius on every corner;
// square where a radius is 0.
SkRRect MakeRoundedShape(const SkRect& rect, const RECT* radii, int radius);

// Which texts the direction names beside an angle ("<n>deg") and "hor".
enum class GradientDiagonals {
  kNone,        // "leftbottom" and "rightbottom" run top to bottom
  kBackground,  // "leftbottom": top-right to bottom-left; "rightbottom": top-left to bottom-right
};

// The start and end points of a linear gradient over rect for a direction text: "<n>deg" (the
// angle, 0 bottom to top, 90 left to right), "hor" (any case) left to right, the diagonals as
// asked, anything else top to bottom. False when "deg" has nothing before it.
bool GradientEndPoints(const SkRect& rect, const uifw::CUIString& direction,
                       GradientDiagonals diagonals, SkPoint points[2]);

// Fills rect with a mirrored linear gradient of the colours (not empty; one colour fills flat)
// in the direction's geometry, alpha 255 x opacity. Positions count only when there is one per
// colour; otherwise the stops are spaced evenly. False, drawing nothing, for an empty angle.
bool FillLinearGradientRect(SkCanvas* canvas, const std::vector<SkColor>& colors,
                            const SkRect& rect, const uifw::CUIString& direction, float opacity,
                            const std::vector<float>& positions);

// Places a rectangle of size inside item by the align words ("left", "center", "right", "top",
// "vcenter", "bottom", separated by "|"), starting from *rect, then moves it by the padding and
// clamps right and bottom to the item. Always true.
bool AlignImageRect(const RECT& item, SIZE size, const uifw::CUIString& align, const RECT& padding,
                    RECT* rect);

// Draws an image attribute text into the item rectangle on pm's canvas. False when the clip
// test fails, the image cannot be loaded, or the window has no canvas (the caller then paints
// the image with GDI).
bool SkiaDrawImage(uifw::CPaintManagerUI* pm, HDC hdc, const RECT& item, const RECT& paint,
                   LPCTSTR image, const ImageDrawOptions& options);

// Draws the whole bitmap into the item rectangle on pm's canvas, alpha 255 x opacity, the way
// SkiaDrawImage draws an image; the last three arguments mean what the first three fields of
// ImageDrawOptions mean. False when the clip test fails, the bitmap has no pixels or the window
// has no canvas.
bool DrawSkBitmap(uifw::CPaintManagerUI* pm, HDC hdc, const RECT& item, const RECT& paint,
                  const SkBitmap& bitmap, int clipToItem, float opacity, bool mirrorWithLayout);

}  // namespace uiext
