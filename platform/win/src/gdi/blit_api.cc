// GDI calls that move pixels: BitBlt, StretchBlt, AlphaBlend and GradientFill.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "gdi/device_context.h"
#include "win/gdi.h"

using win_gdi::Bitmap;
using win_gdi::DeviceContext;

namespace {

// (value + 127) / 255 for value in [0, 255 * 255]: rounded division by 255.
inline uint32_t Div255(uint32_t value) { return (value + 127) / 255; }

RECT DeviceRect(DeviceContext& context, int x, int y, int width, int height) {
  const POINT offset = context.DeviceOffset();
  return RECT{x + offset.x, y + offset.y, x + offset.x + width, y + offset.y + height};
}

// A snapshot of source pixels, so that a bitmap copied onto itself reads what it held before.
class SourcePixels {
 public:
  SourcePixels(Bitmap& bitmap, bool copy) : bitmap_(bitmap) {
    bitmap.Flush();
    if (copy) {
      copy_.resize(static_cast<size_t>(bitmap.width()) * bitmap.height());
      for (int y = 0; y < bitmap.height(); ++y) {
        std::memcpy(&copy_[static_cast<size_t>(y) * bitmap.width()], bitmap.Row(y),
                    bitmap.width() * 4);
      }
    }
  }
  const uint32_t* Row(int y) const {
    return copy_.empty() ? bitmap_.Row(y) : &copy_[static_cast<size_t>(y) * bitmap_.width()];
  }
  int width() const { return bitmap_.width(); }
  int height() const { return bitmap_.height(); }

 private:
  Bitmap& bitmap_;
  std::vector<uint32_t> copy_;
};

// Contributions of source pixels to one destination pixel along one axis.
struct Tap {
  int source;
  double weight;
};

// For each of `count` destination pixels, the source pixels of [origin, origin + span) it shows;
// a negative span runs backwards (a mirrored copy). Nearest samples the centre; averaging
// weighs every source pixel by how much of it the destination pixel covers.
std::vector<std::vector<Tap>> AxisTaps(int count, int origin, int span, int limit, bool average) {
  std::vector<std::vector<Tap>> taps(count);
  const double step = static_cast<double>(std::abs(span)) / count;
  for (int i = 0; i < count; ++i) {
    double from = i * step;
    double to = (i + 1) * step;
    if (span < 0) {
      from = -span - (i + 1) * step;
      to = -span - i * step;
    }
    const int base = span < 0 ? origin + span : origin;
    if (!average) {
      const int source = base + static_cast<int>(std::floor((from + to) / 2));
      if (source >= 0 && source < limit) taps[i].push_back(Tap{source, 1});
      continue;
    }
    for (int j = static_cast<int>(std::floor(from)); j < to; ++j) {
      const double weight = std::min<double>(j + 1, to) - std::max<double>(j, from);
      const int source = base + j;
      if (weight > 1e-9 && source >= 0 && source < limit) taps[i].push_back(Tap{source, weight});
    }
  }
  return taps;
}

// Shared by StretchBlt and AlphaBlend: maps the destination rectangle onto the source one and
// hands each visible destination pixel its (weighted) source colour.
template <typename Write>
void Stretch(DeviceContext& destination, const RECT& device_rect, Bitmap& source, int source_x,
             int source_y, int source_width, int source_height, bool average, Write write) {
  const int width = device_rect.right - device_rect.left;
  const int height = device_rect.bottom - device_rect.top;
  if (width <= 0 || height <= 0 || source_width == 0 || source_height == 0) return;
  const auto columns = AxisTaps(width, source_x, source_width, source.width(), average);
  const auto rows = AxisTaps(height, source_y, source_height, source.height(), average);
  Bitmap& target = *destination.bitmap();
  SourcePixels pixels(source, &source == &target);
  target.Flush();
  for (const RECT& part : destination.VisibleRects(device_rect)) {
    for (int y = part.top; y < part.bottom; ++y) {
      const auto& row_taps = rows[y - device_rect.top];
      if (row_taps.empty()) continue;
      uint32_t* out = target.Row(y);
      for (int x = part.left; x < part.right; ++x) {
        const auto& column_taps = columns[x - device_rect.left];
        if (column_taps.empty()) continue;
        if (row_taps.size() == 1 && column_taps.size() == 1) {
          write(out[x], pixels.Row(row_taps[0].source)[column_taps[0].source]);
          continue;
        }
        double sum[4] = {0, 0, 0, 0};
        double total = 0;
        for (const Tap& row : row_taps) {
          const uint32_t* in = pixels.Row(row.source);
          for (const Tap& column : column_taps) {
            const double weight = row.weight * column.weight;
            const uint32_t pixel = in[column.source];
            for (int c = 0; c < 4; ++c) sum[c] += weight * ((pixel >> (8 * c)) & 0xFF);
            total += weight;
          }
        }
        uint32_t averaged = 0;
        for (int c = 0; c < 4; ++c) {
          const auto channel = static_cast<uint32_t>(std::lround(sum[c] / total));
          averaged |= std::min<uint32_t>(channel, 255) << (8 * c);
        }
        write(out[x], averaged);
      }
    }
  }
  target.MarkDirty();
}

void Copy(uint32_t& out, uint32_t in) { out = in; }

}  // namespace

BOOL WINAPI BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
                   int source_y, DWORD rop) {
  return StretchBlt(destination, x, y, width, height, source, source_x, source_y, width, height,
                    rop);
}

