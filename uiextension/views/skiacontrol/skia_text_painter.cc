// The text slot of the Skia-painted controls: GDI-forced and GDI+ text.
#include "uiextension/views/skiacontrol/skia_text_painter.h"

#include <gdiplus.h>

#include "uiextension/views/skiacontrol/skia_control_attributes.h"
#include "uiextension/views/skiacontrol/skia_paint_util.h"
#include "uiframework/utils/scoped_select_object.h"

namespace uiext {

namespace {

// The label's colour fields, written directly: its setters would invalidate the control in the
// middle of its own paint.
struct LabelColors : uifw::CLabelUI {
  using uifw::CLabelUI::m_dwDisabledTextColor;
  using uifw::CLabelUI::m_dwTextColor;
};

// Naming the field through LabelColors passes the protected access check, yet the pointer has the
// type DWORD CLabelUI::*, because a using declaration adds no member. It therefore applies to a
// plain CLabelUI, button or option without casting the object to LabelColors.
DWORD& TextColorOf(uifw::CLabelUI& label) { return label.*(&LabelColors::m_dwTextColor); }
DWORD& DisabledTextColorOf(uifw::CLabelUI& label) {
  return label.*(&LabelColors::m_dwDisabledTextColor);
}

// Unset text colours take the window's defaults, and keep them.
void TakeDefaultTextColors(uifw::CLabelUI& label) {
  // Callers check the manager for null first; there is no check here.
  uifw::CPaintManagerUI* pm = label.GetManager();
  // The value 0 means unset, so fully transparent black cannot be told from no colour and is
  // replaced as well.
  if (TextColorOf(label) == 0) TextColorOf(label) = pm->GetDefaultFontColor();
  if (DisabledTextColorOf(label) == 0) DisabledTextColorOf(label) = pm->GetDefaultDisabledColor();
}

Gdiplus::Color GdiplusColor(DWORD argb) {
  // Each cast keeps the low eight bits after the shift: 0x80FF0000 gives alpha 0x80, red 0xFF,
  // green 0 and blue 0.
  return Gdiplus::Color(static_cast<BYTE>(argb >> 24), static_cast<BYTE>(argb >> 16),
                        static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
}

// Serves both axes: the caller passes the centre and far bits of the axis it wants. DT_LEFT and
// DT_TOP are 0 and cannot be tested, so they are what remains when neither bit is set; centre wins
// if both are.
Gdiplus::StringAlignment AlignmentOf(UINT style, UINT center, UINT far) {
  if ((style & center) != 0) return Gdiplus::StringAlignmentCenter;
  if ((style & far) != 0) return Gdiplus::StringAlignmentFar;
  return Gdiplus::StringAlignmentNear;
}

// The enabled or disabled colour of the label, faded by the control's opacity.
DWORD TextColorWithOpacity(const uifw::CLabelUI& label, DWORD enabled, DWORD disabled,
                           const SkiaControlFields& fields) {
  const DWORD color = label.IsEnabled() ? enabled : disabled;
  return fields.m_fOpacity != 1.0f ? ScaleColorAlpha(color, fields.m_fOpacity) : color;
}

// Draws the label's text inside its padded position.
void DrawLabelTextGdiplus(HDC hdc, uifw::CLabelUI& label, const uifw::CUIString& text, DWORD color,
                          int fontId, const SkiaControlFields& fields) {
  // The padding moves each edge inwards: an item from 10 to 110 with paddings 5 and 8 gives text
  // from 15 to 102.
  const RECT& item = label.GetPos();
  const RECT padding = label.GetTextPadding();
  DrawTextWithGdiplus(hdc, label.GetManager(), item.left + padding.left, item.top + padding.top,
                      item.right - padding.right, item.bottom - padding.bottom, text, color, fontId,
                      label.GetTextStyle(), fields.m_fTextBorderSize, fields.m_dwTextBorderColor);
}

}  // namespace

void DrawTextWithGdiplus(HDC hdc, uifw::CPaintManagerUI* pm, int left, int top, int right,
                         int bottom, const uifw::CUIString& text, DWORD color, int fontId,
                         UINT style, float borderSize, DWORD borderColor) {
  if (pm == nullptr || text.IsEmpty()) return;
  HFONT hfont = pm->GetFont(fontId);
  // Declared before the Graphics and so destroyed after it: the Graphics is gone before the
  // selection ends.
  uifw::ScopedSelectObject select(hdc, hfont);
  Gdiplus::Graphics graphics(hdc);
  Gdiplus::Font font(hdc, hfont);
  // 0 to 5 is the range of Gdiplus::TextRenderingHint; any other setting falls back to 0, the
  // system default.
  const int hint = pm->GetGdiplusTextRenderingHint();
  graphics.SetTextRenderingHint(
      static_cast<Gdiplus::TextRenderingHint>(hint >= 0 && hint <= 5 ? hint : 0));
  // Matters for the outlined branch, where glyphs are drawn as paths; DrawString follows the text
  // rendering hint instead.
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);

