// Device contexts and the table of live DCs.
#include "gdi/device_context.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "gdi/stock_objects.h"

namespace win_gdi {
namespace {

// Window DCs have no surface; their extent only bounds the clip box.
struct DcTable {
  std::mutex mutex;
  std::unordered_map<HDC, std::unique_ptr<DeviceContext>> contexts;
};

// The table is allocated once, on first use, and never deleted, so code that still runs while the
// process exits can look up a DC without meeting a destroyed map or mutex.
DcTable& Dcs() {
  static DcTable* const table = new DcTable;
  return *table;
}

// Rectangles are half-open. Without overlap the result is all zeros, never an inverted rectangle:
// 0..10 and 10..20 across give left 10 and right 10, which counts as empty.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
  if (r.right <= r.left || r.bottom <= r.top) return RECT{0, 0, 0, 0};
  return r;
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Even a span from -kFar to kFar, 268435456, fits a 32-bit LONG, so widths taken from clamped
// coordinates cannot overflow.
constexpr LONG kFar = 1 << 27;
constexpr RECT kUnlimited = {-kFar, -kFar, kFar, kFar};

LONG ClampedCoordinate(int64_t value) {
  return static_cast<LONG>(std::clamp<int64_t>(value, -kFar, kFar));
}

// Writes `count` pixels of a pattern row of `width`, from its pixel `phase` on, repeating.
void RepeatRow(const uint32_t* pattern, int width, int phase, uint32_t* out, int count) {
  // `phase` must lie in 0..width-1. With width 3, phase 2 and count 8, this loop writes pattern
  // pixels 2, 0, 1; the copies below then add 3 and 2 pixels. When count is below width, this loop
  // alone fills the row.
  const int period = std::min(width, count);
  for (int i = 0, u = phase; i < period; ++i) {
    out[i] = pattern[u];
    if (++u == width) u = 0;
  }
  // What is written holds whole patterns: copying it doubles it and keeps that so.
  for (int done = period; done < count;) {
    // Capping n at `done` keeps source and destination from overlapping, which memcpy requires.
    const int n = std::min(done, count - done);
    std::memcpy(out + done, out, sizeof(uint32_t) * n);
    done += n;
  }
}

}  // namespace

void FlushingCairoDeleter::operator()(cairo_t* cr) const {
  // The flush comes first because the context may hold the last reference to its target.
  cairo_surface_flush(cairo_get_target(cr));
  cairo_destroy(cr);
}

HDC DeviceContext::CreateMemory() {
  std::unique_ptr<DeviceContext> dc(new DeviceContext(true, 1, 1));
  // The handle is the object's own address, so it is taken before the pointer moves into the table
  // and stays valid there: a rehash moves the unique_ptr, not the DC.
  HDC handle = dc->handle();
  std::lock_guard<std::mutex> lock(Dcs().mutex);
  Dcs().contexts[handle] = std::move(dc);
  return handle;
}

HDC DeviceContext::CreateForWindow(int width, int height) {
  std::unique_ptr<DeviceContext> dc(new DeviceContext(false, width, height));
  HDC handle = dc->handle();
  std::lock_guard<std::mutex> lock(Dcs().mutex);
  Dcs().contexts[handle] = std::move(dc);
  return handle;
}

// The handle is looked up, not cast back, so an unknown value yields null without being
// dereferenced.
DeviceContext* DeviceContext::FromHandle(HDC dc) {
  if (!dc) return nullptr;
  std::lock_guard<std::mutex> lock(Dcs().mutex);
  auto it = Dcs().contexts.find(dc);
  return it == Dcs().contexts.end() ? nullptr : it->second.get();
}

bool DeviceContext::Destroy(HDC dc) {
  // Declared outside the locked block so that the DC's destructor, which also lets go of its
  // bitmaps, runs after the mutex is released.
  std::unique_ptr<DeviceContext> doomed;
  {
    std::lock_guard<std::mutex> lock(Dcs().mutex);
    auto it = Dcs().contexts.find(dc);
    if (it == Dcs().contexts.end()) return false;
    doomed = std::move(it->second);
    Dcs().contexts.erase(it);
  }
  return true;
}

DeviceContext::DeviceContext(bool memory, int width, int height)
    : memory_(memory), window_width_(std::max(0, width)), window_height_(std::max(0, height)) {
  // Only the handle stands for the default bitmap; state_.bitmap stays null, which is how the
  // drawing methods know there is nothing to draw on.
  state_.bitmap_handle = DefaultBitmapHandle();
  state_.font = DefaultFont();
  state_.pen = DefaultPen();
  state_.brush = DefaultBrush();
}

DeviceContext::~DeviceContext() {
  // Saved states hold bitmaps too, so both loops of ownership end here; a flag left set would make
  // SelectBitmap refuse that bitmap in every other DC.
  if (state_.bitmap) state_.bitmap->set_selected(false);
  for (const State& saved : saved_) {
    if (saved.bitmap) saved.bitmap->set_selected(false);
  }
}

// The mapping is a pure shift without scaling. With viewport origin (10, 5) and window origin (3,
// 0) the offset is (7, 5), so logical (4, 4) lands on device (11, 9).
POINT DeviceContext::DeviceOffset() const {
  return POINT{state_.viewport_origin.x - state_.window_origin.x,
               state_.viewport_origin.y - state_.window_origin.y};
}

DrawingContext DeviceContext::CreateCairo() {
  cairo_surface_t* target = surface();
  if (!target) return nullptr;
  DrawingContext cr(cairo_create(target));
  if (clip()) {
    const cairo_region_t* region = clip()->get();
    // An empty clip region adds no rectangles, and clipping to the empty path then cuts away all
    // drawing, as it should.
    for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
      cairo_rectangle_int_t rect;
      cairo_region_get_rectangle(region, i, &rect);
      cairo_rectangle(cr.get(), rect.x, rect.y, rect.width, rect.height);
    }
    cairo_clip(cr.get());
  }
  const POINT offset = DeviceOffset();
  // The translation follows the clip because the region is in device coordinates; translating
  // first would shift the clip by the offset.
  cairo_translate(cr.get(), offset.x, offset.y);
  return cr;
}

