// CUIRect, CUIPoint and CUISize: the framework's geometry over the Windows records.
#pragma once

#include <windows.h>

namespace uifw {

class CUIPoint : public tagPOINT {
 public:
  CUIPoint() : tagPOINT{0, 0} {}
  CUIPoint(const POINT& src) : tagPOINT(src) {}
};

class CUISize : public tagSIZE {
 public:
  CUISize() : tagSIZE{0, 0} {}
  CUISize(const SIZE& src) : tagSIZE(src) {}
};

class CUIRect : public tagRECT {
 public:
  CUIRect() : tagRECT{0, 0, 0, 0} {}
  CUIRect(const RECT& src) : tagRECT(src) {}
  CUIRect(int left, int top, int right, int bottom) : tagRECT{left, top, right, bottom} {}

  int GetWidth() const { return right - left; }
  int GetHeight() const { return bottom - top; }
  void Offset(int cx, int cy);
  // Shrinks every side by cx and cy.
  void Deflate(int cx, int cy);
  // Moves the rectangle to 0,0 keeping its size.
  void ResetOffset();
  // Grows to cover `rc`; an empty rectangle counts like any other.
  void Union(const RECT& rc);
};

}  // namespace uifw