  const Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(left), static_cast<Gdiplus::REAL>(top),
                              static_cast<Gdiplus::REAL>(right - left),
                              static_cast<Gdiplus::REAL>(bottom - top));
  Gdiplus::SolidBrush brush(GdiplusColor(color));
  // Copies the shared typographic format, so the settings below stay local to this call. It lays
  // out without the extra margin GDI+ otherwise adds around a string.
  Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
  if ((style & DT_END_ELLIPSIS) != 0) format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
  INT flags = 0;
  if ((style & DT_NOCLIP) != 0) flags |= Gdiplus::StringFormatFlagsNoClip;
  if ((style & DT_SINGLELINE) != 0) flags |= Gdiplus::StringFormatFlagsNoWrap;
  // Replaces the whole flag set, including the flags the typographic format brings along. Without
  // DT_NOCLIP the text is thus clipped to the layout rectangle.
  format.SetFormatFlags(flags);
  format.SetAlignment(AlignmentOf(style, DT_CENTER, DT_RIGHT));
  // Holds for wrapped text too, whereas DrawText honours DT_VCENTER and DT_BOTTOM for a single
  // line only.
  format.SetLineAlignment(AlignmentOf(style, DT_VCENTER, DT_BOTTOM));

  // The rectangle came in as plain integers, so a measuring call hands no size back.
  if ((style & DT_CALCRECT) != 0) return;
  if (borderColor == 0) {
    graphics.DrawString(text.GetData(), text.GetLength(), &font, layout, &format, &brush);
    return;
  }
  Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
  Gdiplus::FontFamily family;
  font.GetFamily(&family);
  // Uses the family, style and size of the same font with the same layout and format, so
  // alignment, wrapping and trimming follow the style as in the branch without outline.
  path.AddString(text.GetData(), text.GetLength(), &family, font.GetStyle(), font.GetSize(), layout,
                 &format);
  // The pen is centred on the glyph contour: a border of 2 at 150 % scaling gives a pen of 3, of
  // which 1.5 lie outside the glyph. Round joins keep sharp corners from growing spikes.
  Gdiplus::Pen pen(GdiplusColor(borderColor), DpiScaleFloat(pm, borderSize));
  pen.SetLineJoin(Gdiplus::LineJoinRound);
  // The outline goes under the fill, so that only its outer half shows.
  graphics.DrawPath(&pen, &path);
  graphics.FillPath(&brush, &path);
}

void PaintLabelTextGdiplus(HDC hdc, uifw::CLabelUI& label, const SkiaControlFields& fields) {
  if (label.GetManager() == nullptr) return;
  // Must come before the colours are read below; a label without text takes the defaults too.
  TakeDefaultTextColors(label);
  const uifw::CUIString text = label.GetText();
  if (text.IsEmpty()) return;
  const DWORD color =
      TextColorWithOpacity(label, TextColorOf(label), DisabledTextColorOf(label), fields);
  DrawLabelTextGdiplus(hdc, label, text, color, label.GetFont(), fields);
}