std::vector<RECT> DeviceContext::VisibleRects(const RECT& device_rect) {
  std::vector<RECT> rects;
  if (!bitmap()) return rects;
  const RECT bounded = Intersect(device_rect, SurfaceBounds());
  if (IsEmpty(bounded)) return rects;
  if (!clip()) {
    rects.push_back(bounded);
    return rects;
  }
  const cairo_region_t* region = clip()->get();
  for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region, i, &r);
    // Region rectangles do not overlap one another, so callers touch each visible pixel once.
    const RECT part = Intersect(bounded, RECT{r.x, r.y, r.x + r.width, r.y + r.height});
    if (!IsEmpty(part)) rects.push_back(part);
  }
  return rects;
}

bool DeviceContext::PixelVisible(int device_x, int device_y) {
  if (!bitmap() || device_x < 0 || device_y < 0 || device_x >= bitmap()->width() ||
      device_y >= bitmap()->height()) {
    return false;
  }
  return !clip() || clip()->Contains(device_x, device_y);
}

void DeviceContext::FillOpaque(const RECT& logical, COLORREF color) {
  if (!bitmap()) return;
  const POINT offset = DeviceOffset();
  const RECT device = {logical.left + offset.x, logical.top + offset.y, logical.right + offset.x,
                       logical.bottom + offset.y};
  const uint32_t pixel = OpaquePixel(color);
  // Pending Cairo drawing has to reach the pixels before they are written directly, and MarkDirty
  // afterwards tells Cairo that they changed under it.
  bitmap()->Flush();
  for (const RECT& part : VisibleRects(device)) {
    for (int y = part.top; y < part.bottom; ++y) {
      std::fill(bitmap()->Row(y) + part.left, bitmap()->Row(y) + part.right, pixel);
    }
  }
  bitmap()->MarkDirty();
}

