// GpPath: building figures and replaying them into Cairo.
#include "gp_path.h"

#include <cmath>
#include <numbers>

namespace Gdiplus {
namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// The ellipse parameter of the point that lies in direction `angle` from the centre.
double EllipseParameter(double angle, double rx, double ry) {
  // Scaling by the opposite radius undoes the ellipse's stretch. With rx 2 and ry 1, direction 45°
  // gives a parameter of about 63.4°, whose point (0.894, 0.894) does lie at 45°. The result is
  // within half a turn of zero, so AddArc has to unwrap differences.
  return std::atan2(rx * std::sin(angle), ry * std::cos(angle));
}

}  // namespace

void GpPath::ConnectTo(double x, double y) {
  if (figure_open) {
    LineTo(x, y);
    return;
  }
  segments.push_back({Op::kMove, {x, y}});
  figure_open = true;
}

// LineTo and CurveTo continue from the previous point and do not open a figure, so ConnectTo must
// have run first.
void GpPath::LineTo(double x, double y) { segments.push_back({Op::kLine, {x, y}}); }

void GpPath::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  segments.push_back({Op::kCurve, {x1, y1, x2, y2, x3, y3}});
}

void GpPath::Close() {
  // Closing twice, or before anything was added, leaves no segment, so AddCairoPath can call this
  // freely.
  if (!figure_open) return;
  segments.push_back({Op::kClose, {}});
  figure_open = false;
}

void GpPath::AddArc(double x, double y, double width, double height, double start, double sweep) {
  double rx = width / 2, ry = height / 2;
  double cx = x + rx, cy = y + ry;
  double from = EllipseParameter(Radians(start), rx, ry);
  double span;
  // A sweep of a full turn or more would end on an ambiguous angle, so it becomes exactly one turn
  // in the sweep's direction.
  if (std::fabs(sweep) >= 360) {
    span = std::copysign(kFullTurn, sweep);
  } else {
    span = EllipseParameter(Radians(start + sweep), rx, ry) - from;
    // Both parameters lie within half a turn of zero, so one added turn is enough. On a circle,
    // start 90 and sweep 180 run from 90° to -90°; the difference of -180° becomes +180°.
    if (sweep > 0 && span <= 0) span += kFullTurn;
    if (sweep < 0 && span >= 0) span -= kFullTurn;
    if (sweep == 0) span = 0;
  }
  auto point = [&](double t) { return std::pair{cx + rx * std::cos(t), cy + ry * std::sin(t)}; };
  auto [sx, sy] = point(from);
  ConnectTo(sx, sy);
  // Quarter turns at most per Bézier keep the curve within a hair of the ellipse.
  int pieces = static_cast<int>(std::ceil(std::fabs(span) / (kFullTurn / 4) - 1e-9));
  // The small slack in the count keeps a quarter turn from splitting in two through rounding. A
  // zero sweep gives no pieces and leaves just the start point.
  for (int i = 0; i < pieces; ++i) {
    double a = from + span * i / pieces;
    double b = from + span * (i + 1) / pieces;
    // This is the handle length, relative to the radius, that fits a cubic to an arc: about 0.5523
    // for a quarter turn. It is negative for a negative sweep, which turns the handles the right
    // way.
    double k = 4.0 / 3.0 * std::tan((b - a) / 4);
    CurveTo(cx + rx * (std::cos(a) - k * std::sin(a)), cy + ry * (std::sin(a) + k * std::cos(a)),
            cx + rx * (std::cos(b) + k * std::sin(b)), cy + ry * (std::sin(b) - k * std::cos(b)),
            point(b).first, point(b).second);
  }
}

void GpPath::AddCairoPath(const cairo_path_t* path) {
  // An open figure is ended first, or the first outline would be linked to it by a line.
  Close();
  // A figure starts at its first segment, so a trailing move adds nothing.
  bool moved = false;
  double start_x = 0, start_y = 0;
  auto begin_segment = [&] {
    if (moved) ConnectTo(start_x, start_y);
    moved = false;
  };
  // The header's length counts the header itself and its points, so it steps to the next element:
  // 2 for a line, 4 for a curve.
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t* data = &path->data[i];
    switch (data->header.type) {
      case CAIRO_PATH_MOVE_TO:
        Close();
        moved = true;
        start_x = data[1].point.x;
        start_y = data[1].point.y;
        break;
      case CAIRO_PATH_LINE_TO:
        begin_segment();
        LineTo(data[1].point.x, data[1].point.y);
        break;
      case CAIRO_PATH_CURVE_TO:
        begin_segment();
        CurveTo(data[1].point.x, data[1].point.y, data[2].point.x, data[2].point.y, data[3].point.x,
                data[3].point.y);
        break;
      case CAIRO_PATH_CLOSE_PATH:
        Close();
        break;
    }
  }
  Close();
}

void GpPath::Replay(cairo_t* cr) const {
  // Cairo transforms points by the current matrix as they are added, so the caller must set its
  // space before replaying.
  cairo_new_path(cr);
  for (const Segment& s : segments) {
    switch (s.op) {
      case Op::kMove:
        cairo_move_to(cr, s.points[0], s.points[1]);
        break;
      case Op::kLine:
        cairo_line_to(cr, s.points[0], s.points[1]);
        break;
      case Op::kCurve:
        cairo_curve_to(cr, s.points[0], s.points[1], s.points[2], s.points[3], s.points[4],
                       s.points[5]);
        break;
      case Op::kClose:
        cairo_close_path(cr);
        break;
    }
  }
}

}  // namespace Gdiplus
