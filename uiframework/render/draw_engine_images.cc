// CDrawEngine: raster image loading, the image blit, drawing by name and by image attribute.
#include <algorithm>
#include <cstdint>

#include "uiframework/control/saturate.h"
#include "uiframework/core/image_attribute.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/core/resource_catalog.h"
#include "uiframework/render/decoded_image.h"
#include "uiframework/render/draw_engine.h"
#include "uiframework/render/image_bytes.h"
#include "uiframework/render/selected_bitmap_dc.h"

namespace uifw {

namespace {

// A read-only stream over bytes, for decoders that read images from streams.
class MemoryStream : public IStream {
 public:
  MemoryStream(const BYTE* data, DWORD length) : data_(data), length_(length) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ISequentialStream) ||
        IsEqualIID(riid, IID_IStream)) {
      *object = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The stream lives on its creator's stack; references are counted but never free it.
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override { return --references_; }
  STDMETHODIMP Read(void* buffer, ULONG size, ULONG* read) override {
    ULONG count = static_cast<ULONG>(std::min<uint64_t>(size, length_ - position_));
    std::copy(data_ + position_, data_ + position_ + count, static_cast<BYTE*>(buffer));
    position_ += count;
    if (read != nullptr) *read = count;
    return count == size ? S_OK : S_FALSE;
  }
  STDMETHODIMP Write(const void*, ULONG, ULONG*) override { return STG_E_INVALIDFUNCTION; }
  STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* new_position) override {
    int64_t base = origin == STREAM_SEEK_SET   ? 0
                   : origin == STREAM_SEEK_CUR ? static_cast<int64_t>(position_)
                                               : static_cast<int64_t>(length_);
    int64_t target = base + move.QuadPart;
    if (origin > STREAM_SEEK_END || target < 0) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<uint64_t>(std::min<int64_t>(target, length_));
    if (new_position != nullptr) new_position->QuadPart = position_;
    return S_OK;
  }
  STDMETHODIMP SetSize(ULARGE_INTEGER) override { return STG_E_INVALIDFUNCTION; }
  STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP Commit(DWORD) override { return S_OK; }
  STDMETHODIMP Revert() override { return S_OK; }
  STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP Stat(STATSTG* stat, DWORD) override {
    if (stat == nullptr) return E_POINTER;
    *stat = {};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = length_;
    return S_OK;
  }
  STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

 private:
  const BYTE* data_;
  uint64_t length_;
  uint64_t position_ = 0;
  ULONG references_ = 1;
};

// The image and, on failure, the status that the decoder gave.
std::unique_ptr<Gdiplus::Image> DecodeGdiplusImage(const BYTE* data, DWORD length,
                                                   Gdiplus::Status* status) {
  if (data == nullptr || length == 0) return nullptr;
  MemoryStream stream(data, length);
  std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromStream(&stream));
  *status = image ? image->GetLastStatus() : Gdiplus::OutOfMemory;
  if (*status != Gdiplus::Ok) return nullptr;
  return image;
}

bool IsZeroRect(const RECT& rc) {
  return rc.left == 0 && rc.top == 0 && rc.right == 0 && rc.bottom == 0;
}

bool Meets(const RECT& a, const RECT& b) {
  RECT temp;
  return IntersectRect(&temp, &a, &b) != FALSE;
}

int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

// Coordinates this far out lie beyond every surface (at most 32767 pixels a side); destination
// and paint rectangles clamped to them keep every sum of the blit within 32 bits.
constexpr int64_t kFarCoordinate = int64_t{1} << 28;

RECT ClampedToFarCoordinates(const RECT& rc) {
  auto clamp = [](LONG value) {
    return static_cast<LONG>(std::clamp<int64_t>(value, -kFarCoordinate, kFarCoordinate));
  };
  return RECT{clamp(rc.left), clamp(rc.top), clamp(rc.right), clamp(rc.bottom)};
}

// The part of a bitmap of `width` x `height` that `source` names; empty when it names none.
RECT PartInBitmap(const RECT& source, LONG width, LONG height) {
  const LONG left = std::clamp<LONG>(source.left, 0, width);
  const LONG top = std::clamp<LONG>(source.top, 0, height);
  return RECT{left, top, std::clamp<LONG>(source.right, left, width),
              std::clamp<LONG>(source.bottom, top, height)};
}

// Pixels a temporary strip of the tiled middle, or the tile it repeats, holds at most.
constexpr int64_t kStripPixels = int64_t{1} << 20;

