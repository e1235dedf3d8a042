// Brush and SolidBrush: the paint that fills shapes and text.
#pragma once

#include "gdiplus/base.h"
#include "gdiplus/color.h"

namespace Gdiplus {

class Brush : public GdiplusBase {
 public:
  virtual ~Brush() = default;
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;

  Status GetLastStatus() const;

 protected:
  explicit Brush(const Color& color) : color_(color) {}

 private:
  friend class Graphics;

  Color color_;
  mutable Status last_status_ = Ok;
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& color) : Brush(color) {}
};

}  // namespace Gdiplus
