// CClipRegion: the clip set around painting one item, put back when the painting scope ends.
#include "uiframework/render/clip_region.h"

namespace uifw {

namespace {

RECT Shifted(RECT rc, POINT by) {
  OffsetRect(&rc, by.x, by.y);
  return rc;
}

}  // namespace

CClipRegion::~CClipRegion() {
  if (hDC != nullptr && hOldRgn != nullptr) SelectClipRgn(hDC, hOldRgn);
  if (hOldRgn != nullptr) DeleteObject(hOldRgn);
  if (hRgn != nullptr) DeleteObject(hRgn);
}

POINT CClipRegion::Begin(HDC hDC, const RECT& rc, CClipRegion& clip) {
  // A record is generated once per scope; a second call must not leak the first regions.
  if (clip.hOldRgn != nullptr) DeleteObject(clip.hOldRgn);
  if (clip.hRgn != nullptr) DeleteObject(clip.hRgn);
  RECT box = {0, 0, 0, 0};
  GetClipBox(hDC, &box);
  POINT origin = {0, 0};
  GetViewportOrgEx(hDC, &origin);
  RECT old_box = Shifted(box, origin);
  clip.hOldRgn = CreateRectRgnIndirect(&old_box);
  clip.rcItem = Shifted(rc, origin);
  clip.hRgn = CreateRectRgnIndirect(&clip.rcItem);
  clip.hDC = hDC;
  return origin;
}

void CClipRegion::GenerateClip(HDC hDC, RECT rc, CClipRegion& clip) {
  Begin(hDC, rc, clip);
  ExtSelectClipRgn(hDC, clip.hRgn, RGN_AND);
}

void CClipRegion::GenerateRoundClip(HDC hDC, RECT rc, RECT rcItem, int width, int height,
                                    CClipRegion& clip) {
  POINT origin = Begin(hDC, rc, clip);
  RECT item = Shifted(rcItem, origin);
  HRGN round =
      CreateRoundRectRgn(item.left, item.top, item.right + 1, item.bottom + 1, width, height);
  if (round != nullptr) {
    CombineRgn(clip.hRgn, clip.hRgn, round, RGN_AND);
    DeleteObject(round);
  }
  ExtSelectClipRgn(hDC, clip.hRgn, RGN_AND);
}

void CClipRegion::UseOldClipBegin(HDC hDC, CClipRegion& clip) { SelectClipRgn(hDC, clip.hOldRgn); }

void CClipRegion::UseOldClipEnd(HDC hDC, CClipRegion& clip) { SelectClipRgn(hDC, clip.hRgn); }

}  // namespace uifw
