// SkiaControlFields: scaling of the stored lengths, the paint clip and the registrations.
#include "uiextension/views/skiacontrol/skia_control_fields.h"

#include <cstdint>

#include "SkRRect.h"
#include "uiextension/views/skiacontrol/skia_canvas_manager.h"
#include "uiextension/views/skiacontrol/skia_control_attributes.h"
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"
#include "uiextension/views/skiacontrol/skia_layer_util.h"
#include "uiframework/core/dpi_scaler.h"

namespace uiext {

namespace {

// Turns the stored attribute values into what painting needs: lengths scaled for the current DPI,
// rounded shapes, and a clip on the canvas. Scaling happens on each call and the stored values
// stay unscaled, so a DPI change needs no update here. OpenPaintClip builds its clip from
// PaintShape and HollowShape, and ClosePaintClip must follow it on the same canvas, with
// m_nClipSaveCount linking the two. Layers and background blur also reach the shared canvas
// manager, which UnregisterSkiaControl undoes.
constexpr float kSolid[] = {1, 0};
constexpr float kDash[] = {5, 5};
constexpr float kDot[] = {1, 4};
constexpr float kDashDot[] = {4, 1, 1, 1};
constexpr float kDashDotDot[] = {4, 1, 1, 1, 1, 1};

}  // namespace

// Each count must equal the length of its array, since a DashPattern holds only a pointer and
// cannot check it. The arrays have static storage, so the pointers stay valid for as long as any
// control lives.
SkiaControlFields::SkiaControlFields(std::unique_ptr<ExtensionStyle> style)
    : m_style(std::move(style)),
      m_borderDashPatterns{{{kSolid, 2}, {kDash, 2}, {kDot, 2}, {kDashDot, 4}, {kDashDotDot, 6}}} {}

SkiaControlFields::~SkiaControlFields() = default;

// Zero and a missing paint manager both return the stored number, so the scaler is reached only
// when there is something to scale and a window to scale it for.
int SkiaControlFields::ScaledRoundCorner(uifw::CPaintManagerUI* pm) const {
  if (m_nRoundCorner == 0 || pm == nullptr) return m_nRoundCorner;
  return pm->GetDpiScaler()->Scale(m_nRoundCorner);
}

// The four radii travel in a RECT and go through the rectangle scaler as plain lengths; they are
// not edges, so left may well be greater than right.
RECT SkiaControlFields::ScaledRoundRect(uifw::CPaintManagerUI* pm) const {
  if (!m_roundRect) return RECT{0, 0, 0, 0};
  const RECT& r = *m_roundRect;
  return pm != nullptr ? pm->GetDpiScaler()->ScaledRect(r.left, r.top, r.right, r.bottom) : r;
}

RECT SkiaControlFields::ScaledHollowRect(uifw::CPaintManagerUI* pm) const {
  const RECT& r = m_rcHollow;
  return pm != nullptr ? pm->GetDpiScaler()->ScaledRect(r.left, r.top, r.right, r.bottom) : r;
}

int SkiaControlFields::ScaledHollowRoundCorner(uifw::CPaintManagerUI* pm) const {
  if (m_nHollowRoundCorner == 0 || pm == nullptr) return m_nHollowRoundCorner;
  return pm->GetDpiScaler()->Scale(m_nHollowRoundCorner);
}

float SkiaControlFields::ScaledBorderSize(uifw::CPaintManagerUI* pm) const {
  return pm != nullptr ? DpiScaleFloat(pm, m_fBorderSize) : m_fBorderSize;
}

// The four-radius form wins whenever it was set, even if a single round corner is stored too. The
// unused form is passed as null or 0, so the two never mix in one shape.
SkRRect SkiaControlFields::ScaledShape(const SkRect& rect, uifw::CPaintManagerUI* pm) const {
  if (!m_roundRect) return MakeRoundedShape(rect, nullptr, ScaledRoundCorner(pm));
  const RECT radii = ScaledRoundRect(pm);
  return MakeRoundedShape(rect, &radii, 0);
}

bool SkiaControlFields::PaintShape(const uifw::CControlUI& control, SkRRect* shape) const {
  // Tests whether radii were given, not their size: a "roundrect" of four zeros still yields a
  // shape and returns true. On false, *shape is left as it was.
  if (!m_roundRect && m_nRoundCorner == 0) return false;
  *shape = ScaledShape(RectToSkRect(control.GetPos()), control.GetManager());
  return true;
}

bool SkiaControlFields::HollowShape(const uifw::CControlUI& control, SkRRect* hollow) const {
  // The test uses the unscaled rectangle, and a rectangle without width or height counts as empty:
  // 10,10,10,40 cuts nothing. *hollow is then left unchanged.
  if (::IsRectEmpty(&m_rcHollow)) return false;
  uifw::CPaintManagerUI* pm = control.GetManager();
  const RECT& pos = control.GetPos();
  // Relative to the control's top-left corner; offset in 64 bits, as markup may be huge.
  const RECT cut = ScaledHollowRect(pm);
  *hollow = MakeRoundedShape(SkRect::MakeLTRB(static_cast<float>(int64_t{cut.left} + pos.left),
                                              static_cast<float>(int64_t{cut.top} + pos.top),
                                              static_cast<float>(int64_t{cut.right} + pos.left),
                                              static_cast<float>(int64_t{cut.bottom} + pos.top)),
                             nullptr, ScaledHollowRoundCorner(pm));
  return true;
}

// Saves first, so that one restore removes every clip added below. The clips combine: the rounded
// shape and the paint rectangle narrow the area, then the hollow is taken out of what remains.
// Rounded edges are anti-aliased; the plain rectangle is not.
void SkiaControlFields::OpenPaintClip(SkCanvas* canvas, const uifw::CControlUI& control,
                                      const RECT& paint) {
  // Skia returns the save count from before the save, which is at least 1, so 0 is free to mean
  // that no clip is open.
  m_nClipSaveCount = canvas->save();
  SkRRect shape;
  if (PaintShape(control, &shape)) canvas->clipRRect(shape, SkRegion::kIntersect_Op, true);
  const RECT& pos = control.GetPos();
  // When the paint rectangle equals the position, this clip is skipped and the shape alone bounds
  // the painting.
  if (!::EqualRect(&paint, &pos)) {
    canvas->clipRect(RectToSkRect(paint), SkRegion::kIntersect_Op, false);
  }
  SkRRect hollow;
  if (HollowShape(control, &hollow)) canvas->clipRRect(hollow, SkRegion::kDifference_Op, true);
}

// Resetting the count makes a second call harmless. A single restore pops one level only, so saves
// made while the clip is open must be balanced before this call.
void SkiaControlFields::ClosePaintClip(SkCanvas* canvas) {
  if (m_nClipSaveCount <= 0) return;
  canvas->restore();
  m_nClipSaveCount = 0;
}

// The helper receives the address of the cached bitmap's owner along with the new state, so the
// flag and the bitmap are handled in one call.
void SkiaControlFields::SetLayer(uifw::CControlUI* control, bool layer) {
  m_bLayer = layer;
  SetControlLayer(control, layer, &m_layerBitmap);
}

// Keeps the two values in the fields and also passes them to the canvas manager, so writing the
// fields directly would leave the manager with the old blur.
void SkiaControlFields::SetBkBlur(uifw::CControlUI* control, float x, float y) {
  m_fBkBlurX = x;
  m_fBkBlurY = y;
  SkiaCanvasManager::GetInstance()->SetBackgroundBlur(control, x, y);
}

SkCanvas* GetControlCanvas(const uifw::CControlUI& control) {
  uifw::CPaintManagerUI* pm = control.GetManager();
  return pm != nullptr ? SkiaCanvasManager::GetInstance()->GetCanvas(pm) : nullptr;
}

// The blur entry is removed without asking whether one was set, while the layer entry depends on
// the flag, so the caller must pass the control's current layer state.
void UnregisterSkiaControl(uifw::CControlUI* control, bool layered) {
  SkiaCanvasManager* manager = SkiaCanvasManager::GetInstance();
  manager->RemoveBackgroundBlur(control);
  if (layered) manager->RemoveLayerControl(control);
}

}  // namespace uiext
