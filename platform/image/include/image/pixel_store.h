// PixelStore: zeroed pixel memory counted against the pixel budget.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/pixel_budget.h"

namespace platform_image {

// Empty when refused by the budget or out of memory.
class PixelStore {
 public:
  PixelStore() = default;
  // `record_bytes` more are counted for what the image keeps beside its pixels.
  explicit PixelStore(size_t bytes, size_t record_bytes = 0);
  // Memory for what `counted` already counts (at least `bytes`).
  PixelStore(PixelBudget counted, size_t bytes);
  PixelStore(PixelStore&& other) noexcept;
  PixelStore& operator=(PixelStore&& other) noexcept;
  ~PixelStore();

  explicit operator bool() const { return data_ != nullptr; }
  uint8_t* data() const { return data_; }

 private:
  void Allocate(size_t bytes);
  void Free();

  PixelBudget budget_;
  uint8_t* data_ = nullptr;
};

}  // namespace platform_image