// What one axis of a strip [from, to) needs of the tile that repeats every `size` pixels from
// `origin` (or, untiled, spans them once): the first tile pixel and the count, and where in the
// strip the first of them lies (the brush origin). A strip that wraps into the next tile needs
// the whole tile.
struct TileSpan {
  int first;
  int count;
  int brush_origin;
};

TileSpan SpanOfTile(int from, int to, int origin, int size, bool tiled) {
  const int phase = tiled ? (from - origin) % size : from - origin;
  if (!tiled || phase + (to - from) <= size) return TileSpan{phase, to - from, 0};
  return TileSpan{0, size, -phase};
}

// From the first to the last tile of `step` from `start` that meet [paint_from, paint_to): the
// tiles a draw per tile would draw, whole. Untiled, the whole span.
void TiledSpan(LONG start, LONG end, LONG paint_from, LONG paint_to, int step, bool tiled,
               LONG* from, LONG* to) {
  *from = start;
  *to = end;
  if (!tiled) return;
  const int first = (std::max(paint_from, start) - start) / step;
  const int last = (std::min(paint_to, end) - start + step - 1) / step;
  *from = start + first * step;
  *to = std::min<LONG>(end, start + int64_t{last} * step);
}

// Draws the pieces of one image blit from a memory DC holding the bitmap.
class Blitter {
 public:
  Blitter(HDC target, HDC source, bool blend, BYTE fade)
      : target_(target), source_(source), blend_(blend), fade_(fade) {}

  // One piece: destination stretched from a source rectangle of the bitmap.
  void Piece(int x, int y, int w, int h, int sx, int sy, int sw, int sh) const {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    if (blend_) {
      AlphaBlend(target_, x, y, w, h, source_, sx, sy, sw, sh, Blend());
    } else {
      StretchBlt(target_, x, y, w, h, source_, sx, sy, sw, sh, SRCCOPY);
    }
  }

  // The middle tiled from the source rectangle (sx, sy, sw, sh): along a tiled axis tiles are
  // copied at their own size and the last one is cut; along an untiled one the tile spans the
  // middle, stretched. The tiles meeting the paint rectangle are drawn whole, as one pattern
  // laid a strip at a time: a tile is made once per strip (stretched as each tile would be), a
  // pattern brush repeats it over the strip, and the strip is copied or blended at once.
  void Tiles(const RECT& middle, const RECT& paint, int sx, int sy, int sw, int sh, bool xtiled,
             bool ytiled) const {
    if (sw <= 0 || sh <= 0) return;
    RECT area;
    TiledSpan(middle.left, middle.right, paint.left, paint.right, sw, xtiled, &area.left,
              &area.right);
    TiledSpan(middle.top, middle.bottom, paint.top, paint.bottom, sh, ytiled, &area.top,
              &area.bottom);
    // Only what the target can show.
    RECT clip_box;
    if (GetClipBox(target_, &clip_box) == ERROR || !IntersectRect(&area, &area, &clip_box)) {
      return;
    }
    const int tile_width = xtiled ? sw : Width(middle);
    const int tile_height = ytiled ? sh : Height(middle);
    const TileSpan columns = SpanOfTile(area.left, area.right, middle.left, tile_width, xtiled);
    const int strip_width = Width(area);
    const int rows_per_strip = static_cast<int>(
        std::clamp<int64_t>(kStripPixels / std::max(strip_width, columns.count), 1, Height(area)));
    SelectedBitmapDC strip(
        target_, CDrawEngine::CreateARGB32Bitmap(target_, strip_width, -rows_per_strip, nullptr));
    if (!strip.IsValid()) return;
    for (int top = area.top; top < area.bottom;) {
      int bottom = std::min(area.bottom, top + rows_per_strip);
      // A tile taller than a strip is cut at its own rows, so that a strip needs a part of it
      // no larger than itself.
      if (ytiled && sh > rows_per_strip) {
        bottom = std::min<int>(bottom, top + sh - (top - middle.top) % sh);
      }
      const TileSpan rows = SpanOfTile(top, bottom, middle.top, tile_height, ytiled);
      SelectedBitmapDC tile(
          target_, CDrawEngine::CreateARGB32Bitmap(target_, columns.count, -rows.count, nullptr));
      if (!tile.IsValid()) return;
      // Halftone averages where a copied tile changes size; a blended one takes the nearest
      // pixels.
      SetStretchBltMode(tile.dc(), blend_ ? COLORONCOLOR : HALFTONE);
      StretchBlt(tile.dc(), -columns.first, -rows.first, tile_width, tile_height, source_, sx, sy,
                 sw, sh, SRCCOPY);
      HBRUSH brush = CreatePatternBrush(tile.bitmap());
      if (brush == nullptr) return;
      HGDIOBJ old_brush = SelectObject(strip.dc(), brush);
      SetBrushOrgEx(strip.dc(), columns.brush_origin, rows.brush_origin, nullptr);
      PatBlt(strip.dc(), 0, 0, strip_width, bottom - top, PATCOPY);
      SelectObject(strip.dc(), old_brush);
      DeleteObject(brush);
      if (blend_) {
        AlphaBlend(target_, area.left, top, strip_width, bottom - top, strip.dc(), 0, 0,
                   strip_width, bottom - top, Blend());
      } else {
        BitBlt(target_, area.left, top, strip_width, bottom - top, strip.dc(), 0, 0, SRCCOPY);
      }
      top = bottom;
    }
  }

