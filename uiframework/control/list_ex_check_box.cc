// ListExCheckBox: state bits follow the mouse; a release inside a pressed box toggles it.
#include "uiframework/control/list_ex_check_box.h"

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/saturate.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// Turns mouse events into the state bits of a check box and picks the image to paint from those
// bits. A press inside captures the box, and only a release inside while captured toggles it.
// HandleEvent and Paint take the box rectangle from the caller, and GetRect derives one from an
// item's rectangle. The EventResult tells the caller whether to repaint or also to announce a new
// checked state.
void SetBits(UINT& state, UINT bits, bool set) {
  if (set) {
    state |= bits;
  } else {
    state &= ~bits;
  }
}

}  // namespace

bool ListExCheckBox::SetAttribute(LPCTSTR name, LPCTSTR value) {
  static constexpr LPCTSTR kImageKeys[] = {L"checkboxnormalimage",   L"checkboxhotimage",
                                           L"checkboxpushedimage",   L"checkboxfocusedimage",
                                           L"checkboxdisabledimage", L"checkboxselectedimage",
                                           L"checkboxforeimage"};
  if (CompareNoCaseAscii(name, L"checkboxwidth") == 0) {
    SetWidth(ParseIntValue(value));
    return true;
  }
  if (CompareNoCaseAscii(name, L"checkboxheight") == 0) {
    SetHeight(ParseIntValue(value));
    return true;
  }
  // The index serves both arrays, so kImageKeys must follow the order of the Image enum:
  // checkboxselectedimage is entry 5, as is kSelected. An image added to the enum without a key
  // would make this loop read past the table.
  for (int i = 0; i < kImageCount; ++i) {
    if (CompareNoCaseAscii(name, kImageKeys[i]) == 0) {
      images_[i] = value;
      return true;
    }
  }
  return false;
}

void ListExCheckBox::SetWidth(int width) {
  if (width >= 0) width_ = width;
}

void ListExCheckBox::SetHeight(int height) {
  if (height >= 0) height_ = height;
}

RECT ListExCheckBox::GetRect(const RECT& item) const {
  const long long left = static_cast<long long>(item.left) + 6;
  // An item from 10 to 40 with a box 16 high gives 10 + (30 - 16) / 2 = 17 as the top. A box
  // taller than the item sticks out above and below.
  const long long top = item.top + (static_cast<long long>(item.bottom) - item.top - height_) / 2;
  return SaturatedRect(left, top, left + width_, top + height_);
}

bool ListExCheckBox::SetCheck(bool checked) {
  if (checked == checked_) return false;
  checked_ = checked;
  // Paint reads the bit and IsChecked the flag, so the two must change together.
  SetBits(state_, kChecked, checked);
  return true;
}

ListExCheckBox::EventResult ListExCheckBox::HandleEvent(const ControlEvent& event, const RECT& box,
                                                        bool hot_on_move) {
  const bool inside = ::PtInRect(&box, event.ptMouse) != FALSE;
  const bool captured = (state_ & kCaptured) != 0;
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      // A press outside sets no capture, so its release is ignored even if it ends inside the box.
      // A double click counts as a press, and the release after it toggles again.
      if (!inside) return EventResult::kIgnored;
      state_ |= kPushed | kCaptured;
      return EventResult::kChanged;
    case UIEVENT_MOUSEMOVE:
      if (captured) {
        // During a capture, leaving the box lifts the pushed bit and coming back restores it; the
        // hot bit is not touched by moves.
        SetBits(state_, kPushed, inside);
      } else if (hot_on_move) {
        SetBits(state_, kHot, inside);
      } else {
        return EventResult::kIgnored;
      }
      return EventResult::kChanged;
    case UIEVENT_BUTTONUP: {
      if (!captured) return EventResult::kIgnored;
      // SetCheck runs only for a release inside. A release outside cancels the press but still
      // returns kChanged, as the bits change.
      const bool toggled = inside && SetCheck(!checked_);
      state_ &= ~(kPushed | kCaptured);
      return toggled ? EventResult::kToggled : EventResult::kChanged;
    }
    case UIEVENT_MOUSEENTER:
      if (!inside) return EventResult::kIgnored;
      state_ |= kHot;
      return EventResult::kChanged;
    case UIEVENT_MOUSELEAVE:
      state_ &= ~kHot;
      return EventResult::kChanged;
    default:
      return EventResult::kIgnored;
  }
}

bool ListExCheckBox::DrawImage(HDC hDC, CPaintManagerUI* manager, const RECT& paint,
                               const RECT& box, const CUIString& image) {
  if (image.IsEmpty()) return false;
  return CDrawEngine::DrawImageString(hDC, manager, box, paint, image.GetData());
}

bool ListExCheckBox::Paint(HDC hDC, CPaintManagerUI* manager, const RECT& paint, const RECT& box,
                           bool focused, bool enabled) {
  // A pressed box looks like a hot one: the pushed image is never chosen.
  state_ &= ~kPushed;
  // When the selected image draws, the state and normal images are skipped and only the fore image
  // follows. If it is missing or fails, a checked box is painted like an unchecked one.
  const bool checked_drawn =
      (state_ & kChecked) != 0 && DrawImage(hDC, manager, paint, box, images_[kSelected]);
  if (!checked_drawn) {
    SetBits(state_, kFocused, focused);
    SetBits(state_, kDisabled, !enabled);
    // kImageCount stands for no state image. Only the strongest state gets a try: a box both
    // disabled and hot whose disabled image is empty falls back to the normal image, not the hot
    // one.
    Image state_image = kImageCount;
    if ((state_ & kDisabled) != 0) {
      state_image = kDisabledImage;
    } else if ((state_ & kPushed) != 0) {
      state_image = kPushedImage;
    } else if ((state_ & kHot) != 0) {
      state_image = kHotImage;
    } else if ((state_ & kFocused) != 0) {
      state_image = kFocusedImage;
    }
    if (state_image != kImageCount && DrawImage(hDC, manager, paint, box, images_[state_image])) {
      return true;
    }
    if (DrawImage(hDC, manager, paint, box, images_[kNormal])) return true;
  }
  DrawImage(hDC, manager, paint, box, images_[kFore]);
  return false;
}

}  // namespace uifw
