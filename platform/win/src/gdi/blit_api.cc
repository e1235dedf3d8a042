// GDI calls that move pixels: BitBlt, StretchBlt, AlphaBlend and GradientFill.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gdi/device_context.h"
#include "gdi/saturate.h"
#include "win/gdi.h"

using win_gdi::Bitmap;
using win_gdi::DeviceContext;
using win_gdi::Saturate;

namespace {

// (value + 127) / 255 for value in [0, 255 * 255]: rounded division by 255.
inline uint32_t Div255(uint32_t value) { return (value + 127) / 255; }

RECT DeviceRect(DeviceContext& context, int x, int y, int width, int height) {
  const POINT offset = context.DeviceOffset();
  const int64_t left = int64_t{x} + offset.x;
  const int64_t top = int64_t{y} + offset.y;
  return RECT{Saturate(left), Saturate(top), Saturate(left + width), Saturate(top + height)};
}

// The smallest rectangle holding all of `parts` (which is not empty).
RECT Bounds(const std::vector<RECT>& parts) {
  RECT bounds = parts.front();
  for (const RECT& part : parts) {
    bounds = RECT{std::min(bounds.left, part.left), std::min(bounds.top, part.top),
                  std::max(bounds.right, part.right), std::max(bounds.bottom, part.bottom)};
  }
  return bounds;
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
                    size_t{4} * bitmap.width());
      }
    }
  }
  const uint32_t* Row(int y) const {
    return copy_.empty() ? bitmap_.Row(y) : &copy_[static_cast<size_t>(y) * bitmap_.width()];
  }

 private:
  Bitmap& bitmap_;
  std::vector<uint32_t> copy_;
};

// An unscaled, unmirrored copy, a row at a time. Within one bitmap, rows and then runs go in the
// order that reads every pixel before it is overwritten.
void CopyRows(DeviceContext& destination, const RECT& device_rect, Bitmap& source, int64_t source_x,
              int64_t source_y) {
  const int64_t dx = source_x - device_rect.left;
  const int64_t dy = source_y - device_rect.top;
  // Only destination pixels whose source pixel exists.
  const RECT bounded = {Saturate(std::max<int64_t>(device_rect.left, -dx)),
                        Saturate(std::max<int64_t>(device_rect.top, -dy)),
                        Saturate(std::min<int64_t>(device_rect.right, source.width() - dx)),
                        Saturate(std::min<int64_t>(device_rect.bottom, source.height() - dy))};
  if (bounded.left >= bounded.right || bounded.top >= bounded.bottom) return;
  std::vector<RECT> parts = destination.VisibleRects(bounded);
  if (parts.empty()) return;
  std::sort(parts.begin(), parts.end(), [dx](const RECT& a, const RECT& b) {
    return dx >= 0 ? a.left < b.left : a.left > b.left;
  });
  Bitmap& target = *destination.bitmap();
  source.Flush();
  target.Flush();
  const RECT bounds = Bounds(parts);
  for (int step = 0; step < bounds.bottom - bounds.top; ++step) {
    const int y = dy >= 0 ? bounds.top + step : bounds.bottom - 1 - step;
    const uint32_t* in = source.Row(static_cast<int>(y + dy));
    uint32_t* out = target.Row(y);
    for (const RECT& part : parts) {
      if (y < part.top || y >= part.bottom) continue;
      std::memmove(out + part.left, in + (part.left + dx),
                   size_t{4} * static_cast<size_t>(part.right - part.left));
    }
  }
  target.MarkDirty();
}

// Averaging weights of one destination pixel add up to exactly this.
constexpr int kWeightBits = 14;
constexpr uint32_t kWeightOne = 1u << kWeightBits;

// Which source pixels the destination pixels [begin, end) of one axis show; outside that range
// they show none. Destination pixel `begin + i` reads source pixel first[i] (nearest) or, when
// averaging, source pixels first[i] onwards with weights[offset[i]] to weights[offset[i + 1] - 1].
struct AxisMap {
  int begin = 0;
  int end = 0;
  std::vector<int> first;
  std::vector<int> offset;
  std::vector<uint16_t> weights;
};

