// CUIRect, CUIPoint and CUISize: the framework's geometry over the Windows records.
#include "uiframework/utils/ui_rect.h"

namespace uifw {

void CUIRect::Offset(int cx, int cy) { OffsetRect(this, cx, cy); }

void CUIRect::Deflate(int cx, int cy) { InflateRect(this, -cx, -cy); }

void CUIRect::ResetOffset() { Offset(-left, -top); }

void CUIRect::Union(const RECT& rc) {
  if (rc.left < left) left = rc.left;
  if (rc.top < top) top = rc.top;
  if (rc.right > right) right = rc.right;
  if (rc.bottom > bottom) bottom = rc.bottom;
}

}  // namespace uifw
