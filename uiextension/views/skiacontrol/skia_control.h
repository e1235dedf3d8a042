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
#include "uiextension/views/skiacontrol/gdi_shape_clip.h"
#include "uiextension/views/skiacontrol/skia_background_blur.h"
#include "uiextension/views/skiacontrol/skia_border.h"
#include "uiextension/views/skiacontrol/skia_combo_wnd.h"
#include "uiextension/views/skiacontrol/skia_control_fields.h"
#include "uiextension/views/skiacontrol/skia_draw_primitives.h"
#include "uiextension/views/skiacontrol/skia_fill.h"
#include "uiextension/views/skiacontrol/skia_image_painter.h"
#include "uiextension/views/skiacontrol/skia_layer_cache.h"
#include "uiextension/views/skiacontrol/skia_shadow.h"
#include "uiextension/views/skiacontrol/skia_text_painter.h"
#include "uiframework/control/check_box.h"
#include "uiframework/control/combo.h"
#include "uiframework/control/container.h"
#include "uiframework/control/list_container_element.h"
#include "uiframework/control/list_label_element.h"
#include "uiframework/control/option.h"
#include "uiframework/control/progress.h"
#include "uiframework/control/rich_edit.h"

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
  void PaintText(HDC hDC) override;
  void PaintBorder(HDC hDC) override;
  // The combo opens its Skia drop-down; every other instance activates as its base.
  bool Activate() override;
  // The position grown by the drop shadow.
  RECT GetPaintPos() const override;
  void PaintBkImage(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintForeImage(HDC hDC) override;
  // The list elements paint their Skia item background first; the others paint as their base.
  bool DoPaint(HDC hDC, const RECT& rcPaint, uifw::CControlUI* pStopControl) override;

  int GetScaledShadowBlurSize() const { return ScaledShadowBlurSize(*this, this->GetManager()); }
  float GetScaledBkBlurX() const { return ScaledBkBlur(*this, this->GetManager()).fX; }
  float GetScaledBkBlurY() const { return ScaledBkBlur(*this, this->GetManager()).fY; }
  void PaintShadow() {
    PaintSkiaShadow(GetControlCanvas(*this), *this, *this, GetButtonState(), this->GetPaintPos(),
                    this->m_rcPaint);
  }
  void PaintBkBlur(HDC hDC) {
    PaintSkiaBkBlur(GetControlCanvas(*this), *this, *this, hDC, this->m_rcPaint);
  }
  ImageDrawOptions GetImageDrawOptions() const {
    return MakeImageDrawOptions(*this, this->GetManager());
  }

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
  static constexpr bool kIsCombo = std::is_base_of_v<uifw::CComboUI, T>;
  static constexpr bool kIsProgress = std::is_base_of_v<uifw::CProgressUI, T>;
  static constexpr bool kIsRichEdit = std::is_base_of_v<uifw::CRichEditUI, T>;
  static constexpr bool kIsCheckBox = std::is_base_of_v<uifw::CCheckBoxUI, T>;
  static constexpr bool kIsListLabel = std::is_base_of_v<uifw::CListLabelElementUI, T>;
  static constexpr bool kIsListContainer = std::is_base_of_v<uifw::CListContainerElementUI, T>;

  SkiaImagePainter ImagePainter(HDC hDC) const {
    return SkiaImagePainter(*this, *this, hDC, this->m_rcPaint);
  }
  // "clipchild": the control and its children painted inside the paint clip, the border last.
  bool PaintInsidePaintClip(HDC hDC, SkCanvas* canvas, uifw::CControlUI* pStopControl);
  // The item background of the list elements, by state from the owner's item style.
  void DrawSkiaItemBk(HDC hDC);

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
  uifw::CPaintManagerUI* manager = this->GetManager();
  uifw::PaintBudget::Painting painting(manager ? &manager->GetPaintBudget() : nullptr);
  if (!painting.Take(hDC, this->m_rcPaint)) return true;
  SkCanvas* canvas = GetControlCanvas(*this);
  if (canvas == nullptr) return false;
  // Both are drawn outside the control's own clip; the shadow reaches beyond its position.
  PaintShadow();
  PaintBkBlur(hDC);
  if (m_nShadowBlurSize > 0) {
    const RECT paint = this->m_rcPaint;
    if (!::IntersectRect(&this->m_rcPaint, &paint, &this->m_rcItem)) return true;
  }
  // The layer holds the control's whole painting; "clipchild" plays no part here.
  if (m_bLayer) {
    PaintCachedLayer(*this, *this, this->m_rcPaint, pStopControl);
    return true;
  }
  if (m_bClipChild) return PaintInsidePaintClip(hDC, canvas, pStopControl);
  return this->DoPaint(hDC, this->m_rcPaint, pStopControl);
}