  bool blend() const { return blend_; }

 private:
  BLENDFUNCTION Blend() const { return BLENDFUNCTION{AC_SRC_OVER, 0, fade_, AC_SRC_ALPHA}; }

  HDC target_;
  HDC source_;
  bool blend_;
  BYTE fade_;
};

// Places a span of `size` at the start, centre or end of [low, high], by the first of the three
// words found in `align` (so "vcenter" also centres horizontally); else leaves it.
void AlignSpan(const CUIString& align, LPCTSTR start_word, LPCTSTR centre_word, LPCTSTR end_word,
               LONG low, LONG high, LONG size, LONG* start, LONG* end) {
  int64_t placed;
  if (align.Find(start_word) >= 0) {
    placed = low;
  } else if (align.Find(centre_word) >= 0) {
    placed = low + (int64_t{high} - low - size) / 2;
  } else if (align.Find(end_word) >= 0) {
    placed = int64_t{high} - size;
  } else {
    return;
  }
  *start = SaturatedInt(placed);
  *end = SaturatedInt(placed + size);
}

}  // namespace

std::unique_ptr<ImageEntry> CDrawEngine::LoadImage(LPCTSTR name, LPCTSTR type, DWORD mask,
                                                   HINSTANCE instance) {
  // A numbered resource's name is its id, not text.
  if (name == nullptr || (!IS_INTRESOURCE(name) && name[0] == L'\0')) return nullptr;
  std::vector<BYTE> bytes;
  if (type != nullptr && type[0] != L'\0') {
    if (ReadModuleResource(instance, name, type, &bytes)) {
      return DecodeImageEntry(IS_INTRESOURCE(name) ? L"" : name, bytes, mask);
    }
    if (IS_INTRESOURCE(name)) return nullptr;
    return DecodeImageEntry(name, ReadResourceOrPath(name), mask);
  }
  LPCTSTR path = CResourceCatalog::GetInstance()->GetImagePath(name);
  return DecodeImageEntry(name, ReadResourceOrPath(path != nullptr ? path : name), mask);
}

std::unique_ptr<ImageEntry> CDrawEngine::LoadImage(UINT id, LPCTSTR type, DWORD mask,
                                                   HINSTANCE instance) {
  return LoadImage(MAKEINTRESOURCEW(id), type, mask, instance);
}

void CDrawEngine::FreeImage(ImageEntry* image, bool delete_entry) {
  if (image == nullptr) return;
  image->pDecoded.reset();
  image->hBitmap = nullptr;
  image->pDibBits = nullptr;
  image->pBits.reset();
  image->pSrcBits.reset();
  if (delete_entry) delete image;
}

