// CDrawEngine: colour texts, hue/saturation/lightness, filled and outlined shapes, 32-bit bitmaps.
#include <algorithm>
#include <cstdio>

#include "uiframework/core/paint_manager.h"
#include "uiframework/render/color_ref.h"
#include "uiframework/render/draw_engine.h"
#include "uiframework/utils/hex_digit.h"

namespace uifw {

namespace {

// Turns colour text into 0xAARRGGBB values, shifts colours and whole images through hue,
// saturation and lightness, and paints plain shapes on a device context. Colours stay in that
// layout until a GDI or GDI+ call needs its own form, which the small helpers here supply.
// Recolouring goes from RGB to HSL, scales there and converts back, and an image repeats that for
// each pixel from a kept source buffer. The drawing methods keep no state between calls, and GDI
// objects they select into a DC are taken out again before being deleted.
BYTE RedOf(DWORD argb) { return static_cast<BYTE>(argb >> 16); }
BYTE GreenOf(DWORD argb) { return static_cast<BYTE>(argb >> 8); }
BYTE BlueOf(DWORD argb) { return static_cast<BYTE>(argb); }

// A gradient corner: 16-bit channels with the colour in the high byte.
TRIVERTEX GradientVertex(LONG x, LONG y, DWORD argb) {
  // The colour's own alpha is dropped and the vertex made opaque, because DrawGradient applies one
  // averaged alpha to the whole rectangle when it blends.
  return {x,
          y,
          static_cast<COLOR16>(RedOf(argb) << 8),
          static_cast<COLOR16>(GreenOf(argb) << 8),
          static_cast<COLOR16>(BlueOf(argb) << 8),
          0xFF00};
}

Gdiplus::Color ToGdiplusColor(DWORD argb) {
  return Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb));
}

// Reads hexadecimal digits up to the first other character; too many digits saturate.
DWORD ParseHex(LPCTSTR text) {
  // 64 bits hold the largest capped value times 16 plus a digit, so the cap is tested before
  // anything can wrap: nine digits "1FFFFFFFF" give 0xFFFFFFFF. Text without a leading digit gives
  // 0.
  uint64_t value = 0;
  for (; *text != L'\0'; ++text) {
    const int digit = HexDigitValue(*text);
    if (digit < 0) break;
    value = std::min<uint64_t>(value * 16 + static_cast<uint64_t>(digit), 0xFFFFFFFFull);
  }
  return static_cast<DWORD>(value);
}

// Saturation or lightness scaled above 100 percent can push a channel outside 0 to 1, so it is cut
// here. The fraction is dropped: 0.5 gives 127.
int ClampChannel(float value) { return static_cast<int>(std::clamp(value * 255.0f, 0.0f, 255.0f)); }

// One channel's value at `t`, its position on the hue circle in turns: it rises from p to q over
// the first sixth, holds q to one half, falls back to p by two thirds and stays there. Only one
// turn is wrapped, so `t` must lie within -1 to 2.
float HueToChannel(float p, float q, float t) {
  if (t < 0.0f) t += 1.0f;
  if (t > 1.0f) t -= 1.0f;
  if (6.0f * t < 1.0f) return p + (q - p) * 6.0f * t;
  if (2.0f * t < 1.0f) return q;
  if (3.0f * t < 2.0f) return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
  return p;
}

bool IsUnchangedHsl(short hue, short saturation, short lightness) {
  return hue == 180 && saturation == 100 && lightness == 100;
}

}  // namespace

DWORD CDrawEngine::ParseColor(LPCTSTR text) {
  if (text == nullptr) return 0;
  while (*text > 0 && *text <= 32) ++text;
  if (*text == L'#') ++text;
  if (wcschr(text, L'%') != nullptr) {
    // The text "FF0000 50%" gives 50 * 255 / 100 = 127, so 0x7FFF0000. When no number can be read
    // before the percent sign, the preset 100 stays and the colour is opaque. Alpha is ORed in, so
    // the digits should leave the top byte zero.
    unsigned int value = 0;
    int percent = 100;
    swscanf(text, L"%X %d%%", &value, &percent);
    return value | (static_cast<DWORD>(percent * 255 / 100) << 24);
  }
  // Six digits alone leave alpha at 0, which DrawColor treats as nothing to paint; an opaque
  // colour needs all eight, as in "FFFF0000".
  return ParseHex(text);
}

