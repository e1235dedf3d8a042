// CControlUI: appearance settings and painting in layers.
#include "uiframework/control/control.h"
#include "uiframework/control/saturate.h"
#include "uiframework/core/image_attribute.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/render/clip_region.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// Stores a changed value and reports whether it changed.
template <typename T>
bool StoreChanged(T& field, const T& value) {
  // The setters repaint only when this returns true, so storing the same value again costs no
  // redraw.
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

// Zero means no background at all: PaintBkColor then returns before it looks at the second and
// third colours.
void CControlUI::SetBkColor(DWORD dwBackColor) {
  if (StoreChanged(m_dwBackColor, dwBackColor)) Invalidate();
}

void CControlUI::SetBkColor2(DWORD dwBackColor) {
  if (StoreChanged(m_dwBackColor2, dwBackColor)) Invalidate();
}

void CControlUI::SetBkColor3(DWORD dwBackColor) {
  if (StoreChanged(m_dwBackColor3, dwBackColor)) Invalidate();
}

void CControlUI::SetForeColor(DWORD dwForeColor) {
  if (StoreChanged(m_dwForeColor, dwForeColor)) Invalidate();
}

void CControlUI::SetBorderColor(DWORD dwBorderColor) {
  if (StoreChanged(m_dwBorderColor, dwBorderColor)) Invalidate();
}

void CControlUI::SetFocusBorderColor(DWORD dwBorderColor) {
  if (StoreChanged(m_dwFocusBorderColor, dwBorderColor)) Invalidate();
}

// The text is stored as given and interpreted only while painting, where "hor" in either case
// selects a horizontal gradient and other text a vertical one.
void CControlUI::SetGradient(LPCTSTR pStrImage) {
  if (m_sGradient == pStrImage) return;
  m_sGradient = pStrImage;
  Invalidate();
}

void CControlUI::SetForeImage(LPCTSTR pStrImage) {
  if (m_sForeImage == pStrImage) return;
  m_sForeImage = pStrImage;
  Invalidate();
}

void CControlUI::SetColorHSL(bool bColorHSL) {
  if (StoreChanged(m_bColorHSL, bColorHSL)) Invalidate();
}

// The field holds the unscaled size and the getters for border sizes and rounding return scaled
// ones. Passing a getter's result back to its setter would therefore scale it twice.
int CControlUI::GetBorderSize() const { return Scaled(m_nBorderSize); }

void CControlUI::SetBorderSize(int nSize) {
  if (StoreChanged(m_nBorderSize, nSize)) Invalidate();
}

RECT CControlUI::GetBorderRectSize() const { return ScaledRect(m_rcBorderSize); }

// Replaces all four sides at once, whereas the setters for single sides below leave the other
// three alone.
void CControlUI::SetBorderRectSize(int left, int top, int right, int bottom) {
  m_rcBorderSize = RECT{left, top, right, bottom};
  Invalidate();
}

void CControlUI::SetLeftBorderSize(int nSize) {
  m_rcBorderSize.left = nSize;
  Invalidate();
}

void CControlUI::SetTopBorderSize(int nSize) {
  m_rcBorderSize.top = nSize;
  Invalidate();
}

void CControlUI::SetRightBorderSize(int nSize) {
  m_rcBorderSize.right = nSize;
  Invalidate();
}

void CControlUI::SetBottomBorderSize(int nSize) {
  m_rcBorderSize.bottom = nSize;
  Invalidate();
}

void CControlUI::SetBorderStyle(int nStyle) {
  m_nBorderStyle = nStyle;
  Invalidate();
}

SIZE CControlUI::GetBorderRound() const {
  return SIZE{Scaled(m_cxyBorderRound.cx), Scaled(m_cxyBorderRound.cy)};
}

void CControlUI::SetBorderRound(SIZE cxyRound) {
  m_cxyBorderRound = cxyRound;
  Invalidate();
}

// Relies on m_rcPaint, which Paint sets for the current pass, so it belongs inside a paint call.
bool CControlUI::DrawImage(HDC hDC, LPCTSTR pStrImage, LPCTSTR pStrModify) {
  return CDrawEngine::DrawImageString(hDC, m_pManager, m_rcItem, m_rcPaint, pStrImage, pStrModify,
                                      m_hInstance);
}

// Places the image on an exact pixel rectangle. Returns false without drawing when there is no
// manager, the rectangle is empty or the manager has no spec for the image.
bool CControlUI::DrawImageOnPixels(HDC hDC, LPCTSTR pStrImage, const RECT& rcDest,
                                   LPCTSTR pStrModify) {
  if (m_pManager == nullptr || ::IsRectEmpty(&rcDest)) return false;
  const ImageDrawSpec* spec = m_pManager->GetImageDrawSpec(pStrImage, pStrModify);
  if (spec == nullptr) return false;
  // Not through a "dest" text: markup units, scaled again when parsed, cannot name every pixel
  // (at 150 % no whole value lands on 1, 4, 7, ...).
  ImageDrawSpec placed = *spec;
  // The destination is changed in a local copy, so the spec obtained from the manager keeps its
  // own rectangle for other draws.
  placed.rcDest = rcDest;
  return CDrawEngine::DrawImageSpec(hDC, m_pManager, m_rcItem, m_rcPaint, &placed, m_hInstance);
}

// The hue, saturation and lightness come from a static function of the manager, so they are not
// settings of this control; the control only chooses whether to follow them.
DWORD CControlUI::GetAdjustColor(DWORD dwColor) const {
  if (!m_bColorHSL) return dwColor;
  short hue = 0;
  short saturation = 0;
  short lightness = 0;
  CPaintManagerUI::GetHSL(&hue, &saturation, &lightness);
  return CDrawEngine::AdjustColor(dwColor, hue, saturation, lightness);
}

// Returns false at once when this control is the stop control. A control that has nothing to draw,
// or is refused by the paint budget, returns true, so the two cases stay distinct for the caller.
bool CControlUI::Paint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) {
  if (pStopControl == this) return false;
  const RECT paint_pos = GetPaintPos();
  // The overlap is kept in m_rcPaint because the layer methods receive only the device context and
  // read the dirty area from that member.
  if (!::IntersectRect(&m_rcPaint, &rcPaint, &paint_pos)) return true;
  // The guard is a local of Paint, so it lives until DoPaint has returned and spans the drawing of
  // this control.
  PaintBudget::Painting painting(m_pManager ? &m_pManager->GetPaintBudget() : nullptr);
  if (!painting.Take(hDC, m_rcPaint)) return true;
  return DoPaint(hDC, m_rcPaint, pStopControl);
}

