// GDI calls that draw with pens and brushes: lines, rectangles and rectangle fills.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "gdi/device_context.h"
#include "gdi/saturate.h"
#include "win/gdi.h"

using win_gdi::DeviceContext;
using win_gdi::ObjectTable;
using win_gdi::Pen;
using win_gdi::Saturate;

namespace {

// A one-pixel pen draws aliased pixels from the start point up to, not including, the end point,
// following the pen's dash pattern.
void DrawThinLine(DeviceContext& context, const Pen& pen, POINT from, POINT to) {
  const POINT offset = context.DeviceOffset();
  int x = from.x + offset.x, y = from.y + offset.y;
  const int end_x = to.x + offset.x, end_y = to.y + offset.y;
  // Bresenham's line with dy kept negative, so one error term serves all directions. From (0,0) to
  // (3,1): dx 3, dy -1, error 2; it visits (0,0), (1,0) and (2,1), then stops on reaching (3,1),
  // which stays undrawn.
  const int dx = std::abs(end_x - x), dy = -std::abs(end_y - y);
  const int step_x = x < end_x ? 1 : -1, step_y = y < end_y ? 1 : -1;
  const uint32_t pixel = win_gdi::OpaquePixel(pen.color());
  const auto& dashes = pen.dashes();
  double dash_total = 0;
  for (double length : dashes) dash_total += length;
  win_gdi::Bitmap& target = *context.bitmap();
  // The loop writes rows directly rather than through Cairo, so the writes stay between Flush and
  // MarkDirty.
  target.Flush();
  int error = dx + dy;
  for (int index = 0; x != end_x || y != end_y; ++index) {
    bool on = true;
    if (!dashes.empty()) {
      // Finds the dash entry this pixel falls in; even entries are on, odd ones off. With {18, 6},
      // index 20 passes the 18 and lands in entry 1, a gap, while index 24 wraps to 0 and is on.
      // The remainder is below the total, so the walk ends inside the array.
      double position = std::fmod(index, dash_total);
      size_t segment = 0;
      while (position >= dashes[segment]) position -= dashes[segment++];
      on = segment % 2 == 0;
    }
    // A hidden pixel still advances the index and the error, so clipping shifts neither the dashes
    // nor the path.
    if (on && context.PixelVisible(x, y)) target.Row(y)[x] = pixel;
    // Taken once, before either step changes the error: both tests must see the same value, and
    // when both pass the move is diagonal.
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += step_x;
    }
    if (doubled <= dx) {
      error += dx;
      y += step_y;
    }
  }
  target.MarkDirty();
}

// Wider pens draw a solid stroke with round ends and joins, centred on the pixel path.
void StrokeWide(DeviceContext& context, const Pen& pen, const POINT* points, int count,
                bool closed) {
  auto cr = context.CreateCairo();
  if (!cr) return;
  cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr.get(), pen.width());
  cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
  const COLORREF color = pen.color();
  cairo_set_source_rgb(cr.get(), GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                       GetBValue(color) / 255.0);
  for (int i = 0; i < count; ++i) {
    // Half a pixel moves each point to its pixel's centre. The first call has no current point, so
    // Cairo treats it as a move.
    cairo_line_to(cr.get(), points[i].x + 0.5, points[i].y + 0.5);
  }
  // Closing gives the last corner a join instead of two caps.
  if (closed) cairo_close_path(cr.get());
  cairo_stroke(cr.get());
}

void DrawLine(DeviceContext& context, POINT from, POINT to) {
  const Pen& pen = context.pen();
  // DrawThinLine dereferences the bitmap unchecked, so a DC without one must stop here.
  if (pen.null() || !context.bitmap()) return;
  if (pen.width() <= 1) {
    DrawThinLine(context, pen, from, to);
  } else {
    const POINT points[] = {from, to};
    StrokeWide(context, pen, points, 2, false);
  }
}

}  // namespace

BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  DeviceContext* context = DeviceContext::FromHandle(dc);
  if (!context) return FALSE;
  const POINT old = context->SetCurrentPosition(POINT{x, y});
  if (previous) *previous = old;
  return TRUE;
}

BOOL WINAPI LineTo(HDC dc, int x, int y) {
  DeviceContext* context = DeviceContext::FromHandle(dc);
  if (!context) return FALSE;
  // Draws from the old position before it is replaced. The end pixel is left out, so a following
  // LineTo starts on it and consecutive thin lines don't draw it twice.
  DrawLine(*context, context->current_position(), POINT{x, y});
  context->SetCurrentPosition(POINT{x, y});
  return TRUE;
}

BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* context = DeviceContext::FromHandle(dc);
  if (!context) return FALSE;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Too small to have an outline with distinct sides; nothing is drawn, but the call succeeds.
  if (right - left < 2 || bottom - top < 2) return TRUE;
  const Pen& pen = context->pen();
  // Without a pen the filled area is one pixel smaller, as on the real system.
  if (!context->brush().null()) {
    const RECT fill =
        pen.null() ? RECT{left, top, right - 1, bottom - 1} : RECT{left, top, right, bottom};
    context->FillOpaque(fill, context->brush().color());
  }
  if (pen.null() || !context->bitmap()) return TRUE;
  // Right and bottom are exclusive: for (0, 0, 10, 5) the outline runs through columns 0 to 9 and
  // rows 0 to 4. The repeated first corner gives the thin loop its fourth side; the wide stroke
  // passes four points and closes the path itself.
  const POINT corners[] = {
      {left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
  if (pen.width() <= 1) {
    // Each side omits its end pixel, which the next side draws as its start. The dash pattern
    // restarts at every corner.
    for (int i = 0; i < 4; ++i) DrawThinLine(*context, pen, corners[i], corners[i + 1]);
  } else {
    StrokeWide(*context, pen, corners, 4, true);
  }
  return TRUE;
}

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* context = DeviceContext::FromHandle(dc);
  auto found = ObjectTable::Get().Find<win_gdi::Brush>(brush);
  if (!context || !rect || !found) return 0;
  context->FillWithBrush(*rect, *found);
  return 1;
}

BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  DeviceContext* context = DeviceContext::FromHandle(dc);
  if (!context || rop != PATCOPY) return FALSE;
  // A negative extent runs from the other side.
  const int64_t left = std::min<int64_t>(x, int64_t{x} + width);
  // Summed in 64 bits, as y + height may exceed int. With y 10 and height -4, top is 6 and the
  // bottom edge below is 10.
  const int64_t top = std::min<int64_t>(y, int64_t{y} + height);
  context->FillWithBrush(
      RECT{Saturate(left), Saturate(top), Saturate(left + std::abs(int64_t{width})),
           Saturate(top + std::abs(int64_t{height}))},
      context->brush());
  return TRUE;
}
