// PixelBudget: the bytes of decoded pixels alive at once, counted against one bound.
#include "image/pixel_budget.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace platform_image {
namespace {

// One process-wide total holds what the live PixelBudget objects count. Take raises it and Release
// lowers it, while Split and the move constructor pass a count between objects without touching
// it. Relaxed order is enough because the number publishes no other data.
std::atomic<size_t> g_in_use{0};

}  // namespace

PixelBudget::PixelBudget(PixelBudget&& other) noexcept : bytes_(std::exchange(other.bytes_, 0)) {}

PixelBudget& PixelBudget::operator=(PixelBudget&& other) noexcept {
  if (this != &other) {
    Release();
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

PixelBudget::~PixelBudget() { Release(); }

bool PixelBudget::Take(size_t bytes) {
  size_t in_use = g_in_use.load(std::memory_order_relaxed);
  do {
    // Subtracting from the bound cannot overflow as adding `bytes` could; a failed exchange
    // reloads in_use, so the bound is tested again.
    if (in_use > kMaxBytes || bytes > kMaxBytes - in_use) return false;
  } while (!g_in_use.compare_exchange_weak(in_use, in_use + bytes, std::memory_order_relaxed));
  bytes_ += bytes;
  return true;
}

PixelBudget PixelBudget::Split(size_t bytes) {
  PixelBudget part;
  part.bytes_ = std::min(bytes, bytes_);
  bytes_ -= part.bytes_;
  return part;
}

void PixelBudget::Release() {
  g_in_use.fetch_sub(std::exchange(bytes_, 0), std::memory_order_relaxed);
}

size_t PixelBudget::InUse() { return g_in_use.load(std::memory_order_relaxed); }

std::optional<size_t> PictureBytes(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
  // 8192 x 8192 is 67108864 pixels, exactly a quarter of the bound, and passes; one more row does
  // not.
  if (width * height > static_cast<int64_t>(PixelBudget::kMaxBytes / 4)) return std::nullopt;
  return static_cast<size_t>(width * height * 4);
}

}  // namespace platform_image