// The order of the calls is the stacking order: each layer covers the ones before it, so the
// border ends up above images and text.
bool CControlUI::DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* /*pStopControl*/) {
  const SIZE round = GetBorderRound();
  // Declared outside the condition so that the clip object lasts through all layers instead of
  // ending with the block that fills it.
  CClipRegion round_clip;
  if (round.cx > 0 || round.cy > 0) {
    CClipRegion::GenerateRoundClip(hDC, rcPaint, m_rcItem, round.cx, round.cy, round_clip);
  }
  PaintBkColor(hDC);
  PaintBkImage(hDC);
  PaintStatusImage(hDC);
  PaintForeColor(hDC);
  PaintForeImage(hDC);
  PaintText(hDC);
  PaintBorder(hDC);
  return true;
}

// One colour gives a flat fill, two give one gradient, and three give two gradients stacked top
// and bottom. The third colour is ignored while the second is zero.
void CControlUI::PaintBkColor(HDC hDC) {
  if (m_dwBackColor == 0) return;
  const DWORD color1 = GetAdjustColor(m_dwBackColor);
  if (m_dwBackColor2 == 0) {
    // A fully opaque colour, with alpha 0xFF, fills just the dirty part; a translucent one such as
    // 0x80FF0000 is drawn with the whole item rectangle. The test uses the colour before the HSL
    // adjustment.
    CDrawEngine::DrawColor(hDC, m_dwBackColor >= 0xFF000000 ? m_rcPaint : m_rcItem, color1);
    return;
  }
  const bool vertical = m_sGradient.CompareNoCase(L"hor") != 0;
  const DWORD color2 = GetAdjustColor(m_dwBackColor2);
  if (m_dwBackColor3 == 0) {
    CDrawEngine::DrawGradient(hDC, m_rcItem, color1, color2, vertical, 16);
    return;
  }
  // The sum is taken in 64 bits because two large coordinates could overflow an int. Top 10 and
  // bottom 110 give 60, so the halves run from 10 to 60 and from 60 to 110 without a gap.
  const int middle = SaturatedInt((static_cast<long long>(m_rcItem.top) + m_rcItem.bottom) / 2);
  RECT upper = m_rcItem;
  upper.bottom = middle;
  RECT lower = m_rcItem;
  lower.top = middle;
  CDrawEngine::DrawGradient(hDC, upper, color1, color2, vertical, 8);
  // Starts with the colour the upper half ends with, so a vertical gradient passes through the
  // seam without a jump.
  CDrawEngine::DrawGradient(hDC, lower, color2, GetAdjustColor(m_dwBackColor3), vertical, 8);
}

