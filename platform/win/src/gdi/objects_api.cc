// GDI calls that create, inspect, select and delete objects.
#include <algorithm>
#include <cstring>

#include "gdi/bitmap.h"
#include "gdi/device_context.h"
#include "gdi/font.h"
#include "gdi/pen_brush.h"
#include "gdi/region.h"
#include "gdi/stock_objects.h"
#include "win/gdi.h"

using win_gdi::Bitmap;
using win_gdi::Brush;
using win_gdi::DeviceContext;
using win_gdi::Font;
using win_gdi::GdiObject;
using win_gdi::ObjectKind;
using win_gdi::ObjectTable;
using win_gdi::Pen;
using win_gdi::Region;

HGDIOBJ WINAPI GetStockObject(int index) { return win_gdi::StockObject(index); }

int WINAPI GetObjectW(HANDLE object, int size, LPVOID buffer) {
  std::shared_ptr<GdiObject> found = ObjectTable::Get().Find(object);
  if (!found || size < 0) return 0;
  if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(found)) {
    if (!buffer) return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    DIBSECTION section = {};
    BITMAP& record = section.dsBm;
    record.bmWidth = bitmap->width();
    record.bmHeight = bitmap->height();
    record.bmWidthBytes = bitmap->stride();
    record.bmPlanes = 1;
    record.bmBitsPixel = 32;
    // Only DIB sections hand out their pixels, and their header when the buffer holds it: a
    // negative height there tells rows that run top-down.
    record.bmBits = bitmap->dib_section() ? bitmap->bits() : nullptr;
    const bool whole_section =
        bitmap->dib_section() && size >= static_cast<int>(sizeof(DIBSECTION));
    if (whole_section) {
      BITMAPINFOHEADER& header = section.dsBmih;
      header.biSize = sizeof(BITMAPINFOHEADER);
      header.biWidth = bitmap->width();
      header.biHeight = bitmap->top_down() ? -bitmap->height() : bitmap->height();
      header.biPlanes = 1;
      header.biBitCount = 32;
      header.biCompression = BI_RGB;
      header.biSizeImage = static_cast<DWORD>(bitmap->stride()) * bitmap->height();
    }
    const int written = whole_section ? sizeof(DIBSECTION) : sizeof(BITMAP);
    std::memcpy(buffer, &section, written);
    return written;
  }
  if (auto font = std::dynamic_pointer_cast<Font>(found)) {
    if (!buffer) return sizeof(LOGFONTW);
    // A shorter buffer takes the leading part of the record, as on the real system.
    const int copied = std::min<int>(size, sizeof(LOGFONTW));
    std::memcpy(buffer, &font->logfont(), copied);
    return copied;
  }
  return 0;
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
  std::shared_ptr<GdiObject> found = ObjectTable::Get().Find(object);
  if (!found) return FALSE;
  // A bitmap still selected into a DC cannot be deleted; other objects are freed when the last
  // DC lets go of them.
  if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(found); bitmap && bitmap->selected()) {
    return FALSE;
  }
  return ObjectTable::Get().Remove(object) ? TRUE : FALSE;
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* context = DeviceContext::FromHandle(dc);
  std::shared_ptr<GdiObject> found = ObjectTable::Get().Find(object);
  if (!context || !found) return nullptr;
  switch (found->kind()) {
    case ObjectKind::kBitmap:
      return context->SelectBitmap(std::dynamic_pointer_cast<Bitmap>(found));
    case ObjectKind::kFont:
      return context->SelectFont(std::static_pointer_cast<Font>(found));
    case ObjectKind::kPen:
      return context->SelectPen(std::static_pointer_cast<Pen>(found));
    case ObjectKind::kBrush:
      return context->SelectBrush(std::static_pointer_cast<Brush>(found));
    case ObjectKind::kRegion: {
      // Selecting a region sets the clip to a copy of it and reports its complexity.
      const int result = context->SelectClip(static_cast<Region*>(found.get()), RGN_COPY);
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(result));
    }
  }
  return nullptr;
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  return static_cast<HPEN>(ObjectTable::Get().Add(std::make_shared<Pen>(style, width, color)));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  return static_cast<HBRUSH>(
      ObjectTable::Get().Add(std::make_shared<Brush>(color & 0xFFFFFF, false)));
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap) {
  auto found = ObjectTable::Get().Find<Bitmap>(bitmap);
  if (!found) return nullptr;
  // The brush keeps a copy: the bitmap may change or go while the brush lives.
  std::shared_ptr<Bitmap> pattern = Bitmap::Create(found->width(), found->height(), true, false);
  if (!pattern) return nullptr;
  found->Flush();
  for (int y = 0; y < found->height(); ++y) {
    std::memcpy(pattern->Row(y), found->Row(y), size_t{4} * found->width());
  }
  pattern->MarkDirty();
  return static_cast<HBRUSH>(ObjectTable::Get().Add(std::make_shared<Brush>(std::move(pattern))));
}

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* logfont) {
  if (!logfont) return nullptr;
  return static_cast<HFONT>(ObjectTable::Get().Add(std::make_shared<Font>(*logfont)));
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (!DeviceContext::FromHandle(dc)) return nullptr;
  // Every surface here is 32 bits a pixel, so a compatible bitmap is one too (top-down rows).
  std::shared_ptr<Bitmap> bitmap = Bitmap::Create(width, height, true, false);
  return bitmap ? static_cast<HBITMAP>(ObjectTable::Get().Add(bitmap)) : nullptr;
}

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, VOID** bits,
                                HANDLE section, DWORD) {
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section) return nullptr;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  // Only the 32-bit uncompressed format is drawn on by the callers.
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biBitCount != 32 ||
      header.biCompression != BI_RGB) {
    return nullptr;
  }
  const int64_t height = header.biHeight;
  const bool top_down = height < 0;
  std::shared_ptr<Bitmap> bitmap =
      Bitmap::Create(header.biWidth, top_down ? -height : height, top_down, true);
  if (!bitmap) return nullptr;
  if (bits) *bits = bitmap->bits();
  return static_cast<HBITMAP>(ObjectTable::Get().Add(bitmap));
}

