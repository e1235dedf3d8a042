// CColorPaletteUI: a colour picker, a palette of hue across by lightness down over a bar of
// saturation, both rendered into a memory bitmap and stretched into place.
#include "uiframework/control/color_palette.h"

#include <algorithm>
#include <cwchar>
#include <new>

#include "uiframework/control/attribute_value.h"
#include "uiframework/control/button.h"
#include "uiframework/control/saturate.h"
#include "uiframework/render/draw_engine.h"

namespace uifw {

namespace {

// The memory bitmap: palette rows 1 to 200 of 360 hues, the bar from row 210 across 200
// saturation steps.
constexpr int kBitmapWidth = 400;
constexpr int kBitmapHeight = 360;
constexpr int kHues = 360;
constexpr int kSteps = 200;
constexpr int kPaletteFirstRow = 1;
constexpr int kBarFirstRow = 210;
// The bar starts at row 210 of 360, so 150 rows are all the bitmap has left for it.
constexpr int kMaxBarHeight = 150;
constexpr int kThumbHalf = 4;

// The colour of hue degrees and saturation and lightness in 0..1, as 0xFFRRGGBB.
DWORD HslColor(int hue, float saturation, float lightness) {
  DWORD argb = 0xFF000000;
  CDrawEngine::HSLtoRGB(&argb, static_cast<float>(hue), saturation, lightness);
  return argb;
}

// Maps a step of 0 to 200 onto 0..1, so 50 gives 0.25.
float Fraction(int value) { return static_cast<float>(value) / kSteps; }

// offset * range / span, 0 for an empty span.
int ScaledOffset(long long offset, long long span, int range) {
  // The product is formed in 64 bits before dividing, which keeps precision: 50 pixels into a span
  // of 200 with a range of 360 gives 90.
  return span == 0 ? 0 : SaturatedInt(offset * range / span);
}

}  // namespace

// Returns null when the memory cannot be allocated, where a plain new would throw.
CControlUI* CColorPaletteUI::CreateControl() { return new (std::nothrow) CColorPaletteUI(); }

LPCTSTR CColorPaletteUI::GetClass() const { return L"ColorPaletteUI"; }

LPVOID CColorPaletteUI::GetInterface(LPCTSTR name) {
  if (name != nullptr && std::wcscmp(name, L"ColorPalette") == 0) return this;
  return CControlUI::GetInterface(name);
}

void CColorPaletteUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (pstrName == nullptr) return;
  if (pstrValue == nullptr) pstrValue = L"";
  // Names are compared exactly, including case, and the markup uses this spelling.
  if (std::wcscmp(pstrName, L"palletheight") == 0) {
    SetPaletteHeight(ParseIntValue(pstrValue));
  } else if (std::wcscmp(pstrName, L"barheight") == 0) {
    SetBarHeight(ParseIntValue(pstrValue));
  } else if (std::wcscmp(pstrName, L"thumbimage") == 0) {
    SetThumbImage(pstrValue);
  } else {
    CControlUI::SetAttribute(pstrName, pstrValue);
  }
}

// A taller bar would need rows beyond the end of the memory bitmap.
void CColorPaletteUI::SetBarHeight(int height) { m_nBarHeight = std::min(height, kMaxBarHeight); }

void CColorPaletteUI::SetThumbImage(LPCTSTR image) {
  if (m_strThumbImage == image) return;
  m_strThumbImage = image;
  NeedUpdate();
}

// The colour is computed from the three picked values, not read from the bitmap, so it is exact
// even for black, which StorePixel alters.
DWORD CColorPaletteUI::GetSelectedColor() const {
  return HslColor(m_nCurH, Fraction(m_nCurS), Fraction(m_nCurB));
}

void CColorPaletteUI::DoInit() {
  if (m_pManager == nullptr) return;
  HDC paint_dc = m_pManager->GetPaintDC();
  // The device context goes first, because GDI cannot delete a bitmap that is still selected into
  // one. The pixel buffer is emptied too, so an early return below leaves BuildPalette and
  // BuildBar with nothing to do.
  m_MemDc.reset();
  m_pBits.clear();
  m_hMemBitmap.reset(::CreateCompatibleBitmap(paint_dc, kBitmapWidth, kBitmapHeight));
  if (m_hMemBitmap == nullptr) return;
  m_MemDc = std::make_unique<ScopedMemoryDC>(paint_dc, m_hMemBitmap.get());
  if (::GetObjectW(m_hMemBitmap.get(), sizeof(m_bmInfo), &m_bmInfo) == 0) return;
  const long long size = static_cast<long long>(m_bmInfo.bmWidthBytes) * m_bmInfo.bmHeight;
  // GetBitmapBits takes its size as a LONG, so a larger buffer could not be filled in one call.
  if (size <= 0 || size > LONG_MAX) return;
  m_pBits.resize(static_cast<size_t>(size));
  ::GetBitmapBits(m_hMemBitmap.get(), static_cast<LONG>(size), m_pBits.data());
}

