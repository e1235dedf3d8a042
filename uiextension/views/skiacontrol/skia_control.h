// SkiaControl: a framework control class painted with Skia (rounded shapes, gradients, dashed
// and gradient borders, per-state colours), with the markup attributes that drive it.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "SkCanvas.h"
#include "uiextension/views/skiacontrol/callback_guard.h"
#include "uiextension/views/skiacontrol/extension_style.h"
#include "uiextension/views/skiacontrol/skia_border.h"
#include "uiextension/views/skiacontrol/skia_control_fields.h"
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"
#include "uiextension/views/skiacontrol/skia_fill.h"
#include "uiframework/control/container.h"
#include "uiframework/control/option.h"

namespace uiext {

// T is the framework control class; kStateful says whether T keeps button-state bits that
// drive per-state styling. Class and interface names stay T's.
template <class T, bool kStateful>
class SkiaControl : public T, public SkiaControlFields {
 public:
  SkiaControl();
  ~SkiaControl() override;

  // The control-factory creator.
  static uifw::CControlUI* CreateControl();

  // The base's button-state bits for a stateful instance, else 0.
  UINT GetButtonState() const;

  // A layered control that is visible afterwards is painted afresh, not from its cache.
  void SetVisible(bool visible = true) override;
  void SetInternVisible(bool visible = true) override;

  // The template's keys first, then the style's, then T's.
  void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

  bool Paint(HDC hDC, const RECT& rcPaint, uifw::CControlUI* pStopControl) override;
  void PaintBkColor(HDC hDC) override;
  void PaintForeColor(HDC hDC) override;
  void PaintBorder(HDC hDC) override;

  // The paint clip over the control's paint rectangle; one open at a time.
  void BeginPaintClip(SkCanvas* canvas);
  void EndPaintClip(SkCanvas* canvas);

  int GetScaledRoundCorner() const { return ScaledRoundCorner(this->GetManager()); }
  RECT GetScaledRoundRect() const { return ScaledRoundRect(this->GetManager()); }
  RECT GetScaledHollowRect() const { return ScaledHollowRect(this->GetManager()); }
  int GetScaledHollowRoundCorner() const { return ScaledHollowRoundCorner(this->GetManager()); }
  float GetScaledBorderSize() const { return ScaledBorderSize(this->GetManager()); }

  // The first background colour for the current state.
  DWORD GetStateBkColor() const;
  // Appends the background colours for the current state.
  void GetBkColors(std::vector<SkColor>& colors) const;

 private:
  static constexpr bool kIsOption = std::is_base_of_v<uifw::COptionUI, T>;
  static constexpr bool kIsContainer = std::is_base_of_v<uifw::CContainerUI, T>;

  static std::unique_ptr<ExtensionStyle> CreateStyle(uifw::CControlUI* owner);
  // What runs when the border painter returns: the paint clip closes, or, for a container
  // painting its children inside the clip, the clip narrows to the inside of its inset.
  std::function<void()> BorderClosing(SkCanvas* canvas);
};

template <class T, bool kStateful>
SkiaControl<T, kStateful>::SkiaControl() : T(), SkiaControlFields(CreateStyle(this)) {}

template <class T, bool kStateful>
SkiaControl<T, kStateful>::~SkiaControl() {
  UnregisterSkiaControl(this, m_bLayer);
}

template <class T, bool kStateful>
uifw::CControlUI* SkiaControl<T, kStateful>::CreateControl() {
  return new SkiaControl();
}

template <class T, bool kStateful>
std::unique_ptr<ExtensionStyle> SkiaControl<T, kStateful>::CreateStyle(uifw::CControlUI* owner) {
  if constexpr (!kStateful) {
    return CreateExtensionStyle(owner);
  } else if constexpr (kIsOption) {
    return CreateOptionExtensionStyle(owner);
  } else {
    return CreateButtonExtensionStyle(owner);
  }
}

template <class T, bool kStateful>
UINT SkiaControl<T, kStateful>::GetButtonState() const {
  if constexpr (!kStateful) {
    return 0;
  } else if constexpr (requires(const T& t) { t.GetButtonState(); }) {
    return T::GetButtonState();
  } else {
    // The layouts (and the list and list header over them) keep their state in the separator.
    return this->GetSepButtonState();
  }
}

template <class T, bool kStateful>
void SkiaControl<T, kStateful>::SetVisible(bool visible) {
  T::SetVisible(visible);
  if (this->IsVisible() && m_bLayer) m_bRepaintLayer = true;
}

template <class T, bool kStateful>
void SkiaControl<T, kStateful>::SetInternVisible(bool visible) {
  T::SetInternVisible(visible);
  if (this->IsVisible() && m_bLayer) m_bRepaintLayer = true;
}

template <class T, bool kStateful>
void SkiaControl<T, kStateful>::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (!ApplyAttribute(this, pstrName, pstrValue)) return;
  m_style->SetAttribute(pstrName, pstrValue);
  T::SetAttribute(pstrName, pstrValue);
}

