// SkiaCanvasManager: window canvases, target stack, typefaces, registries and the render step.
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"

#include <stdint.h>

#include <algorithm>
#include <limits>

#include "SkImageInfo.h"
#include "SkXfermode.h"
#include "base/strings/sys_string_conversions.h"
#include "uiextension/views/skiacontrol/canvas_over_bitmap.h"
#include "uiextension/views/skiacontrol/dib_bitmap.h"
#include "uiextension/views/skiacontrol/observable_util.h"
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"
#include "uiframework/render/clip_region.h"
#include "uiframework/utils/scoped_memory_dc.h"
#include "uiframework/utils/scoped_select_object.h"

namespace uiext {

// Decides which Skia canvas a control draws on, and paints control trees into 32-bit bitmaps.
// Pushed targets come before the canvases kept per window, which are remade when their stamp no
// longer matches and dropped when the window's root is destroyed. An off-screen paint pushes a
// target over the bitmap's pixels, lets GDI and Skia draw into that same memory, repairs the alpha
// GDI left behind and pops the target. The blur and layer registries are keyed by the control's
// manager at the time of the call, so an entry has to be removed while the control still has the
// manager it was added under.
bool g_bMultiThreadRender = true;

namespace {

// Turns the tiled image drawing off for the scope; an inner scope leaves it off.
class ScopedSingleThreadRender {
 public:
  // The old value is saved before the flag is cleared. A nested scope therefore saves false and
  // leaves the flag alone, and only the outermost one restores it.
  ScopedSingleThreadRender() : cleared_(g_bMultiThreadRender) { g_bMultiThreadRender = false; }
  ScopedSingleThreadRender(const ScopedSingleThreadRender&) = delete;
  ScopedSingleThreadRender& operator=(const ScopedSingleThreadRender&) = delete;
  ~ScopedSingleThreadRender() {
    if (cleared_) g_bMultiThreadRender = true;
  }

