// Fuzz target for image file bytes, through the functions the renderer decodes them with: the
// framework's raster images (PNG, JPEG, BMP, GIF's first frame, TGA), its SVG renderings at the
// document's own size, and the GDI+ stand-in's images (every frame of a GIF); and through the
// check of a file's first bytes, as a whole file and as the start of a larger one.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "image/image_decoder.h"
#include "uiframework/core/paint_manager.h"
#include "uiframework/render/decoded_image.h"
#include "uiframework/render/draw_engine.h"

namespace {

void Free(std::unique_ptr<uifw::ImageEntry> entry) {
  uifw::CDrawEngine::FreeImage(entry.release());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<BYTE> bytes(data, data + size);
  platform_image::CheckImageHeader(data, size, size, 1);
  platform_image::CheckImageHeader(data, size, uint64_t{size} * 2 + 1, 1);
  Free(uifw::DecodeImageEntry(L"fuzz", bytes, 0xFFFF00FF));
  Free(uifw::RenderSvgBitmap(L"fuzz.svg", bytes, 0, 0, 100, 0));
  if (size > 0 && size <= UINT32_MAX) {
    uifw::CDrawEngine::GdiplusImageFromMemory(data, static_cast<DWORD>(size));
  }
  return 0;
}
