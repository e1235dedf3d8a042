// ListExCheckBox: the check box that a column header and the rows of an extended list draw in
// their checkable columns: its state, images, size, events and painting.
#pragma once

#include <windows.h>

#include "uiframework/utils/ui_string.h"

namespace uifw {

class CPaintManagerUI;
struct ControlEvent;

class ListExCheckBox {
 public:
  // Bits of the check box's state.
  static constexpr UINT kFocused = 0x01;
  static constexpr UINT kChecked = 0x02;
  static constexpr UINT kDisabled = 0x04;
  static constexpr UINT kHot = 0x08;
  static constexpr UINT kPushed = 0x10;
  static constexpr UINT kCaptured = 0x40;

  // What an event did to the box.
  enum class EventResult {
    kIgnored,  // not the box's business
    kChanged,  // its look changed: the owner repaints
    kToggled,  // a click through: the checked flag flipped, the owner tells and repaints
  };

  // Stores one of the check box keys; false for any other key.
  bool SetAttribute(LPCTSTR name, LPCTSTR value);

  // The box centred vertically 6 pixels right of the item's left edge.
  RECT GetRect(const RECT& item) const;

  // Stores the flag; false when it already held the value.
  bool SetCheck(bool checked);
  bool IsChecked() const { return checked_; }
  UINT GetState() const { return state_; }

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // Negative sizes are ignored.
  void SetWidth(int width);
  void SetHeight(int height);

  // Presses, releases, moves, enters and leaves over the box at `box`. Outside a capture a
  // move tracks the hot bit only when `hot_on_move` is set.
  EventResult HandleEvent(const ControlEvent& event, const RECT& box, bool hot_on_move);

  // Paints the box's image for its state into `box`; true when an image of the state ended the
  // painting, false when only the checked and fore images were drawn.
  bool Paint(HDC hDC, CPaintManagerUI* manager, const RECT& paint, const RECT& box, bool focused,
             bool enabled);

 private:
  enum Image {
    kNormal,
    kHotImage,
    kPushedImage,
    kFocusedImage,
    kDisabledImage,
    kSelected,
    kFore,
    kImageCount
  };
  static bool DrawImage(HDC hDC, CPaintManagerUI* manager, const RECT& paint, const RECT& box,
                        const CUIString& image);

  UINT state_ = 0;
  bool checked_ = false;
  CUIString images_[kImageCount];
  int width_ = 0;
  int height_ = 0;
};

}  // namespace uifw
