// The Skia image painters of Skia-painted controls: background, state and fore images, the cut
// selected images of options, the fore image of progress bars and the list item background.
#pragma once

#include <windows.h>

#include "SkCanvas.h"
#include "uiextension/views/skiacontrol/skia_control_fields.h"
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"
#include "uiframework/control/button.h"
#include "uiframework/control/control.h"
#include "uiframework/control/list_interfaces.h"
#include "uiframework/control/option.h"
#include "uiframework/control/progress.h"

namespace uiext {

// The options of every image a control draws: its shadow as the clip test, its opacity, its
// right-to-left setting and, with "imgblur", a blur filter whose one reference the draw takes.
ImageDrawOptions MakeImageDrawOptions(const SkiaControlFields& fields, uifw::CPaintManagerUI* pm);

// Draws image attribute texts into one control's position during one of its paints.
class SkiaImagePainter {
 public:
  // paint is the control's paint rectangle of this paint; all four are borrowed.
  SkiaImagePainter(const uifw::CControlUI& control, const SkiaControlFields& fields, HDC hdc,
                   const RECT& paint);

  // The text with the control's options and the modifier; false for an empty text or when
  // nothing was drawn.
  bool Draw(LPCTSTR image, LPCTSTR modify = nullptr) const;

  const uifw::CControlUI& control() const { return control_; }
  HDC hdc() const { return hdc_; }
  const RECT& paint() const { return paint_; }

 private:
  const uifw::CControlUI& control_;
  const SkiaControlFields& fields_;
  HDC hdc_;
  const RECT& paint_;
};

// The state images of a control; null or empty texts are never drawn.
struct StateImages {
  LPCTSTR normal = nullptr;
  LPCTSTR hot = nullptr;
  LPCTSTR pushed = nullptr;
  LPCTSTR focused = nullptr;
  LPCTSTR disabled = nullptr;
};

// The state bits brought up to date: focused follows the focus, disabled the enabled flag; with
// check_window, a disabled paint window keeps only the disabled bit.
UINT RefreshStateBits(const uifw::CControlUI& control, UINT state, bool check_window);

// The image of the first set state bit of disabled, pushed, hot and focused; the normal image
// when that one is empty or not drawn.
void PaintStateImages(const SkiaImagePainter& painter, UINT state, const StateImages& images);

// A button's state images, after refreshing its state bits.
void PaintButtonStateImages(const SkiaImagePainter& painter, uifw::CButtonUI& button);

// Cuts "selectedstateimage" into the selected, selected hot and selected pushed images, once:
// only while "selectedimage" is empty. The cells keep the state image's dest at markup scale,
// since they are scaled when they are drawn.
void CutSelectedStateImages(uifw::COptionUI& option);

// An option's selected images while it is selected, else its button state images.
void PaintOptionStateImages(const SkiaImagePainter& painter, uifw::COptionUI& option);

// "hotforeimage" while hot and not pushed, when it draws; else "foreimage".
void PaintButtonForeImage(const SkiaImagePainter& painter, uifw::CButtonUI& button);

// "selectedforeimage" while selected, when it draws; else the button's fore image.
void PaintOptionForeImage(const SkiaImagePainter& painter, uifw::COptionUI& option);

// Makes a progress range usable, in place: maximum above minimum, value inside the range.
void NormalizeProgressRange(int& min, int& max, int& value);

// The part of the bar that the value fills, relative to the item's top-left; the range must be
// normalised. Products are taken in 64 bits.
RECT ProgressFillRect(const RECT& item, int min, int max, int value, bool horizontal);

// Normalises the progress bar's range, then draws its "foreimage" over the filled part through
// the bar's modifier text, which is rewritten.
void PaintProgressForeImage(const SkiaImagePainter& painter, uifw::CProgressUI& progress);

// What the item background of a list element reads of the element.
struct ListItemState {
  const uifw::ListInfo* info = nullptr;
  int index = 0;
  bool selected = false;
  bool hot = false;
};

// The list element's background by state from its owner's item style (colour, image, lines),
// inside the paint clip unless fields says "clipchild". On every return the element's fore image
// is painted and the clip it opened closed. Nothing without a canvas.
void PaintListItemBk(SkCanvas* canvas, uifw::CControlUI& element, SkiaControlFields& fields,
                     const SkiaImagePainter& painter, const ListItemState& item);

}  // namespace uiext
