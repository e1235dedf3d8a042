// GdiplusBase: the allocation every GDI+ object goes through; a failed allocation yields null.
#pragma once

#include <cstddef>

namespace Gdiplus {

class GdiplusBase {
 public:
  // Non-throwing, so that `new Bitmap(...)` returns null when memory runs out, as callers test.
  static void* operator new(std::size_t size) noexcept;
  static void* operator new[](std::size_t size) noexcept;
  static void operator delete(void* pointer) noexcept;
  static void operator delete[](void* pointer) noexcept;
};

}  // namespace Gdiplus