void DeviceContext::FillWithBrush(const RECT& logical, const Brush& brush) {
  if (brush.null() || !bitmap()) return;
  Bitmap* pattern = brush.pattern();
  if (!pattern) {
    FillOpaque(logical, brush.color());
    return;
  }
  const POINT offset = DeviceOffset();
  // The sums are made in 64 bits and clamped, so a huge logical rectangle cannot wrap around to
  // the wrong side of the surface.
  const RECT device = {ClampedCoordinate(int64_t{logical.left} + offset.x),
                       ClampedCoordinate(int64_t{logical.top} + offset.y),
                       ClampedCoordinate(int64_t{logical.right} + offset.x),
                       ClampedCoordinate(int64_t{logical.bottom} + offset.y)};
  // The pattern's top-left pixel lies on the brush origin, a device point, and on every point a
  // whole number of patterns away from it.
  auto phase = [](int64_t position, int64_t origin, int64_t size) {
    // The remainder of a negative number is negative in C++, hence the correction: position 0 with
    // origin 3 and size 8 gives -3, which becomes pattern pixel 5.
    const int64_t shift = (position - origin) % size;
    return static_cast<int>(shift < 0 ? shift + size : shift);
  };
  pattern->Flush();
  bitmap()->Flush();
  for (const RECT& part : VisibleRects(device)) {
    // Every row of a part starts at the same column, so the horizontal phase is computed once; the
    // vertical one changes with y.
    const int first_column = phase(part.left, state_.brush_origin.x, pattern->width());
    for (int y = part.top; y < part.bottom; ++y) {
      const uint32_t* in = pattern->Row(phase(y, state_.brush_origin.y, pattern->height()));
      RepeatRow(in, pattern->width(), first_column, bitmap()->Row(y) + part.left,
                part.right - part.left);
    }
  }
  bitmap()->MarkDirty();
}

// Call this after state_ and saved_ have their new contents: the flag is cleared only if neither
// still holds the bitmap.
void DeviceContext::ReleaseBitmapIfUnused(const std::shared_ptr<Bitmap>& bitmap) {
  if (!bitmap || bitmap == state_.bitmap) return;
  for (const State& saved : saved_) {
    if (saved.bitmap == bitmap) return;
  }
  bitmap->set_selected(false);
}

HGDIOBJ DeviceContext::SelectBitmap(std::shared_ptr<Bitmap> bitmap) {
  // Only memory DCs take bitmaps, and a bitmap sits in one DC at a time.
  if (!memory_) return nullptr;
  if (bitmap && bitmap != state_.bitmap && bitmap->selected()) return nullptr;
  HGDIOBJ previous = state_.bitmap_handle;
  // `old` keeps the bitmap alive until its flag is settled. Selecting the current bitmap again is
  // harmless, since the release below finds it still in state_.
  std::shared_ptr<Bitmap> old = std::move(state_.bitmap);
  state_.bitmap_handle = bitmap ? bitmap->handle() : DefaultBitmapHandle();
  state_.bitmap = std::move(bitmap);
  if (state_.bitmap) state_.bitmap->set_selected(true);
  ReleaseBitmapIfUnused(old);
  return previous;
}

// The font must not be null, because font() and the next SelectFont dereference it; the same holds
// for pens and brushes below.
HGDIOBJ DeviceContext::SelectFont(std::shared_ptr<Font> font) {
  HGDIOBJ previous = state_.font->handle();
  state_.font = std::move(font);
  return previous;
}

HGDIOBJ DeviceContext::SelectPen(std::shared_ptr<Pen> pen) {
  HGDIOBJ previous = state_.pen->handle();
  state_.pen = std::move(pen);
  return previous;
}

HGDIOBJ DeviceContext::SelectBrush(std::shared_ptr<Brush> brush) {
  HGDIOBJ previous = state_.brush->handle();
  state_.brush = std::move(brush);
  return previous;
}