BOOL WINAPI StretchBlt(HDC destination, int x, int y, int width, int height, HDC source,
                       int source_x, int source_y, int source_width, int source_height, DWORD rop) {
  DeviceContext* target = DeviceContext::FromHandle(destination);
  DeviceContext* from = DeviceContext::FromHandle(source);
  if (!target || !from || rop != SRCCOPY) return FALSE;
  // Window DCs have no pixels: copying to or from them changes nothing.
  if (!target->bitmap() || !from->bitmap()) return TRUE;
  // A negative destination extent mirrors: fold it into the source extent.
  if (width < 0) {
    x += width;
    width = -width;
    source_x += source_width;
    source_width = -source_width;
  }
  if (height < 0) {
    y += height;
    height = -height;
    source_y += source_height;
    source_height = -source_height;
  }
  const POINT source_offset = from->DeviceOffset();
  // Same size copies whole pixels; halftone averages when the size changes, else nearest.
  const bool average = target->stretch_mode() == HALFTONE &&
                       (width != std::abs(source_width) || height != std::abs(source_height));
  Stretch(*target, DeviceRect(*target, x, y, width, height), *from->bitmap(),
          source_x + source_offset.x, source_y + source_offset.y, source_width, source_height,
          average, Copy);
  return TRUE;
}

BOOL WINAPI AlphaBlend(HDC destination, int x, int y, int width, int height, HDC source,
                       int source_x, int source_y, int source_width, int source_height,
                       BLENDFUNCTION blend) {
  DeviceContext* target = DeviceContext::FromHandle(destination);
  DeviceContext* from = DeviceContext::FromHandle(source);
  if (!target || !from || blend.BlendOp != AC_SRC_OVER) return FALSE;
  if (width < 0 || height < 0 || source_width < 0 || source_height < 0) return FALSE;
  Bitmap* pixels = from->bitmap();
  if (!pixels) return FALSE;
  const POINT source_offset = from->DeviceOffset();
  const int64_t left = int64_t{source_x} + source_offset.x;
  const int64_t top = int64_t{source_y} + source_offset.y;
  // The source rectangle must lie inside the source bitmap.
  if (left < 0 || top < 0 || left + source_width > pixels->width() ||
      top + source_height > pixels->height()) {
    return FALSE;
  }
  if (!target->bitmap()) return TRUE;
  const uint32_t constant = blend.SourceConstantAlpha;
  const bool per_pixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
  auto write = [constant, per_pixel](uint32_t& out, uint32_t in) {
    // Premultiplied source over destination: d = s * C + d * (1 - coverage).
    const uint32_t coverage = per_pixel ? Div255((in >> 24) * constant) : constant;
    uint32_t result = 0;
    for (int c = 0; c < 32; c += 8) {
      const uint32_t s = Div255(((in >> c) & 0xFF) * constant);
      const uint32_t d = Div255(((out >> c) & 0xFF) * (255 - coverage));
      result |= std::min<uint32_t>(s + d, 255) << c;
    }
    out = result;
  };
  Stretch(*target, DeviceRect(*target, x, y, width, height), *pixels, static_cast<int>(left),
          static_cast<int>(top), source_width, source_height, /*average=*/false, write);
  return TRUE;
}

BOOL WINAPI GradientFill(HDC dc, PTRIVERTEX vertices, ULONG vertex_count, PVOID mesh,
                         ULONG mesh_count, ULONG mode) {
  DeviceContext* context = DeviceContext::FromHandle(dc);
  if (!context || !vertices || !mesh) return FALSE;
  if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V) return FALSE;
  const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  for (ULONG i = 0; i < mesh_count; ++i) {
    if (rects[i].UpperLeft >= vertex_count || rects[i].LowerRight >= vertex_count) return FALSE;
  }
  Bitmap* target = context->bitmap();
  if (!target) return TRUE;
  const POINT offset = context->DeviceOffset();
  const bool horizontal = mode == GRADIENT_FILL_RECT_H;
  target->Flush();
  for (ULONG i = 0; i < mesh_count; ++i) {
    const TRIVERTEX* a = &vertices[rects[i].UpperLeft];
    const TRIVERTEX* b = &vertices[rects[i].LowerRight];
    const RECT area = {std::min(a->x, b->x) + offset.x, std::min(a->y, b->y) + offset.y,
                       std::max(a->x, b->x) + offset.x, std::max(a->y, b->y) + offset.y};
    // The colour runs from the vertex nearer the start of the gradient's axis.
    const bool swap = horizontal ? a->x > b->x : a->y > b->y;
    const TRIVERTEX& from = swap ? *b : *a;
    const TRIVERTEX& to = swap ? *a : *b;
    const int64_t length = horizontal ? area.right - area.left : area.bottom - area.top;
    auto colour_at = [&](int64_t step) {
      auto channel = [&](COLOR16 start, COLOR16 end) {
        const int64_t value = start + (int64_t{end} - start) * step / std::max<int64_t>(1, length);
        return static_cast<uint32_t>(value >> 8) & 0xFF;
      };
      // The vertex alpha is written as it is, like every channel.
      return channel(from.Blue, to.Blue) | channel(from.Green, to.Green) << 8 |
             channel(from.Red, to.Red) << 16 | channel(from.Alpha, to.Alpha) << 24;
    };
    for (const RECT& part : context->VisibleRects(area)) {
      for (int y = part.top; y < part.bottom; ++y) {
        uint32_t* out = target->Row(y);
        for (int x = part.left; x < part.right; ++x) {
          out[x] = colour_at(horizontal ? x - area.left : y - area.top);
        }
      }
    }
  }
  target->MarkDirty();
  return TRUE;
}