HBITMAP WINAPI CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const VOID* bits,
                              const BITMAPINFO* info, UINT usage) {
  if (!header || header->biSize < sizeof(BITMAPINFOHEADER)) return nullptr;
  const int64_t width = header->biWidth;
  const int64_t height = header->biHeight < 0 ? -int64_t{header->biHeight} : header->biHeight;
  std::shared_ptr<Bitmap> bitmap = Bitmap::Create(width, height, true, false);
  if (!bitmap || !DeviceContext::FromHandle(dc)) return nullptr;
  if (init & CBM_INIT) {
    if (!bits || !info || usage != DIB_RGB_COLORS) return nullptr;
    const BITMAPINFOHEADER& format = info->bmiHeader;
    const int depth = format.biBitCount;
    if (format.biCompression != BI_RGB || (depth != 24 && depth != 32) ||
        format.biWidth != header->biWidth || format.biHeight != header->biHeight) {
      return nullptr;
    }
    // Rows of the packed DIB are padded to four bytes and run bottom-up unless the height is
    // negative.
    const int64_t stride = (width * depth / 8 + 3) & ~int64_t{3};
    const auto* source = static_cast<const uint8_t*>(bits);
    for (int64_t y = 0; y < height; ++y) {
      const int64_t row = format.biHeight < 0 ? y : height - 1 - y;
      const uint8_t* in = source + row * stride;
      uint32_t* out = bitmap->Row(static_cast<int>(y));
      for (int64_t x = 0; x < width; ++x) {
        const uint8_t* pixel = in + x * (depth / 8);
        // A device bitmap keeps no alpha of its own: colours come out opaque.
        out[x] = 0xFF000000u | uint32_t{pixel[2]} << 16 | uint32_t{pixel[1]} << 8 | pixel[0];
      }
    }
    bitmap->MarkDirty();
  }
  return static_cast<HBITMAP>(ObjectTable::Get().Add(bitmap));
}

BOOL WINAPI PlayEnhMetaFile(HDC, HENHMETAFILE, const RECT*) { return FALSE; }

UINT WINAPI GetEnhMetaFileHeader(HENHMETAFILE, UINT, LPENHMETAHEADER) { return 0; }
