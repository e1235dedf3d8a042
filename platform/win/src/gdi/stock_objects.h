// The stock objects: shared, never deleted, and the initial selection of every DC.
#pragma once

#include <memory>

#include "gdi/bitmap.h"
#include "gdi/font.h"
#include "gdi/pen_brush.h"

namespace win_gdi {

// Null for an index that names no stock object.
HGDIOBJ StockObject(int index);
std::shared_ptr<Font> DefaultFont();
std::shared_ptr<Pen> DefaultPen();
std::shared_ptr<Brush> DefaultBrush();
// The handle a memory DC reports for the bitmap it starts with (it has no pixels to draw on).
HGDIOBJ DefaultBitmapHandle();

}  // namespace win_gdi