void CDrawEngine::DrawImage(HDC hDC, HBITMAP bitmap, const RECT& dest_rect, const RECT& paint_rect,
                            const RECT& source, const RECT& corners, bool alpha, BYTE fade,
                            bool hole, bool xtiled, bool ytiled) {
  BITMAP bitmap_info = {};
  if (bitmap == nullptr || hDC == nullptr ||
      GetObject(bitmap, sizeof(bitmap_info), &bitmap_info) == 0) {
    return;
  }
  // Markup may give any values: the part and the corners are cut to the bitmap, and the
  // rectangles to coordinates far beyond any surface, so that no sum below can overflow.
  const RECT part = PartInBitmap(source, bitmap_info.bmWidth, bitmap_info.bmHeight);
  const RECT dest = ClampedToFarCoordinates(dest_rect);
  const RECT paint = ClampedToFarCoordinates(paint_rect);
  const int cl = std::clamp<LONG>(corners.left, 0, Width(part));
  const int ct = std::clamp<LONG>(corners.top, 0, Height(part));
  const int cr = std::clamp<LONG>(corners.right, 0, Width(part));
  const int cb = std::clamp<LONG>(corners.bottom, 0, Height(part));
  const int sw = Width(part) - cl - cr;
  const int sh = Height(part) - ct - cb;

  HDC memory_dc = CreateCompatibleDC(hDC);
  if (memory_dc == nullptr) return;
  HGDIOBJ old_bitmap = SelectObject(memory_dc, bitmap);
  SetStretchBltMode(hDC, HALFTONE);
  Blitter blit(hDC, memory_dc, alpha || fade < 255, fade);

  const RECT middle = {dest.left + cl, dest.top + ct, dest.right - cr, dest.bottom - cb};
  if (!hole && Meets(middle, paint)) {
    bool plain_copy = !blit.blend() && Width(dest) == Width(part) && Height(dest) == Height(part) &&
                      cl == 0 && ct == 0 && cr == 0 && cb == 0 && !xtiled && !ytiled;
    RECT visible;
    if (plain_copy) {
      if (IntersectRect(&visible, &dest, &paint)) {
        BitBlt(hDC, visible.left, visible.top, Width(visible), Height(visible), memory_dc,
               part.left + visible.left - dest.left, part.top + visible.top - dest.top, SRCCOPY);
      }
    } else if (xtiled || ytiled) {
      blit.Tiles(middle, paint, part.left + cl, part.top + ct, sw, sh, xtiled, ytiled);
    } else {
      blit.Piece(middle.left, middle.top, Width(middle), Height(middle), part.left + cl,
                 part.top + ct, sw, sh);
    }
  }

  // The eight border pieces; each is drawn whole when it meets the paint rectangle.
  struct Border {
    bool present;
    RECT to;
    int sx, sy, sw, sh;
  };
  const int inner_height = Height(dest) - ct - cb;
  const Border borders[] = {
      {cl > 0 && ct > 0,
       {dest.left, dest.top, dest.left + cl, dest.top + ct},
       part.left,
       part.top,
       cl,
       ct},
      {ct > 0,
       {dest.left + cl, dest.top, dest.right - cr, dest.top + ct},
       part.left + cl,
       part.top,
       sw,
       ct},
      {cr > 0 && ct > 0,
       {dest.right - cr, dest.top, dest.right, dest.top + ct},
       part.right - cr,
       part.top,
       cr,
       ct},
      {cl > 0,
       {dest.left, dest.top + ct, dest.left + cl, dest.top + ct + inner_height},
       part.left,
       part.top + ct,
       cl,
       sh},
      {cr > 0,
       {dest.right - cr, dest.top + ct, dest.right, dest.top + ct + inner_height},
       part.right - cr,
       part.top + ct,
       cr,
       sh},
      {cl > 0 && cb > 0,
       {dest.left, dest.bottom - cb, dest.left + cl, dest.bottom},
       part.left,
       part.bottom - cb,
       cl,
       cb},
      {cb > 0,
       {dest.left + cl, dest.bottom - cb, dest.right - cr, dest.bottom},
       part.left + cl,
       part.bottom - cb,
       sw,
       cb},
      {cr > 0 && cb > 0,
       {dest.right - cr, dest.bottom - cb, dest.right, dest.bottom},
       part.right - cr,
       part.bottom - cb,
       cr,
       cb},
  };
  for (const Border& border : borders) {
    if (!border.present || !Meets(border.to, paint)) continue;
    blit.Piece(border.to.left, border.to.top, Width(border.to), Height(border.to), border.sx,
               border.sy, border.sw, border.sh);
  }

  SelectObject(memory_dc, old_bitmap);
  DeleteDC(memory_dc);
}

bool CDrawEngine::DrawImageByName(HDC hDC, CPaintManagerUI* manager, const RECT& item,
                                  const RECT& paint, LPCTSTR name, LPCTSTR type, const RECT& dest,
                                  const RECT& source, const RECT& corners, DWORD mask, BYTE fade,
                                  bool hole, bool xtiled, bool ytiled, bool svg,
                                  bool svg_source_size, HINSTANCE instance) {
  if (name == nullptr || name[0] == L'\0' || manager == nullptr) return false;
  const ImageEntry* image = nullptr;
  if (type != nullptr && type[0] != L'\0') {
    image = manager->GetOrAddImage(name, type, mask, false, instance);
  } else if (svg) {
    int width = svg_source_size ? 0 : SaturatedInt(int64_t{dest.right} - dest.left);
    int height = svg_source_size ? 0 : SaturatedInt(int64_t{dest.bottom} - dest.top);
    image = manager->FindOrCacheSvgImage(name, width, height, manager->GetDpiScaler()->GetScale(),
                                         mask, instance);
  } else {
    image = manager->GetOrAddImage(name, nullptr, mask, false, instance);
  }
  if (image == nullptr) return false;

  RECT part = source;
  if (IsZeroRect(part)) part = {0, 0, image->nX, image->nY};
  part.right = std::min<LONG>(part.right, image->nX);
  part.bottom = std::min<LONG>(part.bottom, image->nY);

  if (!Meets(dest, item)) return true;
  if (Meets(dest, paint)) {
    DrawImage(hDC, image->hBitmap, dest, paint, part, corners,
              manager->IsLayered() ? true : image->bAlpha, fade, hole, xtiled, ytiled);
  }
  return true;
}

