// ScopedMemoryDC: a memory device context that lives for one scope.
#pragma once

#include <windows.h>

namespace uifw {

// A memory DC compatible with `compatible` (the screen for null), with `bitmap` selected for its
// life when one is given; the bitmap is put back out and the DC deleted on every path. The
// bitmap stays the caller's.
class ScopedMemoryDC {
 public:
  explicit ScopedMemoryDC(HDC compatible, HBITMAP bitmap = nullptr)
      : dc_(CreateCompatibleDC(compatible)),
        previous_(dc_ != nullptr && bitmap != nullptr ? SelectObject(dc_, bitmap) : nullptr) {}
  ScopedMemoryDC(const ScopedMemoryDC&) = delete;
  ScopedMemoryDC& operator=(const ScopedMemoryDC&) = delete;
  ~ScopedMemoryDC() {
    if (dc_ == nullptr) return;
    if (previous_ != nullptr) SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }

  HDC get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace uifw