void CDrawEngine::AvoidPureBlack(DWORD& color) {
  if ((color & 0x00FFFFFF) == 0) color += 1;
}

void CDrawEngine::RGBtoHSL(DWORD argb, float* hue, float* saturation, float* lightness) {
  float r = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
  float g = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
  float b = static_cast<float>(argb & 0xFF) / 255.0f;
  float max = std::max({r, g, b});
  float min = std::min({r, g, b});
  float l = (max + min) / 2.0f;
  float h = 0.0f;
  float s = 0.0f;
  // Greys skip this block, which would divide by zero; they keep hue 0 and saturation 0.
  if (max != min) {
    float f;
    float i;
    // The smallest channel tells which third of the circle the hue lies in, and `i` is that
    // third's centre in sixths of a turn. Pure blue has r smallest: 3 - (0 - 1) / 1 = 4, or 240
    // degrees. Pure red gives 5 + 1 = 6, which wraps to 0.
    if (r == min) {
      f = g - b;
      i = 3.0f;
    } else if (g == min) {
      f = b - r;
      i = 5.0f;
    } else {
      f = r - g;
      i = 1.0f;
    }
    h = i - f / (max - min);
    if (h >= 6.0f) h -= 6.0f;
    h *= 60.0f;
    s = 2.0f * l <= 1.0f ? (max - min) / (max + min) : (max - min) / (2.0f - max - min);
  }
  *hue = h;
  *saturation = s;
  *lightness = l;
}

void CDrawEngine::HSLtoRGB(DWORD* argb, float hue, float saturation, float lightness) {
  // q is the largest channel and p the smallest, with lightness midway between them. Lightness 0.5
  // and saturation 1 give q = 1 and p = 0; red and blue are then read a third of a turn either
  // side of green.
  float q = 2.0f * lightness < 1.0f ? lightness * (1.0f + saturation)
                                    : lightness + saturation - lightness * saturation;
  float p = 2.0f * lightness - q;
  float h = hue / 360.0f;
  int r = ClampChannel(HueToChannel(p, q, h + 1.0f / 3.0f));
  int g = ClampChannel(HueToChannel(p, q, h));
  int b = ClampChannel(HueToChannel(p, q, h - 1.0f / 3.0f));
  *argb = (*argb & 0xFF000000) | (static_cast<DWORD>(r) << 16) | (static_cast<DWORD>(g) << 8) |
          static_cast<DWORD>(b);
}

DWORD CDrawEngine::AdjustColor(DWORD color, short hue, short saturation, short lightness) {
  if (IsUnchangedHsl(hue, saturation, lightness)) return color;
  float h;
  float s;
  float l;
  RGBtoHSL(color, &h, &s, &l);
  // 180 is the neutral setting, so 210 turns the hue by +30 degrees. Settings of 0 to 360 keep the
  // result within the single turn that HueToChannel can wrap.
  h += static_cast<float>(hue - 180);
  if (h <= 0.0f) h += 360.0f;
  s = s * static_cast<float>(saturation) / 100.0f;
  l = l * static_cast<float>(lightness) / 100.0f;
  HSLtoRGB(&color, h, s, l);
  return color;
}

