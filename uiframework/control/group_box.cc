// CGroupBoxUI: a vertical layout drawn as a group box, a frame 5 pixels inside its rectangle with
// the caption set into the frame's top edge.
#include "uiframework/control/group_box.h"

#include <algorithm>
#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/saturate.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// The frame lies this far inside the control; the caption starts this far into the frame.
constexpr int kFrameMargin = 5;
constexpr int kCaptionIndent = 15;
// The height of the rectangle the caption is measured in.
constexpr int kCaptionMeasureHeight = 20;

}  // namespace

// The inset keeps the children clear of the frame, which itself lies 5 pixels inside: 15 pixels
// remain at the left, right and bottom, and 20 at the top, where the caption hangs below the line.
CGroupBoxUI::CGroupBoxUI() { SetInset(RECT{20, 25, 20, 20}); }

CControlUI* CGroupBoxUI::CreateControl() { return new (std::nothrow) CGroupBoxUI(); }

LPCTSTR CGroupBoxUI::GetClass() const { return L"GroupBoxUI"; }

LPVOID CGroupBoxUI::GetInterface(LPCTSTR name) {
  if (CompareNoCaseAscii(name, L"GroupBox") == 0) return this;
  return CVerticalLayoutUI::GetInterface(name);
}

void CGroupBoxUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  // A missing value is treated as an empty one, both by the parsers below and by the base class.
  if (pstrValue == nullptr) pstrValue = L"";
  if (CompareNoCaseAscii(pstrName, L"textcolor") == 0) {
    SetTextColor(CDrawEngine::ParseColor(pstrValue));
  } else if (CompareNoCaseAscii(pstrName, L"disabledtextcolor") == 0) {
    SetDisabledTextColor(CDrawEngine::ParseColor(pstrValue));
  } else if (CompareNoCaseAscii(pstrName, L"font") == 0) {
    SetFont(ParseIntValue(pstrValue));
  }
  // The base class gets every attribute, including the three already handled above.
  CVerticalLayoutUI::SetAttribute(pstrName, pstrValue);
}

void CGroupBoxUI::SetTextColor(DWORD color) {
  m_dwTextColor = color;
  Invalidate();
}

void CGroupBoxUI::SetDisabledTextColor(DWORD color) {
  m_dwDisabledTextColor = color;
  Invalidate();
}

void CGroupBoxUI::SetFont(int font) {
  m_iFont = font;
  Invalidate();
}

RECT CGroupBoxUI::GetFrameRect() const {
  return DeflatedRect(m_rcItem, RECT{kFrameMargin, kFrameMargin, kFrameMargin, kFrameMargin});
}

// Measures without drawing: DT_CALCRECT makes the text call resize the rectangle to fit the
// caption. The width offered is the larger of the given one and the control's fixed width; the
// height argument is not used. Without a manager there is no device context to measure with, and
// the size is zero.
SIZE CGroupBoxUI::MeasureCaption(int width, int /*height*/) {
  if (m_pManager == nullptr) return SIZE{0, 0};
  RECT rc = {0, 0, std::max(width, GetFixedXY().cx), kCaptionMeasureHeight};
  const CUIString text = GetText();
  CDrawEngine::DrawText(m_pManager->GetPaintDC(), m_pManager, rc, text.GetData(), m_dwTextColor,
                        m_iFont, m_uTextStyle | DT_CALCRECT);
  return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

void CGroupBoxUI::PaintText(HDC hDC) {
  const CUIString text = GetText();
  if (text.IsEmpty() || m_pManager == nullptr) return;
  // Zero means that no colour was set. The manager's default is stored in the member, so a default
  // changed later does not reach a group box that has already been painted.
  if (m_dwTextColor == 0) m_dwTextColor = m_pManager->GetDefaultFontColor();
  if (m_dwDisabledTextColor == 0) m_dwDisabledTextColor = m_pManager->GetDefaultDisabledColor();
  const RECT frame = GetFrameRect();
  const SIZE size = MeasureCaption(frame.right - frame.left, frame.bottom - frame.top);
  // The caption's top is the control's own top: it sits across the frame's top line.
  RECT caption = SaturatedRect(static_cast<long long>(frame.left) + kCaptionIndent,
                               static_cast<long long>(frame.top) - kFrameMargin, 0, 0);
  // The rectangle starts as a bare corner and grows by the measured size. For a control at (100,
  // 50) the frame starts at (105, 55) and the caption at (120, 50); a 60 by 16 caption then ends
  // at (180, 66). The sums are made in 64 bits so that extreme coordinates do not overflow.
  caption.right = SaturatedInt(static_cast<long long>(caption.left) + size.cx);
  caption.bottom = SaturatedInt(static_cast<long long>(caption.top) + size.cy);
  CDrawEngine::DrawTextOnColor(hDC, m_pManager, caption, text.GetData(),
                               IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor, m_iFont,
                               m_uTextStyle, GetAdjustColor(m_dwBackColor));
}

void CGroupBoxUI::PaintBorder(HDC hDC) {
  const int size = GetBorderSize();
  const SIZE round = GetBorderRound();
  if (size > 0) {
    const RECT frame = GetFrameRect();
    const DWORD focus = m_dwFocusBorderColor;
    // A focus colour of zero counts as unset, and a focused box then keeps its ordinary border
    // colour.
    const DWORD color = GetAdjustColor(IsFocused() && focus != 0 ? focus : m_dwBorderColor);
    // Rounding on either axis alone is enough to choose the rounded frame.
    if (round.cx > 0 || round.cy > 0) {
      CDrawEngine::DrawRoundRect(hDC, frame, size, round.cx, round.cy, color);
    } else {
      CDrawEngine::DrawRect(hDC, frame, size, color);
    }
  }
  // Drawn after the frame so that the caption lies over the top line, and outside the size check
  // so that a box without a border still shows its caption.
  PaintText(hDC);
}

}  // namespace uifw