template <class T, bool kStateful>
bool SkiaControl<T, kStateful>::PaintInsidePaintClip(HDC hDC, SkCanvas* canvas,
                                                     uifw::CControlUI* pStopControl) {
  BeginPaintClip(canvas);
  m_bBorderPaintAllowed = false;
  // What the children draw into the DC (GDI text, framework backgrounds) is cut as what they
  // draw on the canvas, however their own clips come and go.
  const GdiShapeClip children_clip(hDC, *this, *this, this->m_rcPaint,
                                   GdiShapeClip::Reach::kEverythingInside);
  const bool result = this->DoPaint(hDC, this->m_rcPaint, pStopControl);
  m_bBorderPaintAllowed = true;
  this->PaintBorder(hDC);
  EndPaintClip(canvas);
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
bool SkiaControl<T, kStateful>::Activate() {
  if constexpr (kIsCombo) {
    return ActivateSkiaCombo(this);
  } else {
    return T::Activate();
  }
}

template <class T, bool kStateful>
RECT SkiaControl<T, kStateful>::GetPaintPos() const {
  return ShadowPaintPos(T::GetPaintPos(), *this, this->GetManager());
}

template <class T, bool kStateful>
void SkiaControl<T, kStateful>::PaintBkImage(HDC hDC) {
  LPCTSTR image = this->GetBkImage();
  if (image == nullptr || *image == L'\0') return;
  // Not drawn with Skia: the framework draws it.
  if (!ImagePainter(hDC).Draw(image)) T::PaintBkImage(hDC);
}

template <class T, bool kStateful>
void SkiaControl<T, kStateful>::PaintStatusImage(HDC hDC) {
  if constexpr (kIsOption && !kIsCheckBox) {
    PaintOptionStateImages(ImagePainter(hDC), *this);
  } else if constexpr (kIsCombo) {
    this->SetButtonState(RefreshStateBits(*this, this->GetButtonState(), false));
    PaintStateImages(ImagePainter(hDC), this->GetButtonState(),
                     {this->m_sNormalImage.GetData(), this->m_sHotImage.GetData(),
                      this->m_sPushedImage.GetData(), this->m_sFocusedImage.GetData(),
                      this->m_sDisabledImage.GetData()});
  } else if constexpr (kIsRichEdit) {
    // The rich edit keeps its own bits; the refreshed ones serve this paint.
    PaintStateImages(ImagePainter(hDC), RefreshStateBits(*this, this->GetButtonState(), false),
                     {this->GetNormalImage(), this->GetHotImage(), nullptr, this->GetFocusedImage(),
                      this->GetDisabledImage()});
  } else {
    // The check box and the edit keep the framework's state images; the others have none.
    T::PaintStatusImage(hDC);
  }
}

template <class T, bool kStateful>
void SkiaControl<T, kStateful>::PaintForeImage(HDC hDC) {
  if constexpr (kIsOption) {
    PaintOptionForeImage(ImagePainter(hDC), *this);
  } else if constexpr (kIsProgress) {
    PaintProgressForeImage(ImagePainter(hDC), *this);
  } else {
    ImagePainter(hDC).Draw(this->GetForeImage());
  }
}

template <class T, bool kStateful>
bool SkiaControl<T, kStateful>::DoPaint(HDC hDC, const RECT& rcPaint,
                                        uifw::CControlUI* pStopControl) {
  if constexpr (kIsListLabel) {
    DrawSkiaItemBk(hDC);
    GdiShapeClip clip(hDC, *this, *this, this->m_rcPaint);
    this->DrawItemText(hDC, this->m_rcItem);
    return true;
  } else if constexpr (kIsListContainer) {
    DrawSkiaItemBk(hDC);
    return uifw::CContainerUI::DoPaint(hDC, rcPaint, pStopControl);
  } else {
    return T::DoPaint(hDC, rcPaint, pStopControl);
  }
}

template <class T, bool kStateful>
void SkiaControl<T, kStateful>::DrawSkiaItemBk(HDC hDC) {
  if constexpr (kIsListLabel || kIsListContainer) {
    uifw::IListOwnerUI* owner = this->GetOwner();
    // The element's own state bits, whatever the instance's kStateful says.
    const bool hot = (T::GetButtonState() & uifw::ButtonStateHot) != 0;
    PaintListItemBk(GetControlCanvas(*this), *this, *this, ImagePainter(hDC),
                    {owner != nullptr ? owner->GetListInfo() : nullptr, this->GetIndex(),
                     this->IsSelected(), hot});
  }
}

template <class T, bool kStateful>
void SkiaControl<T, kStateful>::PaintText(HDC hDC) {
  // The text is drawn into the DC, not on the canvas, so the canvas clip does not reach it.
  GdiShapeClip clip(hDC, *this, *this, this->m_rcPaint);
  PaintSkiaText<T>(*this, *this, hDC, [this, hDC] { T::PaintText(hDC); });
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