void PaintButtonTextGdiplus(HDC hdc, uifw::CButtonUI& button, const SkiaControlFields& fields) {
  if (button.GetManager() == nullptr) return;
  UINT state = button.GetButtonState();
  // Brings the focus and disabled bits in line with the control and stores them back, even when
  // there is no text to draw. The colour and font choices below read this same local state.
  state = button.IsFocused() ? state | uifw::ButtonStateFocused : state & ~uifw::ButtonStateFocused;
  state =
      button.IsEnabled() ? state & ~uifw::ButtonStateDisabled : state | uifw::ButtonStateDisabled;
  button.SetButtonState(state);
  TakeDefaultTextColors(button);
  const uifw::CUIString text = button.GetText();
  if (text.IsEmpty()) return;

  DWORD color = button.IsEnabled() ? TextColorOf(button) : DisabledTextColorOf(button);
  // Pushed goes before hot and hot before focused, but a state without a colour of its own passes
  // the choice on: a pushed and hot button with just a hot colour gets the hot one.
  if ((state & uifw::ButtonStatePushed) != 0 && button.GetPushedTextColor() != 0) {
    color = button.GetPushedTextColor();
  } else if ((state & uifw::ButtonStateHot) != 0 && button.GetHotTextColor() != 0) {
    color = button.GetHotTextColor();
  } else if ((state & uifw::ButtonStateFocused) != 0 && button.GetFocusedTextColor() != 0) {
    color = button.GetFocusedTextColor();
  }
  if (fields.m_fOpacity != 1.0f) color = ScaleColorAlpha(color, fields.m_fOpacity);

  int font = button.GetFont();
  // Chosen apart from the colour, with -1 for no font. A pushed and hot button can thus show its
  // pushed colour in its hot font.
  if ((state & uifw::ButtonStatePushed) != 0 && button.GetPushedFont() != -1) {
    font = button.GetPushedFont();
  } else if ((state & uifw::ButtonStateHot) != 0 && button.GetHotFont() != -1) {
    font = button.GetHotFont();
  } else if ((state & uifw::ButtonStateFocused) != 0 && button.GetFocusedFont() != -1) {
    font = button.GetFocusedFont();
  }
  DrawLabelTextGdiplus(hdc, button, text, color, font, fields);
}

void PaintOptionTextGdiplus(HDC hdc, uifw::COptionUI& option, const SkiaControlFields& fields) {
  if ((option.GetButtonState() & uifw::ButtonStateSelected) == 0) {
    PaintButtonTextGdiplus(hdc, option, fields);
    return;
  }
  if (option.GetManager() == nullptr) return;
  // The selected colour stands in for the text colour during this paint only; an unset text
  // colour stays unset, while the disabled colour keeps the window default it takes.
  const DWORD saved = TextColorOf(option);
  if (option.GetSelectedTextColor() != 0) TextColorOf(option) = option.GetSelectedTextColor();
  // Runs after the selected colour is put in, so the window default enters the text colour only if
  // both are unset.
  TakeDefaultTextColors(option);
  const DWORD enabled = TextColorOf(option);
  // Restored before the early return for empty text, so every way out leaves the field as it was.
  TextColorOf(option) = saved;

  const uifw::CUIString text = option.GetText();
  if (text.IsEmpty()) return;
  const int font = option.GetSelectedFont() != -1 ? option.GetSelectedFont() : option.GetFont();
  const DWORD color = TextColorWithOpacity(option, enabled, DisabledTextColorOf(option), fields);
  DrawLabelTextGdiplus(hdc, option, text, color, font, fields);
}

void PaintTextWithGdi(uifw::CPaintManagerUI* pm, const std::function<void()>& paintBase) {
  if (pm == nullptr) {
    paintBase();
    return;
  }
  // Puts back the value found rather than true, so a window that was not layered stays so.
  const bool layered = pm->IsLayered();
  SetPaintManagerLayered(pm, false);
  paintBase();
  SetPaintManagerLayered(pm, layered);
}

}  // namespace uiext
