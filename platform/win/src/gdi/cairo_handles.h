// Owning pointers for the C handles of Cairo, Pango and FreeType used by the GDI stand-in.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <memory>

namespace win_gdi {

// Binds each C handle type to its release function at compile time, so that a unique_ptr gives up
// its handle when it is reset or destroyed. The release function is part of the type and takes no
// space in the pointer.
template <typename T, void (*Free)(T*)>
struct HandleDeleter {
  void operator()(T* handle) const {
    if (handle) Free(handle);
  }
};

using CairoPtr = std::unique_ptr<cairo_t, HandleDeleter<cairo_t, cairo_destroy>>;
using CairoSurfacePtr =
    std::unique_ptr<cairo_surface_t, HandleDeleter<cairo_surface_t, cairo_surface_destroy>>;
using CairoRegionPtr =
    std::unique_ptr<cairo_region_t, HandleDeleter<cairo_region_t, cairo_region_destroy>>;
using CairoFontOptionsPtr =
    std::unique_ptr<cairo_font_options_t,
                    HandleDeleter<cairo_font_options_t, cairo_font_options_destroy>>;

// GObject types need their own deleter because g_object_unref takes an untyped pointer and does
// not fit the typed Free parameter above. It drops one reference, so the pointer must hold a
// reference of its own, not a borrowed one.
template <typename T>
struct GObjectDeleter {
  void operator()(T* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

using PangoFontDescriptionPtr =
    std::unique_ptr<PangoFontDescription,
                    HandleDeleter<PangoFontDescription, pango_font_description_free>>;
using PangoAttrListPtr =
    std::unique_ptr<PangoAttrList, HandleDeleter<PangoAttrList, pango_attr_list_unref>>;

}  // namespace win_gdi
