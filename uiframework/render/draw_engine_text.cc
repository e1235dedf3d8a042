// CDrawEngine: plain text in a window font through GDI or GDI+, text on colour, text size.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "base/logging.h"
#include "uiframework/control/saturate.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/core/resource_catalog.h"
#include "uiframework/core/window_bounds.h"
#include "uiframework/render/color_ref.h"
#include "uiframework/render/draw_engine.h"
#include "uiframework/utils/scoped_select_object.h"

namespace uifw {

namespace {

// Texts up to this many characters are measured whole.
constexpr size_t kMeasuredWhole = 16384;

// A measured extent in whole pixels; a huge text's may pass the int range.
long long WholePixels(Gdiplus::REAL extent) {
  return std::isfinite(extent) ? static_cast<long long>(std::clamp<double>(extent, 0, INT_MAX)) : 0;
}

bool UsesGdiplusText(CPaintManagerUI* manager) {
  return (manager->IsLayered() || manager->IsUseGdiplusText()) &&
         GetLayout(manager->GetPaintDC()) != LAYOUT_RTL;
}

void DrawTextWithGdiplus(HDC hDC, CPaintManagerUI* manager, RECT& rc, LPCTSTR text, DWORD color,
                         int font, UINT style) {
  HFONT hfont = manager->GetFont(font);
  ScopedSelectObject select(hDC, hfont);
  Gdiplus::Graphics graphics(hDC);
  Gdiplus::Font gdiplus_font(hDC, hfont);
  int hint = manager->GetGdiplusTextRenderingHint();
  graphics.SetTextRenderingHint(
      static_cast<Gdiplus::TextRenderingHint>(hint >= 1 && hint <= 5 ? hint : 0));
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  // The brush alpha is 254 whatever the colour's own alpha.
  Gdiplus::SolidBrush brush(Gdiplus::Color(254, static_cast<BYTE>(color >> 16),
                                           static_cast<BYTE>(color >> 8),
                                           static_cast<BYTE>(color)));

  Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
  if (style & DT_END_ELLIPSIS) format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
  INT flags = 0;
  if (style & DT_NOCLIP) flags |= Gdiplus::StringFormatFlagsNoClip;
  if (style & DT_SINGLELINE) flags |= Gdiplus::StringFormatFlagsNoWrap;
  format.SetFormatFlags(flags);
  format.SetAlignment(style & DT_CENTER  ? Gdiplus::StringAlignmentCenter
                      : style & DT_RIGHT ? Gdiplus::StringAlignmentFar
                                         : Gdiplus::StringAlignmentNear);
  format.SetLineAlignment(style & DT_VCENTER  ? Gdiplus::StringAlignmentCenter
                          : style & DT_BOTTOM ? Gdiplus::StringAlignmentFar
                                              : Gdiplus::StringAlignmentNear);

  Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(rc.left), static_cast<Gdiplus::REAL>(rc.top),
                        static_cast<Gdiplus::REAL>(static_cast<long long>(rc.right) - rc.left),
                        static_cast<Gdiplus::REAL>(static_cast<long long>(rc.bottom) - rc.top));
  if (style & DT_CALCRECT) {
    Gdiplus::RectF bounds;
    graphics.MeasureString(text, -1, &gdiplus_font, layout, &format, &bounds);
    rc.right = SaturatedInt(rc.left + WholePixels(bounds.Width) + 1);
    rc.bottom = SaturatedInt(rc.top + WholePixels(bounds.Height) + 1);
  } else {
    graphics.DrawString(text, -1, &gdiplus_font, layout, &format, &brush);
  }
}

// The one character named by the first "&#x" of the text: at most four hex digits, then an
// optional blank and ';'. Zero when no digits follow.
WCHAR CharacterReference(LPCTSTR reference) {
  CUIString code = CUIString(reference + 3).Left(4);
  if (code.GetLength() > 0 && code.GetAt(code.GetLength() - 1) == L' ') {
    code = code.Left(code.GetLength() - 1);
  }
  if (code.GetLength() > 0 && code.GetAt(code.GetLength() - 1) == L';') {
    code = code.Left(code.GetLength() - 1);
  }
  return static_cast<WCHAR>(wcstoul(code.GetData(), nullptr, 16));
}

void DrawTextWithGdi(HDC hDC, CPaintManagerUI* manager, RECT& rc, LPCTSTR text, DWORD color,
                     int font, UINT style) {
  if (wcscmp(CResourceCatalog::GetInstance()->GetLanguage(), L"arabic") == 0) {
    style |= DT_RTLREADING;
  }
  SetBkMode(hDC, TRANSPARENT);
  SetTextColor(hDC, ToColorRef(color));
  ScopedSelectObject select(hDC, manager->GetFont(font));
  if (LPCTSTR reference = wcsstr(text, L"&#x")) {
    WCHAR character[2] = {CharacterReference(reference), L'\0'};
    DrawTextW(hDC, character, 1, &rc, style);
  } else {
    DrawTextW(hDC, text, -1, &rc, style);
  }
}

void DrawTextWith(HDC hDC, CPaintManagerUI* manager, RECT& rc, LPCTSTR text, DWORD color, int font,
                  UINT style) {
  if (UsesGdiplusText(manager)) {
    DrawTextWithGdiplus(hDC, manager, rc, text, color, font, style);
  } else {
    DrawTextWithGdi(hDC, manager, rc, text, color, font, style);
  }
}

bool PassesTheLargestWindow(const RECT& rc) {
  // No window is larger: a size measured from text never needs to pass it.
  return static_cast<long long>(rc.right) - rc.left > kMaxWindowSide ||
         static_cast<long long>(rc.bottom) - rc.top > kMaxWindowSide;
}

// DT_CALCRECT of a long text measures a start of it, twice as long each time, until the start
// passes the largest window or the whole text is measured: past that window more text changes
// nothing that can show, and the work stays bounded by what a window holds.
void MeasureText(HDC hDC, CPaintManagerUI* manager, RECT& rc, LPCTSTR text, DWORD color, int font,
                 UINT style) {
  const size_t length = wcslen(text);
  // The GDI path measures only the character a reference names.
  const bool reference = !UsesGdiplusText(manager) && wcsstr(text, L"&#x") != nullptr;
  if (!reference) {
    for (size_t count = kMeasuredWhole; count < length; count *= 2) {
      const std::wstring start(text, count);
      RECT measured = rc;
      DrawTextWith(hDC, manager, measured, start.c_str(), color, font, style);
      if (PassesTheLargestWindow(measured)) {
        static std::atomic<bool> logged{false};
        if (!logged.exchange(true)) {
          LOG(WARNING) << "a text of " << length << " characters is measured only until it "
                       << "passes the largest window (" << kMaxWindowSide << " pixels)";
        }
        rc = measured;
        return;
      }
    }
  }
  DrawTextWith(hDC, manager, rc, text, color, font, style);
}

}  // namespace