bool CDrawEngine::DrawImageSpec(HDC hDC, CPaintManagerUI* manager, const RECT& item,
                                const RECT& paint, const ImageDrawSpec* spec, HINSTANCE instance) {
  if (hDC == nullptr || manager == nullptr || spec == nullptr) return false;
  RECT rc = item;
  if (!IsZeroRect(spec->rcDest)) {
    const RECT& offsets = spec->rcDest;
    rc = SaturatedRect(int64_t{item.left} + offsets.left, int64_t{item.top} + offsets.top,
                       std::min<int64_t>(item.right, int64_t{item.left} + offsets.right),
                       std::min<int64_t>(item.bottom, int64_t{item.top} + offsets.bottom));
  }
  if (spec->szImage.cx > 0 && spec->szImage.cy > 0) {
    ApplyImageAlign(item, spec->szImage, spec->sAlign.GetData(), spec->rcPadding, &rc);
  }
  // An image costs the pixels it covers again, over those of its control.
  RECT covered = {};
  IntersectRect(&covered, &rc, &paint);
  if (!manager->GetPaintBudget().Take(hDC, covered)) return false;
  return DrawImageByName(hDC, manager, item, paint, spec->sImageName.GetData(),
                         spec->sResType.GetData(), rc, spec->rcSource, spec->rcCorner, spec->dwMask,
                         spec->uFade, spec->bHole, spec->bTiledX, spec->bTiledY, spec->bUseSvg,
                         spec->bUseSvgSrcSize, instance);
}

bool CDrawEngine::DrawImageString(HDC hDC, CPaintManagerUI* manager, const RECT& item,
                                  const RECT& paint, LPCTSTR image, LPCTSTR modify,
                                  HINSTANCE instance) {
  if (hDC == nullptr || manager == nullptr) return false;
  return DrawImageSpec(hDC, manager, item, paint, manager->GetImageDrawSpec(image, modify),
                       instance);
}

bool CDrawEngine::ApplyImageAlign(const RECT& item, SIZE size, LPCTSTR align, const RECT& padding,
                                  RECT* rect) {
  CUIString text(align);
  AlignSpan(text, L"left", L"center", L"right", item.left, item.right, size.cx, &rect->left,
            &rect->right);
  AlignSpan(text, L"top", L"vcenter", L"bottom", item.top, item.bottom, size.cy, &rect->top,
            &rect->bottom);
  *rect = OffsetRect64(*rect, int64_t{padding.left} - padding.right,
                       int64_t{padding.top} - padding.bottom);
  rect->right = std::min(rect->right, item.right);
  rect->bottom = std::min(rect->bottom, item.bottom);
  return true;
}

std::unique_ptr<Gdiplus::Image> CDrawEngine::GdiplusImageFromMemory(const BYTE* data,
                                                                    DWORD length) {
  Gdiplus::Status status = Gdiplus::Ok;
  return DecodeGdiplusImage(data, length, &status);
}

std::unique_ptr<Gdiplus::Image> CDrawEngine::LoadGdiplusImage(LPCTSTR image) {
  ImageDrawSpec spec;
  spec.ParseImageSpec(image, nullptr, nullptr);
  return DecodeGdiplusImageFile(spec.sImageName.GetData(),
                                ReadResourceOrPath(spec.sImageName.GetData()));
}

std::unique_ptr<Gdiplus::Image> DecodeGdiplusImageFile(LPCTSTR name, std::span<const BYTE> bytes) {
  if (bytes.empty() || bytes.size() > UINT32_MAX) return nullptr;
  Gdiplus::Status status = Gdiplus::Ok;
  std::unique_ptr<Gdiplus::Image> decoded =
      DecodeGdiplusImage(bytes.data(), static_cast<DWORD>(bytes.size()), &status);
  if (status == Gdiplus::OutOfMemory) LogImageOverBudget(name);
  return decoded;
}

}  // namespace uifw