RECT DeviceContext::SurfaceBounds() const {
  if (memory_) {
    return state_.bitmap ? RECT{0, 0, state_.bitmap->width(), state_.bitmap->height()}
                         : RECT{0, 0, 1, 1};
  }
  return RECT{0, 0, window_width_, window_height_};
}

int DeviceContext::SelectClip(const Region* region, int mode) {
  if (!region) {
    if (mode != RGN_COPY) return ERROR;
    state_.clip.reset();
    UpdateVisible();
    return SIMPLEREGION;
  }
  if (mode == RGN_COPY) {
    state_.clip = *region;
  } else {
    // No clip means no limit: a clip set up before a bitmap is selected must not shrink to the
    // stock one-pixel bitmap. Drawing still stops at the surface.
    Region current = state_.clip ? *state_.clip : Region(kUnlimited);
    // Combining works on a copy, so a failure leaves the current clip untouched.
    if (!current.Combine(*region, mode)) return ERROR;
    state_.clip = std::move(current);
  }
  UpdateVisible();
  return state_.clip->Complexity();
}

int DeviceContext::SetMeta() {
  if (state_.clip) {
    if (state_.meta) {
      state_.meta->Combine(*state_.clip, RGN_AND);
    } else {
      state_.meta = std::move(state_.clip);
    }
    // A moved-from optional still counts as holding a value, so it needs this reset. Repeated
    // calls can only narrow the meta region, as each one intersects.
    state_.clip.reset();
  }
  UpdateVisible();
  return state_.meta ? state_.meta->Complexity() : SIMPLEREGION;
}

void DeviceContext::UpdateVisible() {
  if (!state_.meta) {
    state_.visible.reset();
    return;
  }
  // Starts from the whole meta region, which is also the result when no clip is selected. Every
  // change to the clip or meta region must end here, or clip() returns a stale region.
  state_.visible = state_.meta;
  if (state_.clip) state_.visible->Combine(*state_.clip, RGN_AND);
}

int DeviceContext::ClipBox(RECT* logical) {
  RECT box;
  int complexity;
  if (clip()) {
    // Works on a copy, since cutting to the surface must not alter the stored clip.
    Region visible = *clip();
    visible.Combine(Region(SurfaceBounds()), RGN_AND);
    box = visible.Bounds();
    complexity = visible.Complexity();
  } else {
    box = SurfaceBounds();
    complexity = IsEmpty(box) ? NULLREGION : SIMPLEREGION;
  }
  const POINT offset = DeviceOffset();
  *logical =
      RECT{box.left - offset.x, box.top - offset.y, box.right - offset.x, box.bottom - offset.y};
  return complexity;
}

int DeviceContext::Save() {
  // The copy shares the selected objects, so a bitmap stays marked as selected while any saved
  // level holds it. The first save returns 1.
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

bool DeviceContext::Restore(int saved) {
  const int count = static_cast<int>(saved_.size());
  // Negative counts back from the latest save; positive names the level SaveDC returned.
  const int index = saved < 0 ? count + saved : saved - 1;
  if (saved == 0 || index < 0 || index >= count) return false;
  std::shared_ptr<Bitmap> old = state_.bitmap;
  std::vector<std::shared_ptr<Bitmap>> dropped;
  // Gathered before the move below empties the restored level; the list also covers the newer
  // levels, which are discarded with it.
  for (int i = index; i < count; ++i) dropped.push_back(saved_[i].bitmap);
  state_ = std::move(saved_[index]);
  // The levels must be gone before the releases below, which would otherwise still find the
  // bitmaps in saved_ and leave them marked.
  saved_.resize(index);
  if (state_.bitmap) state_.bitmap->set_selected(true);
  ReleaseBitmapIfUnused(old);
  for (const auto& bitmap : dropped) ReleaseBitmapIfUnused(bitmap);
  return true;
}

}  // namespace win_gdi
