// The SVG library, loaded on the first SVG image rather than with the program: most documents
// have none, and the library brings in a dozen more (pixbuf loaders, GIO, libxml2, ICU) that
// every start of the renderer would otherwise load and relocate.
#pragma once

#include <librsvg/rsvg.h>

namespace uifw {

class RsvgLibrary {
 public:
  // The loaded library, or null when it cannot be loaded (SVG images then fail to load).
  static const RsvgLibrary* Get();

  decltype(&rsvg_handle_new_from_data) new_from_data = nullptr;
  decltype(&rsvg_handle_get_intrinsic_size_in_pixels) get_intrinsic_size_in_pixels = nullptr;
  decltype(&rsvg_handle_get_intrinsic_dimensions) get_intrinsic_dimensions = nullptr;
  decltype(&rsvg_handle_render_document) render_document = nullptr;

 private:
  RsvgLibrary() = default;
};

}  // namespace uifw
