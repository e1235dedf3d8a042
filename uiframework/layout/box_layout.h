// What the horizontal and vertical layouts share: the arrangement along one axis and the
// separator with which the user resizes a layout by dragging.
#pragma once

#include <windows.h>

#include "uiframework/control/container.h"

namespace uifw {

enum class LayoutAxis { kHorizontal, kVertical };

// Places the visible children of `layout` in a row (kHorizontal) or a column (kVertical) inside
// the layout's position, then hands the content size to the layout's scroll bars.
void ArrangeBoxLayout(CContainerUI& layout, LayoutAxis axis);

// The drag separator at one edge of a layout. Its state word carries the button state bits
// (0x40 while dragging). The layout hands in its own position and fixed size, which a drag
// changes directly.
class LayoutSeparator {
 public:
  static constexpr UINT kDragging = 0x40;
  // The preview of the dragged separator: black at alpha 170.
  static constexpr DWORD kPreviewColor = 0xAA000000;

  explicit LayoutSeparator(LayoutAxis axis) : m_axis(axis) {}

  int GetSize() const { return m_iSepSize; }
  void SetSize(int size) { m_iSepSize = size; }
  bool IsImmMode() const { return m_bImmMode; }
  void SetImmMode(CContainerUI& layout, bool imm);
  UINT GetButtonState() const { return m_uButtonState; }

  // The separator's rectangle, from the drag rectangle while dragging when asked.
  RECT GetThumbRect(const RECT& item, bool use_new) const;
  UINT GetControlFlags(const CContainerUI& layout) const;
  // Handles the separator's events; false when the layout's container handling should run.
  bool DoEvent(CContainerUI& layout, RECT& item, SIZE& fixed, ControlEvent& event);
  void DoPostPaint(HDC hDC) const;

 private:
  bool IsDragging() const { return (m_uButtonState & kDragging) != 0; }
  // The dragged rectangle after a pointer move, or false when the move is ignored.
  bool DraggedRect(const CContainerUI& layout, POINT pt, int delta, RECT* dragged) const;

  LayoutAxis m_axis;
  int m_iSepSize = 0;
  UINT m_uButtonState = 0;
  POINT m_ptLastMouse = {0, 0};
  RECT m_rcNewPos = {0, 0, 0, 0};
  bool m_bImmMode = false;
};

}  // namespace uifw
