// Separator images of list header items, written at every scale and checked by their pixels.
#include <gtest/gtest.h>

#include "uiframework/core/paint_manager.h"
#include "uiframework/tests/cell_bitmap.h"
#include "uiframework/tests/dib_canvas.h"
#include "uiframework/tests/expect_rect.h"
#include "uiframework/tests/separator_images.h"

namespace uifw {

// Writes the red and green test bitmaps for separators at four scales, stops at the first failure
// and makes the folder the resource path only once the files are there; the second function paints
// a header and measures each colour.
bool WriteSeparatorImages(const ScopedTempFolder& dir) {
  for (const char* suffix : {"", "@125", "@150", "@200"}) {
    const std::string stem = dir.path().string() + "/";
    if (!WriteBandBitmap(stem + "right" + suffix + ".bmp", 6, 6, {0xFF0000}) ||
        !WriteBandBitmap(stem + "left" + suffix + ".bmp", 6, 6, {0x00FF00})) {
      return false;
    }
  }
  CPaintManagerUI::SetResourcePath((dir.path().wstring() + L"/").c_str());
  return true;
}

void ExpectSeparatorImages(CControlUI* header, const RECT& right, const RECT& left) {
  DibCanvas canvas(640, 360);
  canvas.Fill(0xFFFFFFFF);
  header->Paint(canvas.dc(), header->GetPos(), nullptr);
  for (const auto& [color, want] : {std::pair{0xFFFF0000u, right}, std::pair{0xFF00FF00u, left}}) {
    const DibCanvas::Extent drawn = canvas.ExtentOf(color);
    ExpectRect(drawn.bounds, want.left, want.top, want.right, want.bottom);
    // Bounds alone would accept gaps. A pixel count equal to the area shows the rectangle is
    // filled, with no pixel of the colour elsewhere.
    EXPECT_EQ(drawn.count, (want.right - want.left) * (want.bottom - want.top));
  }
}

}  // namespace uifw