void CControlUI::PaintBkImage(HDC hDC) {
  if (!m_sBkImage.IsEmpty()) DrawImage(hDC, m_sBkImage.GetData());
}

// Draws nothing for the base control; it holds the place between the background image and the
// foreground colour.
void CControlUI::PaintStatusImage(HDC /*hDC*/) {}

void CControlUI::PaintForeColor(HDC hDC) {
  CDrawEngine::DrawColor(hDC, m_rcItem, GetAdjustColor(m_dwForeColor));
}

void CControlUI::PaintForeImage(HDC hDC) {
  if (!m_sForeImage.IsEmpty()) DrawImage(hDC, m_sForeImage.GetData());
}

void CControlUI::PaintText(HDC /*hDC*/) {}

// Only one kind of border is drawn, chosen in this order: rounded, focused, separate sides,
// uniform. With size 1, a bottom side of 2, no rounding and no focus, only the bottom line
// appears.
void CControlUI::PaintBorder(HDC hDC) {
  if (m_dwBorderColor == 0 && m_dwFocusBorderColor == 0) return;
  const int size = GetBorderSize();
  const SIZE round = GetBorderRound();
  const RECT sides = GetBorderRectSize();
  const DWORD border = GetAdjustColor(m_dwBorderColor);
  // A focused control without a focus colour of its own keeps the normal border colour.
  const bool focus_border = IsFocused() && m_dwFocusBorderColor != 0;
  const DWORD focus = GetAdjustColor(m_dwFocusBorderColor);

  // Rounded corners need a uniform size, so the side sizes play no part here and focus changes
  // only the colour.
  if (size > 0 && (round.cx > 0 || round.cy > 0)) {
    CDrawEngine::DrawRoundRect(hDC, m_rcItem, size, round.cx, round.cy,
                               focus_border ? focus : border);
    return;
  }
  // With a uniform size of 0 a focused control falls through to the side lines, which are drawn in
  // the normal border colour.
  if (focus_border && size > 0) {
    CDrawEngine::DrawRect(hDC, m_rcItem, size, focus);
    return;
  }
  if (sides.left > 0 || sides.top > 0 || sides.right > 0 || sides.bottom > 0) {
    const RECT& rc = m_rcItem;
    if (sides.left > 0) {
      CDrawEngine::DrawLine(hDC, RECT{rc.left, rc.top, rc.left, rc.bottom}, sides.left, border,
                            m_nBorderStyle);
    }
    if (sides.top > 0) {
      CDrawEngine::DrawLine(hDC, RECT{rc.left, rc.top, rc.right, rc.top}, sides.top, border,
                            m_nBorderStyle);
    }
    if (sides.right > 0) {
      // The right and bottom edges of a RECT lie just outside it, so the line goes one pixel
      // inward: for a right edge of 100 it is drawn at 99.
      CDrawEngine::DrawLine(hDC, RECT{rc.right - 1, rc.top, rc.right - 1, rc.bottom}, sides.right,
                            border, m_nBorderStyle);
    }
    if (sides.bottom > 0) {
      CDrawEngine::DrawLine(hDC, RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom - 1},
                            sides.bottom, border, m_nBorderStyle);
    }
    return;
  }
  // Reached only when no side has a positive size of its own.
  if (size > 0) CDrawEngine::DrawRect(hDC, m_rcItem, size, border);
}

void CControlUI::DoPostPaint(HDC /*hDC*/, const RECT& /*rcPaint*/) {}

}  // namespace uifw
