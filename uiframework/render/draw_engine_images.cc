// CDrawEngine: raster image loading, the image blit, drawing by name and by image attribute.
#include <algorithm>

#include "uiframework/core/image_attribute.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/core/resource_catalog.h"
#include "uiframework/render/decoded_image.h"
#include "uiframework/render/draw_engine.h"
#include "uiframework/render/image_bytes.h"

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

// Draws the pieces of one image blit from a memory DC holding the bitmap.
class Blitter {
 public:
  Blitter(HDC target, HDC source, bool blend, BYTE fade)
      : target_(target), source_(source), blend_(blend), fade_(fade) {}

  // One piece: destination stretched from a source rectangle of the bitmap.
  void Piece(int x, int y, int w, int h, int sx, int sy, int sw, int sh) const {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    if (blend_) {
      BLENDFUNCTION blend = {AC_SRC_OVER, 0, fade_, AC_SRC_ALPHA};
      AlphaBlend(target_, x, y, w, h, source_, sx, sy, sw, sh, blend);
    } else {
      StretchBlt(target_, x, y, w, h, source_, sx, sy, sw, sh, SRCCOPY);
    }
  }

  // A tile copied at its own size.
  void Tile(int x, int y, int w, int h, int sx, int sy) const {
    if (w <= 0 || h <= 0) return;
    if (blend_) {
      Piece(x, y, w, h, sx, sy, w, h);
    } else {
      BitBlt(target_, x, y, w, h, source_, sx, sy, SRCCOPY);
    }
  }

  bool blend() const { return blend_; }

 private:
  HDC target_;
  HDC source_;
  bool blend_;
  BYTE fade_;
};

// First and last tile index (exclusive) of `count` tiles of `step` from `start` that meet the
// span [paint_from, paint_to).
void TileRange(int start, int step, int count, int paint_from, int paint_to, int* first,
               int* last) {
  int64_t from = (int64_t{paint_from} - start) / step;
  int64_t to = (int64_t{paint_to} - start + step - 1) / step;
  *first = static_cast<int>(std::clamp<int64_t>(from, 0, count));
  *last = static_cast<int>(std::clamp<int64_t>(to, 0, count));
}

int TileCount(int extent, int step) { return (extent + step - 1) / step; }

void DrawMiddle(const Blitter& blit, const RECT& middle, const RECT& paint, int sx, int sy, int sw,
                int sh, bool xtiled, bool ytiled) {
  int mw = Width(middle);
  int mh = Height(middle);
  if (!xtiled && !ytiled) {
    blit.Piece(middle.left, middle.top, mw, mh, sx, sy, sw, sh);
    return;
  }
  if (sw <= 0 || sh <= 0) return;
  if (xtiled && !ytiled) {
    int first;
    int last;
    TileRange(middle.left, sw, TileCount(mw, sw), paint.left, paint.right, &first, &last);
    for (int i = first; i < last; ++i) {
      int x = middle.left + i * sw;
      int w = std::min(sw, middle.right - x);
      blit.Piece(x, middle.top, w, mh, sx, sy, w, sh);
    }
    return;
  }
  if (ytiled && !xtiled) {
    int first;
    int last;
    TileRange(middle.top, sh, TileCount(mh, sh), paint.top, paint.bottom, &first, &last);
    for (int i = first; i < last; ++i) {
      int y = middle.top + i * sh;
      int h = std::min(sh, middle.bottom - y);
      blit.Piece(middle.left, y, mw, h, sx, sy, sw, h);
    }
    return;
  }
  int first_column;
  int last_column;
  int first_row;
  int last_row;
  TileRange(middle.left, sw, TileCount(mw, sw), paint.left, paint.right, &first_column,
            &last_column);
  TileRange(middle.top, sh, TileCount(mh, sh), paint.top, paint.bottom, &first_row, &last_row);
  for (int row = first_row; row < last_row; ++row) {
    int y = middle.top + row * sh;
    int h = std::min(sh, middle.bottom - y);
    for (int column = first_column; column < last_column; ++column) {
      int x = middle.left + column * sw;
      blit.Tile(x, y, std::min(sw, middle.right - x), h, sx, sy);
    }
  }
}

