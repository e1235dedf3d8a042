// PaintBudget: the pixels one painting of a window may cover, whatever layers the markup stacks.
#include "uiframework/core/paint_budget.h"

#include "base/logging.h"

namespace uifw {

PaintBudget::Painting::Painting(PaintBudget* budget) : budget_(budget) {
  if (budget_ != nullptr) ++budget_->depth_;
}

PaintBudget::Painting::~Painting() {
  if (budget_ == nullptr || --budget_->depth_ > 0) return;
  if (budget_->refused_ > 0) {
    LOG(WARNING) << "painting stops at " << kMaxPixels
                 << " pixels; the rest is not painted (controls and images: " << budget_->refused_
                 << ")";
  }
  budget_->pixels_ = 0;
  budget_->refused_ = 0;
}

bool PaintBudget::Take(HDC dc, const RECT& rect) {
  if (depth_ == 0) return true;
  RECT visible = rect;
  RECT clip = {};
  if (GetClipBox(dc, &clip) != ERROR && !IntersectRect(&visible, &rect, &clip)) visible = {};
  const int64_t width = int64_t{visible.right} - visible.left;
  const int64_t height = int64_t{visible.bottom} - visible.top;
  const bool empty = width <= 0 || height <= 0;
  // Once one is refused the rest is too, so that what is painted is the first part of the order.
  if (refused_ == 0 && (empty || width <= (kMaxPixels - pixels_) / height)) {
    if (!empty) pixels_ += width * height;
    return true;
  }
  ++refused_;
  return false;
}

}  // namespace uifw
