// CClipRegion: the clip set around painting one item, put back when the painting scope ends.
#pragma once

#include <windows.h>

namespace uifw {

class CClipRegion {
 public:
  CClipRegion() = default;
  CClipRegion(const CClipRegion&) = delete;
  CClipRegion& operator=(const CClipRegion&) = delete;
  // Selects the previous clip again and deletes both regions.
  ~CClipRegion();

  // Narrows the DC's clip to `rc`; rectangles are logical, regions follow the viewport origin.
  static void GenerateClip(HDC hDC, RECT rc, CClipRegion& clip);
  // As GenerateClip, further narrowed to the item's rounded shape.
  static void GenerateRoundClip(HDC hDC, RECT rc, RECT rcItem, int width, int height,
                                CClipRegion& clip);
  // Paints outside the item between these two calls.
  static void UseOldClipBegin(HDC hDC, CClipRegion& clip);
  static void UseOldClipEnd(HDC hDC, CClipRegion& clip);

 private:
  // Records the previous clip and makes the item region of `rc`, both in device coordinates.
  static POINT Begin(HDC hDC, const RECT& rc, CClipRegion& clip);

  RECT rcItem = {0, 0, 0, 0};
  HDC hDC = nullptr;
  HRGN hRgn = nullptr;
  HRGN hOldRgn = nullptr;
};

}  // namespace uifw
