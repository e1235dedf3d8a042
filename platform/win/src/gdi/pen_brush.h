// Pens and solid brushes.
#pragma once

#include <vector>

#include "gdi/gdi_object.h"
#include "win/gdi.h"

namespace win_gdi {

class Pen : public GdiObject {
 public:
  Pen(int style, int width, COLORREF color);
  ObjectKind kind() const override { return ObjectKind::kPen; }

  bool null() const { return style_ == PS_NULL; }
  int width() const { return width_; }
  COLORREF color() const { return color_; }
  // On and off lengths in pixels; empty for a solid line.
  const std::vector<double>& dashes() const { return dashes_; }

 private:
  int style_;
  int width_;
  COLORREF color_;
  std::vector<double> dashes_;
};

class Brush : public GdiObject {
 public:
  // A null brush paints nothing.
  Brush(COLORREF color, bool null) : color_(color), null_(null) {}
  ObjectKind kind() const override { return ObjectKind::kBrush; }

  bool null() const { return null_; }
  COLORREF color() const { return color_; }

 private:
  COLORREF color_;
  bool null_;
};

}  // namespace win_gdi
