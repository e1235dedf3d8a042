// PaintBudget: the pixels one painting of a window may cover, whatever layers the markup stacks.
#pragma once

#include <windows.h>

#include <cstdint>

#include "uiframework/core/window_bounds.h"

namespace uifw {

class PaintBudget {
 public:
  // Four times the largest window: a window of 1920 x 1080 may paint 64 controls as large as
  // itself that each draw an image.
  static constexpr int64_t kMaxPixels = 4 * kMaxWindowPixels;

  // One painting, from the outermost control painted to its end; nested paintings belong to it.
  // Null stands for no budget: everything is painted.
  class Painting {
   public:
    explicit Painting(PaintBudget* budget);
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;
    ~Painting();

    // The budget's Take; true without a budget.
    bool Take(HDC dc, const RECT& rect) { return budget_ == nullptr || budget_->Take(dc, rect); }

   private:
    PaintBudget* const budget_;
  };

  // Whether `rect` may be painted on `dc`, counting its pixels that the DC's clip leaves (so that
  // only pixels of the picture count): false for the first rectangle that would take the
  // painting past the bound and for everything after it. A painting that refused any logs one
  // line at its end. Outside a painting nothing is counted.
  bool Take(HDC dc, const RECT& rect);

 private:
  int depth_ = 0;
  int64_t pixels_ = 0;
  int64_t refused_ = 0;
};

}  // namespace uifw
