// GraphicsPath: lines, arcs and text outlines gathered into figures.
#include "gdiplus/graphics_path.h"

#include <string_view>

#include "gdi/cairo_handles.h"
#include "gdiplus/font.h"
#include "gp_font.h"
#include "gp_path.h"
#include "last_status.h"
#include "string_layout.h"

namespace Gdiplus {
namespace {

// Frees the path on both the error return and the normal one.
struct CairoPathDeleter {
  void operator()(cairo_path_t* path) const { cairo_path_destroy(path); }
};
using CairoPathPtr = std::unique_ptr<cairo_path_t, CairoPathDeleter>;

}  // namespace

GraphicsPath::GraphicsPath(FillMode fillMode) : native_(std::make_unique<GpPath>()) {
  // Values other than winding fall back to alternate, so FillPath has just two cases to deal with.
  native_->fill_mode = fillMode == FillModeWinding ? FillModeWinding : FillModeAlternate;
}

GraphicsPath::~GraphicsPath() = default;

Status GraphicsPath::SetStatus(Status status) const {
  if (status != Ok) last_status_ = status;
  return status;
}

Status GraphicsPath::GetLastStatus() const { return TakeLastStatus(&last_status_); }

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
  // Consecutive lines form one figure: (0,0) to (10,0) followed by (10,5) to (0,5) also gains the
  // edge from (10,0) to (10,5). CloseFigure between them keeps them apart.
  native_->ConnectTo(x1, y1);
  native_->LineTo(x2, y2);
  return Ok;
}

Status GraphicsPath::AddLine(INT x1, INT y1, INT x2, INT y2) {
  return AddLine(static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2),
                 static_cast<REAL>(y2));
}

Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                            REAL sweepAngle) {
  // A box without area has a zero radius, for which directions around the ellipse lose their
  // meaning. It is refused before the path changes.
  if (width <= 0 || height <= 0) return SetStatus(InvalidParameter);
  native_->AddArc(x, y, width, height, startAngle, sweepAngle);
  return Ok;
}

Status GraphicsPath::AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
  return AddArc(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                static_cast<REAL>(height), startAngle, sweepAngle);
}

Status GraphicsPath::AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle) {
  return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

Status GraphicsPath::AddArc(const Rect& rect, REAL startAngle, REAL sweepAngle) {
  return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

Status GraphicsPath::AddString(const WCHAR* string, INT length, const FontFamily* family, INT style,
                               REAL emSize, const RectF& layoutRect, const StringFormat* format) {
  // Checked before anything is appended, so a refused call leaves the figures as they were.
  if (!string || !family || !family->native_ || emSize <= 0) return SetStatus(InvalidParameter);
  std::wstring_view text =
      length < 0 ? std::wstring_view(string) : std::wstring_view(string, length);
  if (text.empty()) return Ok;
  // Outlines follow the font's own advances, unhinted, in world units.
  StringLayout layout(*family->native_, emSize, style, TextRenderingHintAntiAlias, text, layoutRect,
                      format, nullptr, StringLayout::Extent::kShown);
  // Cairo drops glyphs that lie beyond a bounded surface, even from paths; a recording surface
  // without extents keeps every glyph wherever the layout puts it.
  win_gdi::CairoSurfacePtr scratch(
      cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
  // A new context has the identity matrix, so the outlines come back in the same units as the
  // path's other points.
  win_gdi::CairoPtr cr(cairo_create(scratch.get()));
  layout.AppendOutlines(cr.get());
  CairoPathPtr outlines(cairo_copy_path(cr.get()));
  // Cairo returns a path structure even on failure, so its status is tested and not the pointer.
  // An error from the drawing steps before also shows up here.
  if (outlines->status != CAIRO_STATUS_SUCCESS) return SetStatus(OutOfMemory);
  // This closes the figure that was open, and the outlines end closed too, so a line added later
  // starts a new figure.
  native_->AddCairoPath(outlines.get());
  return Ok;
}

Status GraphicsPath::CloseFigure() {
  // Closing with no figure open is not an error and changes nothing.
  native_->Close();
  return Ok;
}

}  // namespace Gdiplus
