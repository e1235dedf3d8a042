// SelectedBitmapDC: a memory DC with one bitmap selected into it, both released with it.
#pragma once

#include <windows.h>

#include <utility>

namespace uifw {

class SelectedBitmapDC {
 public:
  SelectedBitmapDC(HDC reference, HBITMAP bitmap)
      : dc_(CreateCompatibleDC(reference)), bitmap_(bitmap) {
    if (dc_ != nullptr && bitmap_ != nullptr) old_ = SelectObject(dc_, bitmap_);
  }
  SelectedBitmapDC(const SelectedBitmapDC&) = delete;
  SelectedBitmapDC& operator=(const SelectedBitmapDC&) = delete;
  ~SelectedBitmapDC() {
    if (dc_ != nullptr) {
      if (old_ != nullptr) SelectObject(dc_, old_);
      DeleteDC(dc_);
    }
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
  }

  bool IsValid() const { return dc_ != nullptr && bitmap_ != nullptr; }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  // Hands the bitmap to the caller; it is deselected when this DC goes.
  HBITMAP Release() { return std::exchange(bitmap_, nullptr); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_ = nullptr;
};

}  // namespace uifw