void CDrawEngine::AdjustImage(bool use_hsl, ImageEntry* image, short hue, short saturation,
                              short lightness) {
  // Without both the drawn pixels and the source copy there is nothing to rebuild from, so the
  // image is left as it is.
  if (image == nullptr || !image->bUseHSL || image->hBitmap == nullptr || !image->pBits ||
      !image->pSrcBits) {
    return;
  }
  size_t pixels = static_cast<size_t>(image->nX) * static_cast<size_t>(image->nY);
  if (!use_hsl || IsUnchangedHsl(hue, saturation, lightness)) {
    std::copy(image->pSrcBits.get(), image->pSrcBits.get() + pixels * 4, image->pBits.get());
    return;
  }
  // Each pass starts from the source copy, not the drawn pixels, so repeated adjustments do not
  // add up. Bytes lie in blue, green, red, alpha order, and 32-bit rows have no padding, so one
  // index runs through the whole image.
  for (size_t i = 0; i < pixels; ++i) {
    const BYTE* src = image->pSrcBits.get() + i * 4;
    BYTE* dst = image->pBits.get() + i * 4;
    DWORD color = (DWORD{src[3]} << 24) | (DWORD{src[2]} << 16) | (DWORD{src[1]} << 8) | src[0];
    color = AdjustColor(color, hue, saturation, lightness);
    dst[0] = static_cast<BYTE>(color);
    dst[1] = static_cast<BYTE>(color >> 8);
    dst[2] = static_cast<BYTE>(color >> 16);
    dst[3] = src[3];
  }
}

void CDrawEngine::DrawColor(HDC hDC, const RECT& rc, DWORD color) {
  if ((color >> 24) == 0) return;
  Gdiplus::Graphics graphics(hDC);
  Gdiplus::SolidBrush brush(ToGdiplusColor(color));
  graphics.FillRectangle(&brush, static_cast<INT>(rc.left), static_cast<INT>(rc.top),
                         static_cast<INT>(rc.right - rc.left),
                         static_cast<INT>(rc.bottom - rc.top));
}