void CDrawEngine::DrawText(HDC hDC, CPaintManagerUI* manager, RECT& rc, LPCTSTR text, DWORD color,
                           int font, UINT style) {
  if (text == nullptr || manager == nullptr) return;
  if ((style & DT_CALCRECT) != 0) {
    MeasureText(hDC, manager, rc, text, color, font, style);
  } else {
    DrawTextWith(hDC, manager, rc, text, color, font, style);
  }
}

void CDrawEngine::DrawTextOnColor(HDC hDC, CPaintManagerUI* manager, RECT& rc, LPCTSTR text,
                                  DWORD color, int font, UINT style, DWORD bk_color) {
  if (text == nullptr || manager == nullptr) return;
  DrawColor(hDC, rc, bk_color);
  DrawText(hDC, manager, rc, text, color, font, style);
}

SIZE CDrawEngine::GetTextSize(HDC hDC, CPaintManagerUI* manager, LPCTSTR text, int font, UINT) {
  SIZE size = {0, 0};
  if (text == nullptr || manager == nullptr) return size;
  SetBkMode(hDC, TRANSPARENT);
  ScopedSelectObject select(hDC, manager->GetFont(font));
  GetTextExtentPoint32W(hDC, text, static_cast<int>(wcslen(text)), &size);
  return size;
}

}  // namespace uifw