DWORD CColorPaletteUI::GetBitmapPixel(int x, int y) const {
  // Zero means there is no pixel to report. It cannot be confused with a written pixel, since
  // those have an alpha of 0xFF in a 32-bit bitmap.
  if (m_pBits.empty() || m_bmInfo.bmBitsPixel != 32 || x < 0 || y < 0 || x >= m_bmInfo.bmWidth ||
      y >= m_bmInfo.bmHeight) {
    return 0;
  }
  // Rows are bmWidthBytes apart and pixels 4 bytes, stored blue first. With 1600 bytes to a row,
  // pixel (3, 2) starts at 3200 + 12 = 3212.
  const BYTE* p = &m_pBits[static_cast<size_t>(y) * m_bmInfo.bmWidthBytes + size_t{4} * x];
  return DWORD{p[3]} << 24 | DWORD{p[2]} << 16 | DWORD{p[1]} << 8 | p[0];
}

// Neither the position nor the buffer is checked here; callers must make sure that m_pBits is
// filled and the pixel lies inside the bitmap.
void CColorPaletteUI::StorePixel(int x, int y, DWORD argb) {
  // Pure black is kept as red 1, so that it is told from pixels never written.
  if ((argb & 0x00FFFFFF) == 0) argb |= 0x00010000;
  const size_t bytes = static_cast<size_t>(m_bmInfo.bmBitsPixel / 8);
  BYTE* p = &m_pBits[static_cast<size_t>(y) * m_bmInfo.bmWidthBytes + bytes * x];
  p[0] = static_cast<BYTE>(argb);
  p[1] = static_cast<BYTE>(argb >> 8);
  p[2] = static_cast<BYTE>(argb >> 16);
  // A 32-bit bitmap keeps alpha too: the palette is opaque.
  if (bytes == 4) p[3] = 0xFF;
}

// Painting reads the bitmap, not m_pBits, so changes to the buffer stay invisible until they are
// copied back here.
void CColorPaletteUI::WriteBack() {
  ::SetBitmapBits(m_hMemBitmap.get(), static_cast<DWORD>(m_pBits.size()), m_pBits.data());
}

// The palette depends on the saturation alone, so it has to be rebuilt when m_nCurS changes but
// not when a hue or lightness is picked.
void CColorPaletteUI::BuildPalette() {
  if (m_pBits.empty()) return;
  const float saturation = Fraction(m_nCurS);
  for (int row = kSteps; row >= kPaletteFirstRow; --row) {
    // Lightness falls going down: row 1 gets 199/200 and row 200 gets 0, which is black.
    const float lightness = Fraction(kSteps - row);
    for (int hue = 0; hue < kHues; ++hue)
      StorePixel(hue, row, HslColor(hue, saturation, lightness));
  }
  WriteBack();
}

// The counterpart of BuildPalette: the bar depends on hue and lightness and must be redrawn when
// either changes.
void CColorPaletteUI::BuildBar() {
  if (m_pBits.empty()) return;
  const float lightness = Fraction(m_nCurB);
  const int rows = std::min(m_nBarHeight, kBitmapHeight - kBarFirstRow);
  for (int row = kBarFirstRow; row < kBarFirstRow + rows; ++row) {
    for (int step = 0; step < kSteps; ++step) {
      StorePixel(step, row, HslColor(m_nCurH, Fraction(step), lightness));
    }
  }
  WriteBack();
}

void CColorPaletteUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // The base call comes first because the thumb position below is worked out from m_rcItem.
  CControlUI::SetPos(rc, bNeedInvalidate);
  const long long width = static_cast<long long>(m_rcItem.right) - m_rcItem.left;
  // Turns the picked values back into a position, so the thumb follows a move or resize. With a
  // width of 720 and hue 90 it lies 180 pixels from the left edge.
  m_ptLastPalletMouse.x = SaturatedInt(m_rcItem.left + width * m_nCurH / kHues);
  m_ptLastPalletMouse.y = SaturatedInt(
      static_cast<long long>(kSteps - m_nCurB) * m_nPalletHeight / kSteps + m_rcItem.top);
  BuildPalette();
  BuildBar();
}

void CColorPaletteUI::PaintBkColor(HDC hDC) { PaintPalette(hDC); }

