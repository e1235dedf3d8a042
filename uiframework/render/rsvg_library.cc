// Loading the SVG library and its entry points once per process.
#include "uiframework/render/rsvg_library.h"

#include <dlfcn.h>

namespace uifw {
namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

}  // namespace

const RsvgLibrary* RsvgLibrary::Get() {
  static const RsvgLibrary* const loaded = []() -> const RsvgLibrary* {
    // Kept for the life of the process, as a linked library would be.
    void* library = dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static RsvgLibrary functions;
    const bool complete =
        Resolve(library, "rsvg_handle_new_from_data", &functions.new_from_data) &&
        Resolve(library, "rsvg_handle_get_intrinsic_size_in_pixels",
                &functions.get_intrinsic_size_in_pixels) &&
        Resolve(library, "rsvg_handle_get_intrinsic_dimensions",
                &functions.get_intrinsic_dimensions) &&
        Resolve(library, "rsvg_handle_render_document", &functions.render_document);
    return complete ? &functions : nullptr;
  }();
  return loaded;
}

}  // namespace uifw