 private:
  const bool cleared_;
};

// GDI leaves colour without alpha where it draws on a 32-bit DIB; such pixels become opaque.
// The rows are width pixels long; the rectangle is in bitmap pixels and inside the bitmap.
void FixGdiAlpha(uint8_t* bits, int64_t width, const RECT& area) {
  for (int64_t y = area.top; y < area.bottom; ++y) {
    // Four bytes per pixel: with width 100, row 2 and left 5, the offset is (200 + 5) * 4 = 820.
    // The 64-bit operands keep the product from overflowing.
    uint8_t* pixel = bits + (y * width + area.left) * 4;
    for (int64_t x = area.left; x < area.right; ++x, pixel += 4) {
      // A pixel with all four bytes zero stays transparent, since it looks the same as one nobody
      // drew on.
      if (pixel[3] == 0 && (pixel[0] != 0 || pixel[1] != 0 || pixel[2] != 0)) pixel[3] = 255;
    }
  }
}

int TypefaceStyle(const uifw::FontEntry& font) {
  return (font.bBold ? SkTypeface::kBold : 0) | (font.bItalic ? SkTypeface::kItalic : 0);
}

}  // namespace

SkiaCanvasManager* SkiaCanvasManager::GetInstance() {
  return cr_base::Singleton<SkiaCanvasManager>::get();
}

SkiaCanvasManager::SkiaCanvasManager() { InstallInvalidateDetour(); }

SkiaCanvasManager::~SkiaCanvasManager() = default;

SkCanvas* SkiaCanvasManager::GetCanvas(uifw::CPaintManagerUI* pm) {
  if (!target_stack_.empty()) return target_stack_.back().get();
  if (pm == nullptr || pm->GetOffscreenBits() == nullptr) return nullptr;

  auto found = window_canvases_.find(pm);
  if (found != window_canvases_.end()) {
    // A stamp that differs means the canvas was made for an earlier state of the window's pixels,
    // so it is discarded and built again below.
    if (found->second.stamp == CurrentWindowCanvasStamp(pm)) return found->second.canvas.get();
    window_canvases_.erase(found);
  }

  WindowCanvas entry;
  entry.canvas = CreateWindowCanvas(pm, &entry.stamp);
  if (!entry.canvas) return nullptr;
  // The canvas may be replaced many times in a window's life, but the destroy handler is added
  // just once.
  if (!windows_with_handler_.contains(pm)) {
    // Without a root nothing would ever drop the entry, so no canvas is kept.
    if (!observable_util::AddRootDestroyHandler(pm, [this, pm] {
          window_canvases_.erase(pm);
          // Forgetting the window here lets a later manager at the same address register its own
          // handler.
          windows_with_handler_.erase(pm);
        })) {
      return nullptr;
    }
    windows_with_handler_.insert(pm);
  }
  SkCanvas* canvas = entry.canvas.get();
  window_canvases_[pm] = std::move(entry);
  return canvas;
}

void SkiaCanvasManager::PushTargetCanvas(int width, int height, void* bits) {
  SkBitmap bitmap;
  // The bitmap wraps the caller's memory without copying it, so drawing on the canvas changes
  // those pixels directly.
  bitmap.installPixels(
      SkImageInfo::Make(width, height, kBGRA_8888_SkColorType, kPremul_SkAlphaType), bits, 0);
  target_stack_.push_back(std::shared_ptr<SkCanvas>(CreateCanvasOverBitmap(bitmap)));
}

void SkiaCanvasManager::PopTargetCanvas() {
  if (!target_stack_.empty()) target_stack_.pop_back();
}

SkTypeface* SkiaCanvasManager::GetTypeface(uifw::CPaintManagerUI* pm, int fontId) {
  const uifw::FontEntry* font = pm->GetFontInfo(fontId);
  if (font == nullptr) return nullptr;
  const int style = TypefaceStyle(*font);
  TypefaceKey key(font->sFontName.GetData(), style);
  auto& faces = typefaces_[pm];
  auto found = faces.find(key);
  if (found != faces.end()) return found->second.get();

  sk_sp<SkTypeface> typeface(SkTypeface::CreateFromName(cr_base::SysWideToUTF8(key.first).c_str(),
                                                        static_cast<SkTypeface::Style>(style)));
  // A failure is not stored, so the next call tries again.
  if (!typeface) return nullptr;
  // Taken before the move below, which leaves the local reference empty.
  SkTypeface* lent = typeface.get();
  faces.emplace(std::move(key), std::move(typeface));
  return lent;
}

void SkiaCanvasManager::SetBackgroundBlur(uifw::CControlUI* control, float x, float y) {
  background_blurs_[control->GetManager()][control] = {x, y};
}

void SkiaCanvasManager::RemoveBackgroundBlur(uifw::CControlUI* control) {
  auto found = background_blurs_.find(control->GetManager());
  if (found != background_blurs_.end()) found->second.erase(control);
}

void SkiaCanvasManager::AddLayerControl(uifw::CControlUI* control) {
  layer_controls_[control->GetManager()].insert(control);
}

void SkiaCanvasManager::RemoveLayerControl(uifw::CControlUI* control) {
  auto found = layer_controls_.find(control->GetManager());
  if (found != layer_controls_.end()) found->second.erase(control);
}

bool SkiaCanvasManager::IsLayerControl(uifw::CControlUI* control) const {
  // Looks up with find, so asking about a control adds no empty set for its window.
  auto found = layer_controls_.find(control->GetManager());
  return found != layer_controls_.end() && found->second.contains(control);
}

void SkiaCanvasManager::PaintControlToDib(uifw::CControlUI* control, const RECT& rcPaint,
                                          HBITMAP hBitmap, void* bits,
                                          uifw::CControlUI* pStopControl, bool useDoPaint) {
  const RECT item = control->GetPos();
  // Subtracted in 64 bits: edges at -2000000000 and 2000000000 are 4000000000 apart, more than an
  // int holds.
  const int64_t width = int64_t{item.right} - item.left;
  const int64_t height = int64_t{item.bottom} - item.top;
  // A bitmap that could not be made is never written to.
  if (bits == nullptr || width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() ||
      height > std::numeric_limits<int>::max()) {
    return;
  }

  PushTargetCanvas(static_cast<int>(width), static_cast<int>(height), bits);
  {
    uifw::ScopedMemoryDC dc(nullptr);
    // Controls paint in window coordinates. For a control at (100, 50) this origin puts that point
    // on bitmap pixel (0, 0), as the translate below does for Skia.
    SetViewportOrgEx(dc.get(), -item.left, -item.top, nullptr);
    // The clip region ends before its device context is deleted.
    uifw::CClipRegion clip;
    uifw::CClipRegion::GenerateClip(dc.get(), item, clip);
    // Declared last of the three, so the bitmap is deselected before the clip ends and the device
    // context is deleted.
    uifw::ScopedSelectObject select(dc.get(), hBitmap);

    // Returns the target pushed above, whichever manager the control has.
    SkCanvas* canvas = GetCanvas(control->GetManager());
    // Order matters: this clip is in bitmap pixels, while the one after the translate takes
    // rcPaint in window coordinates.
    canvas->clipRect(SkRect::MakeWH(static_cast<SkScalar>(width), static_cast<SkScalar>(height)));
    canvas->translate(static_cast<SkScalar>(-item.left), static_cast<SkScalar>(-item.top));
    canvas->clipRect(RectToSkRect(rcPaint));
    // Clears to transparent only inside both clips, so pixels outside rcPaint keep what an earlier
    // paint left there.
    canvas->drawColor(0, SkXfermode::kClear_Mode);

    ScopedSingleThreadRender single_thread;
    if (useDoPaint) {
      control->DoPaint(dc.get(), rcPaint, pStopControl);
    } else {
      control->Paint(dc.get(), rcPaint, pStopControl);
    }
  }

  // Only the painted part, and never outside the bitmap.
  RECT fixed = {0, 0, 0, 0};
  // Without this cut, a paint rectangle starting left of or above the control would give negative
  // offsets into the pixels.
  if (IntersectRect(&fixed, &rcPaint, &item)) {
    OffsetRect(&fixed, -item.left, -item.top);
    FixGdiAlpha(static_cast<uint8_t*>(bits), width, fixed);
  }
  PopTargetCanvas();
}

HBITMAP SkiaCanvasManager::RenderToBitmap(uifw::CControlUI* root) {
  if (root == nullptr || root->GetManager() == nullptr) return nullptr;
  const RECT item = root->GetPos();
  const int64_t width = int64_t{item.right} - item.left;
  const int64_t height = int64_t{item.bottom} - item.top;
  if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() ||
      height > std::numeric_limits<int>::max()) {
    return nullptr;
  }
  DibBitmap bitmap(static_cast<int>(width), static_cast<int>(height));
  if (bitmap.GetHBitmap() == nullptr) return nullptr;
  // The whole position is the paint rectangle, so every pixel of the new bitmap is cleared first,
  // and no stop control ends the painting early.
  PaintControlToDib(root, item, bitmap.GetHBitmap(), bitmap.GetBits(), nullptr, false);
  return bitmap.Detach();
}

}  // namespace uiext
