// PixelStore: zeroed pixel memory counted against the pixel budget.
#include "image/pixel_store.h"

#include <utility>

#include "memory/large_memory.h"

namespace platform_image {

// Ties zeroed memory to its count in the pixel budget. The constructors have the bytes counted
// before Allocate asks for memory, and a refusal or a failed allocation leaves a null data pointer
// and no count. Moves hand over both together, and Free gives both back.
PixelStore::PixelStore(size_t bytes, size_t record_bytes) {
  if (bytes > PixelBudget::kMaxBytes || !budget_.Take(bytes + record_bytes)) return;
  Allocate(bytes);
}

PixelStore::PixelStore(PixelBudget counted, size_t bytes) : budget_(std::move(counted)) {
  if (budget_.bytes() < bytes) {
    budget_.Release();
    return;
  }
  Allocate(bytes);
}

PixelStore::PixelStore(PixelStore&& other) noexcept
    : budget_(std::move(other.budget_)), data_(std::exchange(other.data_, nullptr)) {}

PixelStore& PixelStore::operator=(PixelStore&& other) noexcept {
  if (this != &other) {
    Free();
    budget_ = std::move(other.budget_);
    data_ = std::exchange(other.data_, nullptr);
  }
  return *this;
}

PixelStore::~PixelStore() { Free(); }

void PixelStore::Allocate(size_t bytes) {
  data_ = static_cast<uint8_t*>(platform_memory::AllocateLarge(bytes));
  if (data_ == nullptr) budget_.Release();
}

void PixelStore::Free() {
  // The memory goes before its count, so the budget does not show room that is still occupied.
  platform_memory::FreeLarge(data_);
  data_ = nullptr;
  budget_.Release();
}

}  // namespace platform_image