template <class T, bool kStateful>
bool SkiaControl<T, kStateful>::Paint(HDC hDC, const RECT& rcPaint,
                                      uifw::CControlUI* pStopControl) {
  if (pStopControl == this) return false;
  const RECT paint_pos = this->GetPaintPos();
  if (!::IntersectRect(&this->m_rcPaint, &rcPaint, &paint_pos)) return true;
  SkCanvas* canvas = GetControlCanvas(*this);
  if (canvas == nullptr) return false;
  // The drop shadow and the background blur are drawn here, outside the control's own clip.
  if (m_nShadowBlurSize > 0) {
    const RECT paint = this->m_rcPaint;
    if (!::IntersectRect(&this->m_rcPaint, &paint, &this->m_rcItem)) return true;
  }
  if (m_bClipChild) {
    BeginPaintClip(canvas);
    m_bBorderPaintAllowed = false;
  }
  const bool result = this->DoPaint(hDC, this->m_rcPaint, pStopControl);
  if (m_bClipChild) {
    m_bBorderPaintAllowed = true;
    this->PaintBorder(hDC);
    EndPaintClip(canvas);
  }
  return result;
}

template <class T, bool kStateful>
void SkiaControl<T, kStateful>::BeginPaintClip(SkCanvas* canvas) {
  OpenPaintClip(canvas, *this, this->m_rcPaint);
}

template <class T, bool kStateful>
void SkiaControl<T, kStateful>::EndPaintClip(SkCanvas* canvas) {
  ClosePaintClip(canvas);
}

template <class T, bool kStateful>
DWORD SkiaControl<T, kStateful>::GetStateBkColor() const {
  if constexpr (kIsOption) {
    if (this->IsSelected()) return this->GetSelectedBkColor();
    return ChooseStateBkColor(this->GetBkColor(), GetButtonState(), this->GetDisabledBkColor(),
                              this->GetPushedBkColor(), this->GetHotBkColor());
  } else {
    return this->GetBkColor();
  }
}

template <class T, bool kStateful>
void SkiaControl<T, kStateful>::GetBkColors(std::vector<SkColor>& colors) const {
  CollectBkColors(*m_style, GetButtonState(), GetStateBkColor(), this->GetBkColor2(),
                  this->GetBkColor3(), colors);
}

template <class T, bool kStateful>
void SkiaControl<T, kStateful>::PaintBkColor(HDC hDC) {
  SkCanvas* canvas = GetControlCanvas(*this);
  if (canvas == nullptr) {
    T::PaintBkColor(hDC);
    return;
  }
  // Without "clipchild" the clip opened here stays open until the border painter closes it.
  if (!m_bClipChild) BeginPaintClip(canvas);
  std::vector<SkColor> colors;
  GetBkColors(colors);
  FillControlColors(canvas, *this, *this, this->m_rcPaint, colors);
}

template <class T, bool kStateful>
void SkiaControl<T, kStateful>::PaintForeColor(HDC hDC) {
  SkCanvas* canvas = GetControlCanvas(*this);
  if (canvas == nullptr) {
    T::PaintForeColor(hDC);
    return;
  }
  PaintSkiaForeColor(canvas, *this, *this, this->m_rcPaint);
}

template <class T, bool kStateful>
std::function<void()> SkiaControl<T, kStateful>::BorderClosing(SkCanvas* canvas) {
  if (!m_bClipChild) return [this, canvas] { EndPaintClip(canvas); };
  if constexpr (kIsContainer) {
    return [this, canvas] {
      const RECT inset = this->GetInset();
      const RECT& pos = this->GetPos();
      const RECT inside = {pos.left + inset.left, pos.top + inset.top, pos.right - inset.right,
                           pos.bottom - inset.bottom};
      canvas->clipRect(RectToSkRect(inside), SkRegion::kIntersect_Op, false);
    };
  }
  return nullptr;
}

template <class T, bool kStateful>
void SkiaControl<T, kStateful>::PaintBorder(HDC hDC) {
  if (!m_bBorderPaintAllowed) return;
  SkCanvas* canvas = GetControlCanvas(*this);
  if (canvas == nullptr) {
    T::PaintBorder(hDC);
    return;
  }
  CallbackGuard closing(BorderClosing(canvas));
  if (!HasSkiaBorder(*this)) {
    T::PaintBorder(hDC);
    return;
  }
  PaintSkiaBorder(canvas, *this, *this, GetButtonState());
}

}  // namespace uiext
