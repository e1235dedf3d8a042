// CDrawEngine: the framework's stateless drawing library over a device context.
#pragma once

#include <gdiplus.h>
#include <windows.h>

#include <memory>
#include <span>

#include "uiframework/utils/ui_string.h"

namespace uifw {

class CControlUI;
class CPaintManagerUI;
struct ImageDrawSpec;
struct ImageEntry;

class CDrawEngine {
 public:
  CDrawEngine() = delete;

  // Colours are 0xAARRGGBB.
  // Leading blanks and one '#' skipped; "RRGGBB n%" gives alpha n% of 255; else hexadecimal.
  static DWORD ParseColor(LPCTSTR text);
  // Pure black (any alpha) becomes blue 1, so that a black pixel is told from a cleared one.
  static void AvoidPureBlack(DWORD& color);
  static void RGBtoHSL(DWORD argb, float* hue, float* saturation, float* lightness);
  // Replaces red, green and blue; alpha stays.
  static void HSLtoRGB(DWORD* argb, float hue, float saturation, float lightness);
  // Hue 180, saturation 100 and lightness 100 leave the colour unchanged.
  static DWORD AdjustColor(DWORD color, short hue, short saturation, short lightness);
  // Rebuilds an image's pixels from its re-colouring source, or restores them.
  static void AdjustImage(bool use_hsl, ImageEntry* image, short hue, short saturation,
                          short lightness);

  // Shapes. Rectangles are in the DC's logical coordinates.
  static void DrawColor(HDC hDC, const RECT& rc, DWORD color);
  static void DrawGradient(HDC hDC, const RECT& rc, DWORD first, DWORD second, bool vertical,
                           int steps);
  static void DrawLine(HDC hDC, const RECT& rc, int size, DWORD color, int style = PS_SOLID);
  static void DrawRect(HDC hDC, const RECT& rc, int size, DWORD color);
  static void DrawRoundRect(HDC hDC, const RECT& rc, int size, int width, int height, DWORD color);
  static void DrawRoundRectPath(HDC hDC, float x, float y, float width, float height, float radius,
                                float pen_width, DWORD pen_color, bool fill, DWORD fill_color);
  // A 32-bit DIB section and its pixels, bottom-up, or top-down for a negative `cy`; null on
  // failure.
  static HBITMAP CreateARGB32Bitmap(HDC hDC, int cx, int cy, BYTE** bits);

  // Images. The loaders give a premultiplied top-down DIB; null for a missing or bad image.
  static std::unique_ptr<ImageEntry> LoadImage(LPCTSTR name, LPCTSTR type = nullptr, DWORD mask = 0,
                                               HINSTANCE instance = nullptr);
  static std::unique_ptr<ImageEntry> LoadImage(UINT id, LPCTSTR type, DWORD mask = 0,
                                               HINSTANCE instance = nullptr);
  // Releases the bitmap and buffers; with `delete_entry` the entry itself too.
  static void FreeImage(ImageEntry* image, bool delete_entry = true);
  // Draws the bitmap part `source` into `dest` with unscaled corners, where it meets `paint`.
  static void DrawImage(HDC hDC, HBITMAP bitmap, const RECT& dest, const RECT& paint,
                        const RECT& source, const RECT& corners, bool alpha, BYTE fade = 255,
                        bool hole = false, bool xtiled = false, bool ytiled = false);
  static bool DrawImageByName(HDC hDC, CPaintManagerUI* manager, const RECT& item,
                              const RECT& paint, LPCTSTR name, LPCTSTR type, const RECT& dest,
                              const RECT& source, const RECT& corners, DWORD mask, BYTE fade,
                              bool hole, bool xtiled, bool ytiled, bool svg, bool svg_source_size,
                              HINSTANCE instance = nullptr);
  static bool DrawImageSpec(HDC hDC, CPaintManagerUI* manager, const RECT& item, const RECT& paint,
                            const ImageDrawSpec* spec, HINSTANCE instance = nullptr);
  static bool DrawImageString(HDC hDC, CPaintManagerUI* manager, const RECT& item,
                              const RECT& paint, LPCTSTR image, LPCTSTR modify = nullptr,
                              HINSTANCE instance = nullptr);
  // Places a rectangle of `size` in the item by the align words and the padding.
  static bool ApplyImageAlign(const RECT& item, SIZE size, LPCTSTR align, const RECT& padding,
                              RECT* rect);
  static std::unique_ptr<Gdiplus::Image> GdiplusImageFromMemory(const BYTE* data, DWORD length);
  // The image file named by an image attribute text, with every frame.
  static std::unique_ptr<Gdiplus::Image> LoadGdiplusImage(LPCTSTR image);

  // Text in a window font, through GDI+ on layered or GDI+-text windows, else GDI.
  static void DrawText(HDC hDC, CPaintManagerUI* manager, RECT& rc, LPCTSTR text, DWORD color,
                       int font, UINT style);
  static void DrawTextOnColor(HDC hDC, CPaintManagerUI* manager, RECT& rc, LPCTSTR text,
                              DWORD color, int font, UINT style, DWORD bk_color);
  static SIZE GetTextSize(HDC hDC, CPaintManagerUI* manager, LPCTSTR text, int font, UINT style);
  // Draws, or with DT_CALCRECT measures, HTML-like marked-up text. `link_count` holds the
  // capacity of the two link arrays on entry and the number used on return.
  static void DrawHtmlText(HDC hDC, CPaintManagerUI* manager, RECT& rc, LPCTSTR text, DWORD color,
                           RECT* links, CUIString* link_texts, int& link_count, int font,
                           UINT style, int line_spacing = 0);

  // Paints a control, or the window's root up to a stop control, into a new 32-bit bottom-up DIB
  // of the rectangle's size (caller owns it); a tint with alpha above 0 is blended over it.
  // Null without a manager (or control) or when the bitmap cannot be made.
  static HBITMAP GenerateControlBitmap(CPaintManagerUI* manager, CControlUI* control,
                                       const RECT& rc, DWORD tint = 0);
  static HBITMAP GenerateWindowBitmap(CPaintManagerUI* manager, const RECT& rc,
                                      CControlUI* stop_control, DWORD tint = 0);
};

// Rasterises an SVG file at width x height (0 means the document's size times scale percent).
std::unique_ptr<ImageEntry> LoadSvgBitmap(LPCTSTR name, int width, int height, int scale,
                                          DWORD mask = 0);
// The same from the document's bytes; a rendering that would pass the pixel budget leaves a line
// in the log under `name`.
std::unique_ptr<ImageEntry> RenderSvgBitmap(LPCTSTR name, std::span<const BYTE> bytes, int width,
                                            int height, int scale, DWORD mask);
// Every frame of an image file's bytes, as LoadGdiplusImage decodes them; one that would pass the
// pixel budget leaves a line in the log under `name`.
std::unique_ptr<Gdiplus::Image> DecodeGdiplusImageFile(LPCTSTR name, std::span<const BYTE> bytes);

}  // namespace uifw
