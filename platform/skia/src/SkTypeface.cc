// SkTypeface: faces found through the shared font lookup, loaded with FreeType for Cairo once per
// face file and style.
#include "SkTypeface.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

#include "fonts/font_config.h"
#include "fonts/windows_face_metrics.h"

namespace {

// FreeType wants face creation and disposal on one library serialised.
std::mutex& LibraryMutex() {
  static std::mutex mutex;
  return mutex;
}

// The process's FreeType library, made on first use and kept for the life of the process, since
// Cairo may hold faces of it until exit.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return static_cast<FT_Library>(nullptr);
    return lib;
  }();
  return library;
}

const cairo_user_data_key_t kFtFaceKey = {};

void DoneFace(void* face) {
  std::lock_guard<std::mutex> lock(LibraryMutex());
  FT_Done_Face(static_cast<FT_Face>(face));
}

FT_Face LoadFace(const platform_fonts::FaceMatch& match) {
  FT_Library library = Library();
  if (!library || match.file.empty()) return nullptr;
  std::lock_guard<std::mutex> lock(LibraryMutex());
  FT_Face face = nullptr;
  if (FT_New_Face(library, match.file.c_str(), match.index, &face) != 0) return nullptr;
  return face;
}

}  // namespace

void SkTypeface::FontFaceDeleter::operator()(_cairo_font_face* face) const {
  cairo_font_face_destroy(face);
}

SkTypeface::SkTypeface(Style style, _cairo_font_face* face, _cairo_font_face* drawn_face,
                       const FaceMetrics& metrics,
                       const platform_fonts::WindowsFaceMetrics* windows_metrics)
    : style_(style),
      face_(face),
      drawn_face_(drawn_face),
      metrics_(metrics),
      windows_metrics_(windows_metrics) {}

SkTypeface::~SkTypeface() = default;

namespace {

// A face file loaded once for the life of the process, whatever typefaces use it.
struct LoadedFace {
  cairo_font_face_t* face;        // holds the FreeType face
  cairo_font_face_t* drawn_face;  // face itself, or a face of its own over the same file
  SkTypeface::FaceMetrics metrics;
};

// A Cairo face that owns `face` (outlines only: a face's embedded bitmaps have advances of their
// own, which GDI text here does not use either), with the styles it makes up; null on failure,
// and `face` is released.
cairo_font_face_t* CairoFaceOf(FT_Face face, unsigned synthesize) {
  cairo_font_face_t* cairo_face = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_BITMAP);
  if (cairo_font_face_set_user_data(cairo_face, &kFtFaceKey, face, DoneFace) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(cairo_face);
    DoneFace(face);
    return nullptr;
  }
  if (synthesize) cairo_ft_font_face_set_synthesize(cairo_face, synthesize);
  return cairo_face;
}

// Null when the file cannot be read; a file that failed is not tried again.
const LoadedFace* LoadedFaceOf(const platform_fonts::FaceMatch& match, bool bold, bool italic) {
  static std::mutex mutex;
  static std::map<std::tuple<std::string, int, bool, bool>, std::optional<LoadedFace>> faces;
  std::lock_guard<std::mutex> lock(mutex);
  const auto [entry, first_try] = faces.try_emplace({match.file, match.index, bold, italic});
  std::optional<LoadedFace>& loaded = entry->second;
  if (!first_try) return loaded ? &*loaded : nullptr;
  FT_Face face = LoadFace(match);
  if (!face) return nullptr;

  SkTypeface::FaceMetrics metrics{};
  if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
    metrics.units_per_em = face->units_per_EM;
    metrics.ascender = face->ascender;
    metrics.descender = face->descender;
    metrics.line_gap = face->height - (face->ascender - face->descender);
    metrics.y_max = face->bbox.yMax;
    metrics.y_min = face->bbox.yMin;
    metrics.underline_position = face->underline_position;
    metrics.underline_thickness = face->underline_thickness;
  } else {
    // A bitmap-only face: proportions of a typical outline face.
    metrics = {1.0, 0.8, -0.2, 0.0, 1.0, -0.25, -0.1, 0.05};
  }

  // GDI makes up a missing bold or italic style; so do we.
  unsigned synthesize = 0;
  if (bold && !(face->style_flags & FT_STYLE_FLAG_BOLD)) synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
  if (italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) {
    synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
  }
  cairo_font_face_t* cairo_face = CairoFaceOf(face, synthesize);
  if (!cairo_face) return nullptr;
  // Emboldening widens Cairo's advances: the file's own advances come from the plain face.
  cairo_font_face_t* drawn_face = nullptr;
  if (match.embolden && !(synthesize & CAIRO_FT_SYNTHESIZE_BOLD)) {
    if (FT_Face bolder = LoadFace(match)) {
      drawn_face = CairoFaceOf(bolder, synthesize | CAIRO_FT_SYNTHESIZE_BOLD);
    }
  }
  if (!drawn_face) drawn_face = cairo_font_face_reference(cairo_face);
  loaded = LoadedFace{cairo_face, drawn_face, metrics};
  return &*loaded;
}

}  // namespace

SkTypeface* SkTypeface::CreateFromName(const char familyName[], Style style) {
  bool bold = (style & kBold) != 0;
  bool italic = (style & kItalic) != 0;
  const LoadedFace* loaded = LoadedFaceOf(
      platform_fonts::MatchFace(familyName ? familyName : "", bold ? 700 : 400, italic), bold,
      italic);
  // A face file that cannot be read falls back to the default face, as a missing name does.
  if (!loaded) {
    loaded = LoadedFaceOf(platform_fonts::MatchFace("", bold ? 700 : 400, italic), bold, italic);
  }
  if (!loaded) return nullptr;
  return new SkTypeface(style, cairo_font_face_reference(loaded->face),
                        cairo_font_face_reference(loaded->drawn_face), loaded->metrics,
                        platform_fonts::FindWindowsFaceMetrics(familyName ? familyName : ""));
}

SkTypeface* SkTypeface::Default() {
  static SkTypeface* typeface = CreateFromName(nullptr, kNormal);
  return typeface;
}
