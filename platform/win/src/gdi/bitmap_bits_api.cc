// GetBitmapBits and SetBitmapBits: a bitmap's pixels copied out and back, rows from the top.
#include <algorithm>
#include <cstring>

#include "gdi/bitmap.h"
#include "win/gdi.h"

using win_gdi::Bitmap;
using win_gdi::ObjectTable;

namespace {

// Copies up to `size` bytes between the bitmap's rows, top row first, and `bytes`.
template <typename CopyRow>
LONG CopyBitmapRows(Bitmap& bitmap, int64_t size, CopyRow copy_row) {
  const int64_t stride = bitmap.stride();
  // A zero or negative size makes the total zero or less, so nothing is copied; a size beyond the
  // bitmap is cut to its pixel bytes.
  const int64_t total = std::min<int64_t>(size, stride * bitmap.height());
  if (total <= 0) return 0;
  for (int64_t offset = 0, y = 0; offset < total; offset += stride, ++y) {
    // The last row may be partial: with a stride of 40 and a total of 100, the rows copy 40, 40
    // and 20 bytes.
    copy_row(bitmap.Row(static_cast<int>(y)), offset, std::min(stride, total - offset));
  }
  return static_cast<LONG>(total);
}

}  // namespace

LONG WINAPI GetBitmapBits(HBITMAP handle, LONG size, LPVOID bits) {
  std::shared_ptr<Bitmap> bitmap = ObjectTable::Get().Find<Bitmap>(handle);
  if (!bitmap || bits == nullptr) return 0;
  // Drawing that Cairo still holds back must reach the buffer before it is read.
  bitmap->Flush();
  auto* out = static_cast<uint8_t*>(bits);
  return CopyBitmapRows(*bitmap, size, [out](uint32_t* row, int64_t offset, int64_t length) {
    std::memcpy(out + offset, row, static_cast<size_t>(length));
  });
}

LONG WINAPI SetBitmapBits(HBITMAP handle, DWORD size, const VOID* bits) {
  std::shared_ptr<Bitmap> bitmap = ObjectTable::Get().Find<Bitmap>(handle);
  if (!bitmap || bits == nullptr) return 0;
  // Flushing first keeps earlier pending drawing from landing on top of the new pixels.
  bitmap->Flush();
  const auto* in = static_cast<const uint8_t*>(bits);
  const LONG copied =
      CopyBitmapRows(*bitmap, size, [in](uint32_t* row, int64_t offset, int64_t length) {
        std::memcpy(row, in + offset, static_cast<size_t>(length));
      });
  // Without this, Cairo could go on using what it cached from the old pixels.
  bitmap->MarkDirty();
  return copied;
}