void CColorPaletteUI::PaintPalette(HDC hDC) {
  // Saving the context lets the stretch mode set next be undone at the end, so later drawing on
  // the same context is unaffected.
  const int saved = ::SaveDC(hDC);
  ::SetStretchBltMode(hDC, HALFTONE);
  const int width = SaturatedInt(static_cast<long long>(m_rcItem.right) - m_rcItem.left);
  if (m_MemDc != nullptr) {
    ::StretchBlt(hDC, m_rcItem.left, m_rcItem.top, width, m_nPalletHeight, m_MemDc->get(), 0,
                 kPaletteFirstRow, kHues, kSteps, SRCCOPY);
    ::StretchBlt(hDC, m_rcItem.left,
                 SaturatedInt(static_cast<long long>(m_rcItem.bottom) - m_nBarHeight), width,
                 m_nBarHeight, m_MemDc->get(), 0, kBarFirstRow, kSteps, m_nBarHeight, SRCCOPY);
  }
  auto draw_thumb = [&](long long x, long long y) {
    const RECT rc = SaturatedRect(x - kThumbHalf, y - kThumbHalf, x + kThumbHalf, y + kThumbHalf);
    CDrawEngine::DrawImageString(hDC, m_pManager, rc, m_rcPaint, m_strThumbImage.GetData(),
                                 nullptr);
  };
  // The thumbs are drawn last so that they lie over the stretched images. The palette thumb uses
  // its stored position, while the bar thumb is derived from m_nCurS: 50 on a width of 300 puts it
  // 75 pixels in.
  draw_thumb(m_ptLastPalletMouse.x, m_ptLastPalletMouse.y);
  draw_thumb(m_rcItem.left + static_cast<long long>(width) * m_nCurS / kSteps,
             m_rcItem.bottom - m_nBarHeight / 2);
  ::RestoreDC(hDC, saved);
}

void CColorPaletteUI::PickInPalette(POINT pt) {
  const long long width = static_cast<long long>(m_rcItem.right) - m_rcItem.left;
  const long long palette_bottom = static_cast<long long>(m_rcItem.top) + m_nPalletHeight;
  m_nCurH = std::clamp(ScaledOffset(pt.x - static_cast<long long>(m_rcItem.left), width, kHues), 0,
                       kHues);
  const int down =
      std::clamp(ScaledOffset(pt.y - static_cast<long long>(m_rcItem.top), m_nPalletHeight, kSteps),
                 0, kSteps);
  // The thumb takes the mouse position itself, clamped to the palette, instead of one computed
  // back from the rounded hue and lightness, so it does not jump while dragging.
  m_ptLastPalletMouse.x = SaturatedInt(std::clamp<long long>(pt.x, m_rcItem.left, m_rcItem.right));
  m_ptLastPalletMouse.y = SaturatedInt(std::clamp<long long>(pt.y, m_rcItem.top, palette_bottom));
  // Lightness grows upwards while y grows downwards. In a palette 100 high, a point 25 below the
  // top gives down = 50 and a lightness step of 150.
  m_nCurB = kSteps - down;
  BuildBar();
}

// The result is not clamped: a point outside the item gives a value below 0 or above 200, which
// the caller has to limit.
int CColorPaletteUI::SaturationAt(int x) const {
  const long long width = static_cast<long long>(m_rcItem.right) - m_rcItem.left;
  return ScaledOffset(static_cast<long long>(x) - m_rcItem.left, width, kSteps);
}

void CColorPaletteUI::DoEvent(ControlEvent& event) {
  CControlUI::DoEvent(event);
  const POINT pt = event.ptMouse;
  const long long palette_bottom = static_cast<long long>(m_rcItem.top) + m_nPalletHeight;
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN: {
      if (pt.x >= m_rcItem.left && pt.y >= m_rcItem.top && pt.x < m_rcItem.right &&
          pt.y < palette_bottom) {
        PickInPalette(pt);
        // The pushed bit and the two area flags remember where the drag began, so later moves keep
        // adjusting the same area.
        m_uButtonState |= ButtonStatePushed;
        m_bIsInPallet = true;
        m_bIsInBar = false;
      }
      const long long bar_top = static_cast<long long>(m_rcItem.bottom) - m_nBarHeight;
      if (pt.x >= m_rcItem.left && pt.y >= bar_top && pt.x < m_rcItem.right &&
          pt.y < m_rcItem.bottom) {
        m_bIsInBar = true;
        m_bIsInPallet = false;
        m_uButtonState |= ButtonStatePushed;
        m_nCurS = SaturationAt(pt.x);
        BuildPalette();
      }
      Invalidate();
      break;
    }
    case UIEVENT_BUTTONUP:
      if (IsEnabled() && m_pManager != nullptr) {
        // The colour is sent as the first parameter, once on release; moves during a drag repaint
        // without notifying.
        m_pManager->SendNotify(this, L"colorchanged", GetSelectedColor(), 0);
      }
      m_uButtonState &= ~ButtonStatePushed;
      m_bIsInPallet = false;
      m_bIsInBar = false;
      Invalidate();
      break;
    case UIEVENT_MOUSEMOVE:
      if ((m_uButtonState & ButtonStatePushed) == 0) {
        m_bIsInPallet = false;
        m_bIsInBar = false;
      } else if (m_bIsInPallet) {
        // Outside the palette a drag is ignored and the last pick stays. A drag on the bar is
        // clamped instead, so moving past an end selects 0 or 200.
        if (pt.x >= m_rcItem.left && pt.x <= m_rcItem.right && pt.y >= m_rcItem.top &&
            pt.y <= palette_bottom) {
          PickInPalette(pt);
        }
      } else if (m_bIsInBar) {
        m_nCurS = std::clamp(SaturationAt(pt.x), 0, kSteps);
        BuildPalette();
      }
      Invalidate();
      break;
    default:
      break;
  }
}

}  // namespace uifw
