// GpPath: the figures of a GraphicsPath as move, line, Bézier and close segments.
#pragma once

#include <cairo.h>

#include <vector>

#include "gdiplus/types.h"

namespace Gdiplus {

struct GpPath {
  enum class Op { kMove, kLine, kCurve, kClose };
  struct Segment {
    Op op;
    double points[6];  // x, y pairs: one for move and line, three for a curve
  };

  FillMode fill_mode = FillModeAlternate;
  std::vector<Segment> segments;
  bool figure_open = false;

  // Starts the figure at (x, y), or links the open figure's last point to it.
  void ConnectTo(double x, double y);
  void LineTo(double x, double y);
  void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
  void Close();
  // Appends the arc of the ellipse in the box, angles in degrees clockwise on screen.
  void AddArc(double x, double y, double width, double height, double start, double sweep);
  // Appends a path built by Cairo (text outlines); its figures end closed.
  void AddCairoPath(const cairo_path_t* path);

  // Replaces the current path of `cr` with this one.
  void Replay(cairo_t* cr) const;
};

}  // namespace Gdiplus