// The step count shapes only a striped stand-in for GradientFill, which this platform always has.
void CDrawEngine::DrawGradient(HDC hDC, const RECT& rc, DWORD first, DWORD second, bool vertical,
                               int) {
  // The two alphas are averaged into one for the whole rectangle: 0x80 and 0xFF give 191. Only the
  // colours vary along the gradient.
  BYTE alpha = static_cast<BYTE>(((first >> 24) + (second >> 24)) / 2);
  if (alpha == 0) return;
  int width = rc.right - rc.left;
  int height = rc.bottom - rc.top;
  HDC paint_dc = hDC;
  RECT paint = rc;
  HDC memory_dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old_bitmap = nullptr;
  // GradientFill does not blend with what is already there, so a translucent gradient is painted
  // into a bitmap at origin 0, 0 and blended from it; an opaque one goes straight to the target.
  if (alpha < 255) {
    if (width <= 0 || height <= 0) return;
    memory_dc = CreateCompatibleDC(hDC);
    bitmap = CreateCompatibleBitmap(hDC, width, height);
    if (memory_dc == nullptr || bitmap == nullptr) {
      if (bitmap != nullptr) DeleteObject(bitmap);
      if (memory_dc != nullptr) DeleteDC(memory_dc);
      return;
    }
    old_bitmap = SelectObject(memory_dc, bitmap);
    paint_dc = memory_dc;
    paint = {0, 0, width, height};
  }
  TRIVERTEX vertices[2] = {GradientVertex(paint.left, paint.top, first),
                           GradientVertex(paint.right, paint.bottom, second)};
  GRADIENT_RECT mesh = {0, 1};
  GradientFill(paint_dc, vertices, 2, &mesh, 1,
               vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
  if (memory_dc != nullptr) {
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    AlphaBlend(hDC, rc.left, rc.top, width, height, memory_dc, 0, 0, width, height, blend);
    // The bitmap must leave the DC first, as GDI does not delete a bitmap that is still selected.
    SelectObject(memory_dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(memory_dc);
  }
}

void CDrawEngine::DrawLine(HDC hDC, const RECT& rc, int size, DWORD color, int style) {
  HPEN pen = CreatePen(style, size, ToColorRef(color));
  if (pen == nullptr) return;
  HGDIOBJ old = SelectObject(hDC, pen);
  MoveToEx(hDC, rc.left, rc.top, nullptr);
  // LineTo leaves out its end point. The line runs from the top left to the bottom right corner,
  // so a horizontal one needs equal top and bottom.
  LineTo(hDC, rc.right, rc.bottom);
  SelectObject(hDC, old);
  DeleteObject(pen);
}

void CDrawEngine::DrawRect(HDC hDC, const RECT& rc, int size, DWORD color) {
  Gdiplus::Graphics graphics(hDC);
  Gdiplus::Pen pen(ToGdiplusColor(color), static_cast<Gdiplus::REAL>(size));
  // The inset pen grows inwards, so a thick border stays inside `rc`. GDI+ draws the far edges at
  // x + width and y + height, hence the 1 taken off below: a rectangle from 0 to 10 has its last
  // edge on pixel 9.
  pen.SetAlignment(Gdiplus::PenAlignmentInset);
  graphics.DrawRectangle(&pen, static_cast<INT>(rc.left), static_cast<INT>(rc.top),
                         static_cast<INT>(rc.right - rc.left - 1),
                         static_cast<INT>(rc.bottom - rc.top - 1));
}

// Corners are circular, with a radius of half `width` in whole pixels (9 gives 4); the height
// argument has no effect.
void CDrawEngine::DrawRoundRect(HDC hDC, const RECT& rc, int size, int width, int, DWORD color) {
  DrawRoundRectPath(hDC, static_cast<float>(rc.left), static_cast<float>(rc.top),
                    static_cast<float>(rc.right - rc.left - 1),
                    static_cast<float>(rc.bottom - rc.top - 1), static_cast<float>(width / 2),
                    static_cast<float>(size), color, false, 0);
}

void CDrawEngine::DrawRoundRectPath(HDC hDC, float x, float y, float width, float height,
                                    float radius, float pen_width, DWORD pen_color, bool fill,
                                    DWORD fill_color) {
  Gdiplus::Graphics graphics(hDC);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  float r = radius;
  float d = 2.0f * r;
  Gdiplus::GraphicsPath path;
  // The outline runs clockwise from the top edge, each arc starting where the line before it ends.
  // GDI+ angles also run clockwise, from the positive x axis, so 270 is the top.
  path.AddLine(x + r, y, x + width - r, y);
  path.AddArc(x + width - d, y, d, d, 270.0f, 90.0f);
  path.AddLine(x + width, y + r, x + width, y + height - r);
  path.AddArc(x + width - d, y + height - d, d, d, 0.0f, 90.0f);
  path.AddLine(x + width - r, y + height, x + r, y + height);
  path.AddArc(x, y + height - d, d, d, 90.0f, 90.0f);
  path.AddLine(x, y + height - r, x, y + r);
  path.AddArc(x, y, d, d, 180.0f, 90.0f);
  Gdiplus::Pen pen(ToGdiplusColor(pen_color), pen_width);
  graphics.DrawPath(&pen, &path);
  if (fill) {
    // A fill colour with alpha 0 means the pen colour is used. Filling comes after the outline, so
    // it covers the inner half of the stroke.
    Gdiplus::SolidBrush brush(ToGdiplusColor((fill_color >> 24) != 0 ? fill_color : pen_color));
    graphics.FillPath(&brush, &path);
  }
}

HBITMAP CDrawEngine::CreateARGB32Bitmap(HDC hDC, int cx, int cy, BYTE** bits) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = cx;
  info.bmiHeader.biHeight = cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  // The system allocates the pixels along with the section, so `bits` is valid only until the
  // caller deletes the bitmap. Callers that only draw through a DC may pass null for `bits`.
  HBITMAP bitmap = CreateDIBSection(hDC, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (bits != nullptr) *bits = bitmap != nullptr ? static_cast<BYTE*>(pixels) : nullptr;
  return bitmap;
}

}  // namespace uifw
