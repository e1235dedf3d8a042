// GpFont: the GDI font behind a GDI+ Font or FontFamily, with its GDI+ style and size.
#pragma once

#include <memory>

#include "gdi/font.h"
#include "gdiplus/types.h"

namespace Gdiplus {

struct GpFont {
  std::shared_ptr<const win_gdi::Font> gdi_font;
  REAL em_pixels = 0;
  INT style = FontStyleRegular;
};

}  // namespace Gdiplus
