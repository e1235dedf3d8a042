// Pens, and solid and pattern brushes.
#pragma once

#include <memory>
#include <vector>

#include "gdi/bitmap.h"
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
  // A pattern brush, over pixels of its own.
  explicit Brush(std::shared_ptr<Bitmap> pattern)
      : color_(0), null_(false), pattern_(std::move(pattern)) {}
  ObjectKind kind() const override { return ObjectKind::kBrush; }

  bool null() const { return null_; }
  COLORREF color() const { return color_; }
  // Null for a solid or null brush.
  Bitmap* pattern() const { return pattern_.get(); }

 private:
  COLORREF color_;
  bool null_;
  std::shared_ptr<Bitmap> pattern_;
};

}  // namespace win_gdi
