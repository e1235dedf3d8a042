// GdiplusBase: allocation that reports failure as null instead of throwing.
#include "gdiplus/base.h"

#include <cstdlib>

namespace Gdiplus {

void* GdiplusBase::operator new(std::size_t size) noexcept { return std::malloc(size); }
void* GdiplusBase::operator new[](std::size_t size) noexcept { return std::malloc(size); }
void GdiplusBase::operator delete(void* pointer) noexcept { std::free(pointer); }
void GdiplusBase::operator delete[](void* pointer) noexcept { std::free(pointer); }

}  // namespace Gdiplus
