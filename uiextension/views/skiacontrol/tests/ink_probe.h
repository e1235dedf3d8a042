// Where drawing put its ink in 32-bit top-down premultiplied BGRA memory, for the text tests.
#pragma once

#include <windows.h>

#include <algorithm>

#include "uiextension/views/skiacontrol/tests/pixel_probe.h"

namespace uiext {

// The box of the inked pixels; right and bottom are exclusive.
struct InkBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool empty() const { return right <= left; }
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  float center_x() const { return (left + right) / 2.0f; }
  float center_y() const { return (top + bottom) / 2.0f; }
};

class InkProbe {
 public:
  // A pixel is inked when its alpha is above the threshold.
  static constexpr int kThreshold = 64;

  InkProbe(const void* bits, int width, int height) : bits_(bits), width_(width), height_(height) {}

  DWORD At(int x, int y) const { return PixelAt(bits_, width_, x, y); }

  InkBox Box(int threshold = kThreshold) const {
    InkBox box;
    bool found = false;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (Alpha(At(x, y)) <= threshold) continue;
        if (!found) box = InkBox{x, y, x + 1, y + 1};
        found = true;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x + 1);
        box.bottom = y + 1;
      }
    }
    return box;
  }

  // The pixel of the highest alpha (the first of them).
  DWORD Strongest() const {
    DWORD best = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (Alpha(At(x, y)) > Alpha(best)) best = At(x, y);
      }
    }
    return best;
  }

  // The highest alpha of row y between x0 and x1 (exclusive).
  int RowAlpha(int y, int x0, int x1) const {
    int alpha = 0;
    for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
      alpha = std::max(alpha, Alpha(At(x, y)));
    }
    return alpha;
  }

  // The highest alpha of the columns x0 to x1 (exclusive).
  int ColumnsAlpha(int x0, int x1) const {
    int alpha = 0;
    for (int y = 0; y < height_; ++y) alpha = std::max(alpha, RowAlpha(y, x0, x1));
    return alpha;
  }

  // The separate bands of inked rows: lines of text.
  int Bands() const {
    int bands = 0;
    bool in_band = false;
    for (int y = 0; y < height_; ++y) {
      const bool inked = RowAlpha(y, 0, width_) > kThreshold;
      if (inked && !in_band) ++bands;
      in_band = inked;
    }
    return bands;
  }

 private:
  const void* bits_;
  int width_;
  int height_;
};

}  // namespace uiext