// Places a span of `size` at the start, centre or end of [low, high], by the first of the three
// words found in `align` (so "vcenter" also centres horizontally); else leaves it.
void AlignSpan(const CUIString& align, LPCTSTR start_word, LPCTSTR centre_word, LPCTSTR end_word,
               LONG low, LONG high, LONG size, LONG* start, LONG* end) {
  if (align.Find(start_word) >= 0) {
    *start = low;
  } else if (align.Find(centre_word) >= 0) {
    *start = low + (high - low - size) / 2;
  } else if (align.Find(end_word) >= 0) {
    *start = high - size;
  } else {
    return;
  }
  *end = *start + size;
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

void CDrawEngine::DrawImage(HDC hDC, HBITMAP bitmap, const RECT& dest, const RECT& paint,
                            const RECT& source, const RECT& corners, bool alpha, BYTE fade,
                            bool hole, bool xtiled, bool ytiled) {
  if (bitmap == nullptr || hDC == nullptr) return;
  HDC memory_dc = CreateCompatibleDC(hDC);
  if (memory_dc == nullptr) return;
  HGDIOBJ old_bitmap = SelectObject(memory_dc, bitmap);
  SetStretchBltMode(hDC, HALFTONE);
  Blitter blit(hDC, memory_dc, alpha || fade < 255, fade);

  const int cl = corners.left;
  const int ct = corners.top;
  const int cr = corners.right;
  const int cb = corners.bottom;
  const int sw = Width(source) - cl - cr;
  const int sh = Height(source) - ct - cb;
  const RECT middle = {dest.left + cl, dest.top + ct, dest.right - cr, dest.bottom - cb};
  if (!hole && Meets(middle, paint)) {
    bool plain_copy = !blit.blend() && Width(dest) == Width(source) &&
                      Height(dest) == Height(source) && cl == 0 && ct == 0 && cr == 0 && cb == 0 &&
                      !xtiled && !ytiled;
    RECT visible;
    if (plain_copy && IntersectRect(&visible, &dest, &paint)) {
      BitBlt(hDC, visible.left, visible.top, Width(visible), Height(visible), memory_dc,
             source.left + visible.left - dest.left, source.top + visible.top - dest.top, SRCCOPY);
    } else if (!plain_copy) {
      DrawMiddle(blit, middle, paint, source.left + cl, source.top + ct, sw, sh, xtiled, ytiled);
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
       source.left,
       source.top,
       cl,
       ct},
      {ct > 0,
       {dest.left + cl, dest.top, dest.right - cr, dest.top + ct},
       source.left + cl,
       source.top,
       sw,
       ct},
      {cr > 0 && ct > 0,
       {dest.right - cr, dest.top, dest.right, dest.top + ct},
       source.right - cr,
       source.top,
       cr,
       ct},
      {cl > 0,
       {dest.left, dest.top + ct, dest.left + cl, dest.top + ct + inner_height},
       source.left,
       source.top + ct,
       cl,
       sh},
      {cr > 0,
       {dest.right - cr, dest.top + ct, dest.right, dest.top + ct + inner_height},
       source.right - cr,
       source.top + ct,
       cr,
       sh},
      {cl > 0 && cb > 0,
       {dest.left, dest.bottom - cb, dest.left + cl, dest.bottom},
       source.left,
       source.bottom - cb,
       cl,
       cb},
      {cb > 0,
       {dest.left + cl, dest.bottom - cb, dest.right - cr, dest.bottom},
       source.left + cl,
       source.bottom - cb,
       sw,
       cb},
      {cr > 0 && cb > 0,
       {dest.right - cr, dest.bottom - cb, dest.right, dest.bottom},
       source.right - cr,
       source.bottom - cb,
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
    int width = svg_source_size ? 0 : Width(dest);
    int height = svg_source_size ? 0 : Height(dest);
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
    rc.left = item.left + spec->rcDest.left;
    rc.top = item.top + spec->rcDest.top;
    rc.right = std::min<LONG>(item.right, item.left + spec->rcDest.right);
    rc.bottom = std::min<LONG>(item.bottom, item.top + spec->rcDest.bottom);
  }
  if (spec->szImage.cx > 0 && spec->szImage.cy > 0) {
    ApplyImageAlign(item, spec->szImage, spec->sAlign.GetData(), spec->rcPadding, &rc);
  }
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
  OffsetRect(rect, padding.left, padding.top);
  OffsetRect(rect, -padding.right, -padding.bottom);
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
  std::vector<BYTE> bytes = ReadResourceOrPath(spec.sImageName.GetData());
  if (bytes.empty() || bytes.size() > UINT32_MAX) return nullptr;
  Gdiplus::Status status = Gdiplus::Ok;
  std::unique_ptr<Gdiplus::Image> decoded =
      DecodeGdiplusImage(bytes.data(), static_cast<DWORD>(bytes.size()), &status);
  if (status == Gdiplus::OutOfMemory) LogImageOverBudget(spec.sImageName.GetData());
  return decoded;
}

}  // namespace uifw