// The map of destination pixels [from, to) of an axis whose `count` pixels from `start` show
// source pixels [origin, origin + span) out of `limit`; a negative span runs backwards (a
// mirrored copy). Nearest samples the centre; averaging weighs every source pixel by how much of
// it the destination pixel covers. Positions are exact integers in 1/count of a source pixel.
AxisMap MapAxis(int start, int64_t count, int from, int to, int64_t origin, int span, int limit,
                bool average) {
  AxisMap map;
  map.begin = to;
  map.end = to;
  const int64_t length = std::abs(int64_t{span});
  const int64_t base = span < 0 ? origin + span : origin;
  // Source pixels exist for j in [low, high), counted from base.
  const int64_t low = -base;
  const int64_t high = limit - base;
  if (average) map.offset.push_back(0);
  std::vector<int64_t> cover;
  for (int d = from; d < to; ++d) {
    const int64_t i = int64_t{d} - start;
    const int64_t k = span < 0 ? count - 1 - i : i;
    int64_t j0 = (2 * k + 1) * length / (2 * count);
    int64_t j1 = j0;
    const int64_t lo = k * length;
    const int64_t hi = lo + length;
    if (average) {
      j0 = std::max(lo / count, low);
      j1 = std::min((hi - 1) / count, high - 1);
    }
    if (j0 > j1 || j0 < low || j1 >= high) continue;
    if (map.first.empty()) map.begin = d;
    map.end = d + 1;
    map.first.push_back(static_cast<int>(base + j0));
    if (!average) continue;
    // Cumulative rounding keeps the sum exact, and every weight within one step of the truth.
    cover.clear();
    int64_t total = 0;
    for (int64_t j = j0; j <= j1; ++j) {
      cover.push_back(std::min((j + 1) * count, hi) - std::max(j * count, lo));
      total += cover.back();
    }
    int64_t sum = 0;
    uint32_t given = 0;
    for (const int64_t c : cover) {
      sum += c;
      const auto reached = static_cast<uint32_t>((sum * kWeightOne + total / 2) / total);
      map.weights.push_back(static_cast<uint16_t>(reached - given));
      given = reached;
    }
    map.offset.push_back(static_cast<int>(map.weights.size()));
  }
  return map;
}

// The visible destination pixels that show a source pixel, per part of the clip.
std::vector<RECT> MappedParts(const std::vector<RECT>& parts, const AxisMap& columns,
                              const AxisMap& rows) {
  std::vector<RECT> mapped;
  for (const RECT& part : parts) {
    const RECT shown = {std::max<int>(part.left, columns.begin),
                        std::max<int>(part.top, rows.begin), std::min<int>(part.right, columns.end),
                        std::min<int>(part.bottom, rows.end)};
    if (shown.left < shown.right && shown.top < shown.bottom) mapped.push_back(shown);
  }
  return mapped;
}

// A stretched copy averaging the source pixels each destination pixel covers: a horizontal pass
// per source row, kept for the next destination row, then a vertical pass over those rows.
// Channels stay integers: 8.8 fixed point between the passes.
void Resample(DeviceContext& destination, const RECT& device_rect, Bitmap& source, int64_t source_x,
              int64_t source_y, int source_width, int source_height) {
  const std::vector<RECT> visible = destination.VisibleRects(device_rect);
  if (visible.empty()) return;
  const RECT bounds = Bounds(visible);
  const AxisMap columns =
      MapAxis(device_rect.left, int64_t{device_rect.right} - device_rect.left, bounds.left,
              bounds.right, source_x, source_width, source.width(), /*average=*/true);
  const AxisMap rows =
      MapAxis(device_rect.top, int64_t{device_rect.bottom} - device_rect.top, bounds.top,
              bounds.bottom, source_y, source_height, source.height(), /*average=*/true);
  Bitmap& target = *destination.bitmap();
  SourcePixels pixels(source, &source == &target);
  target.Flush();
  // Two cached horizontal rows suffice: destination rows walk the source rows in one direction
  // and share at most their last one with the next.
  std::vector<uint16_t> horizontal[2];
  std::vector<uint32_t> sums;
  for (const RECT& part : MappedParts(visible, columns, rows)) {
    const int width = part.right - part.left;
    int cached[2] = {-1, -1};
    for (std::vector<uint16_t>& line : horizontal) line.resize(size_t{4} * width);
    sums.resize(size_t{4} * width);
    auto horizontal_row = [&](int source_row) -> const uint16_t* {
      uint16_t* line = horizontal[source_row & 1].data();
      if (cached[source_row & 1] == source_row) return line;
      cached[source_row & 1] = source_row;
      const uint32_t* in = pixels.Row(source_row);
      for (int x = part.left; x < part.right; ++x) {
        const int column = x - columns.begin;
        const uint16_t* weight = &columns.weights[columns.offset[column]];
        const uint16_t* weight_end = &columns.weights[0] + columns.offset[column + 1];
        const uint32_t* pixel = in + columns.first[column];
        // Blue and red in one 64-bit word, green and alpha in another: 32 bits a channel.
        uint64_t blue_red = 0;
        uint64_t green_alpha = 0;
        for (; weight != weight_end; ++weight, ++pixel) {
          const uint64_t p = *pixel;
          blue_red += *weight * ((p & 0xFF) | (p & 0xFF0000) << 16);
          green_alpha += *weight * ((p >> 8 & 0xFF) | (p & 0xFF000000) << 8);
        }
        constexpr int kShift = kWeightBits - 8;
        constexpr uint64_t kHalf = uint64_t{1} << (kShift - 1);
        uint16_t* out = line + size_t{4} * (x - part.left);
        out[0] = static_cast<uint16_t>(((blue_red & 0xFFFFFFFF) + kHalf) >> kShift);
        out[1] = static_cast<uint16_t>(((green_alpha & 0xFFFFFFFF) + kHalf) >> kShift);
        out[2] = static_cast<uint16_t>(((blue_red >> 32) + kHalf) >> kShift);
        out[3] = static_cast<uint16_t>(((green_alpha >> 32) + kHalf) >> kShift);
      }
      return line;
    };
    for (int y = part.top; y < part.bottom; ++y) {
      const int row = y - rows.begin;
      const int tap_begin = rows.offset[row];
      const int taps = rows.offset[row + 1] - tap_begin;
      constexpr int kShift = kWeightBits + 8;
      constexpr uint32_t kHalf = 1u << (kShift - 1);
      for (int n = 0; n < taps; ++n) {
        // Mirrored rows walk the source upwards: take their taps bottom first.
        const int tap = source_height < 0 ? taps - 1 - n : n;
        const uint16_t* line = horizontal_row(rows.first[row] + tap);
        // 16-bit factors let the compiler use widening 16-bit vector multiplies.
        const uint16_t weight = rows.weights[tap_begin + tap];
        uint32_t* sum = sums.data();
        if (n == 0) {
          for (size_t i = 0; i < sums.size(); ++i) sum[i] = kHalf + uint32_t{weight} * line[i];
        } else {
          for (size_t i = 0; i < sums.size(); ++i) sum[i] += uint32_t{weight} * line[i];
        }
      }
      uint32_t* out = target.Row(y) + part.left;
      for (int x = 0; x < width; ++x) {
        const uint32_t* sum = &sums[size_t{4} * x];
        out[x] = sum[0] >> kShift | (sum[1] >> kShift) << 8 | (sum[2] >> kShift) << 16 |
                 (sum[3] >> kShift) << 24;
      }
    }
  }
  target.MarkDirty();
}

