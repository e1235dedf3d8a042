// AddFontMemResourceEx and RemoveFontMemResourceEx over the shared font configuration.
#include <memory>
#include <mutex>
#include <unordered_map>

#include "fonts/font_memory.h"
#include "gdi/text_line.h"
#include "win/gdi.h"

namespace {

// One registration; its address is the handle.
struct FontResource {
  int faces;
};

struct ResourceTable {
  std::mutex mutex;
  std::unordered_map<HANDLE, std::unique_ptr<FontResource>> resources;
};

ResourceTable& Resources() {
  static ResourceTable* const table = new ResourceTable;
  return *table;
}

}  // namespace

HANDLE WINAPI AddFontMemResourceEx(PVOID font, DWORD size, PVOID reserved, DWORD* font_count) {
  if (!font || size == 0 || reserved || !font_count) return nullptr;
  const int faces = platform_fonts::AddFontBytes(font, size);
  if (faces <= 0) return nullptr;
  win_gdi::FontGeneration().fetch_add(1);
  *font_count = static_cast<DWORD>(faces);
  auto resource = std::make_unique<FontResource>(FontResource{faces});
  HANDLE handle = resource.get();
  std::lock_guard<std::mutex> lock(Resources().mutex);
  Resources().resources[handle] = std::move(resource);
  return handle;
}

BOOL WINAPI RemoveFontMemResourceEx(HANDLE fonts) {
  // The faces stay usable until the process ends (text already laid out may refer to them);
  // the handle itself is released.
  std::lock_guard<std::mutex> lock(Resources().mutex);
  return Resources().resources.erase(fonts) ? TRUE : FALSE;
}