// A stretched copy (StretchBlt) or blend (AlphaBlend) handing each visible destination pixel the
// source pixel at its centre.
template <typename Write>
void StretchNearest(DeviceContext& destination, const RECT& device_rect, Bitmap& source,
                    int64_t source_x, int64_t source_y, int source_width, int source_height,
                    Write write) {
  const std::vector<RECT> visible = destination.VisibleRects(device_rect);
  if (visible.empty()) return;
  const RECT bounds = Bounds(visible);
  const AxisMap columns =
      MapAxis(device_rect.left, int64_t{device_rect.right} - device_rect.left, bounds.left,
              bounds.right, source_x, source_width, source.width(), /*average=*/false);
  const AxisMap rows =
      MapAxis(device_rect.top, int64_t{device_rect.bottom} - device_rect.top, bounds.top,
              bounds.bottom, source_y, source_height, source.height(), /*average=*/false);
  Bitmap& target = *destination.bitmap();
  SourcePixels pixels(source, &source == &target);
  target.Flush();
  for (const RECT& part : MappedParts(visible, columns, rows)) {
    for (int y = part.top; y < part.bottom; ++y) {
      const uint32_t* in = pixels.Row(rows.first[y - rows.begin]);
      uint32_t* out = target.Row(y);
      for (int x = part.left; x < part.right; ++x)
        write(out[x], in[columns.first[x - columns.begin]]);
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
  if (width == 0 || height == 0 || source_width == 0 || source_height == 0) return TRUE;
  const POINT source_offset = from->DeviceOffset();
  const int64_t left = int64_t{source_x} + source_offset.x;
  const int64_t top = int64_t{source_y} + source_offset.y;
  const RECT device_rect = DeviceRect(*target, x, y, width, height);
  const bool resized =
      width != std::abs(int64_t{source_width}) || height != std::abs(int64_t{source_height});
  if (width == source_width && height == source_height) {
    CopyRows(*target, device_rect, *from->bitmap(), left, top);
  } else if (resized && target->stretch_mode() == HALFTONE) {
    // Halftone averages when the size changes; otherwise each pixel takes the nearest one.
    Resample(*target, device_rect, *from->bitmap(), left, top, source_width, source_height);
  } else {
    StretchNearest(*target, device_rect, *from->bitmap(), left, top, source_width, source_height,
                   Copy);
  }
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
  if (width == 0 || height == 0 || source_width == 0 || source_height == 0) return TRUE;
  StretchNearest(*target, DeviceRect(*target, x, y, width, height), *pixels, left, top,
                 source_width, source_height, write);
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
