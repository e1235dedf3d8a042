// PixelStore: the pixels of decoded images, counted against one bound for the whole process.
#include "pixel_store.h"

#include <atomic>
#include <utility>

#include "memory/large_memory.h"

namespace Gdiplus {
namespace {

// Counts pixel memory against one atomic total: a PixelStore takes its bytes from the total
// through its PixelBudget before it allocates, and gives them back when the memory is freed or
// could not be had. Moves hand over count and pointer and leave zero and null behind, so nothing
// is given back twice.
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
    // The total never passes kMaxBytes, so the subtraction cannot wrap, as a sum with a huge
    // request could. With 200 MiB in use, 60 MiB are refused because 56 are left. A failed
    // exchange reloads in_use, and the check runs again.
    if (bytes > kMaxBytes - in_use) return false;
  } while (!g_in_use.compare_exchange_weak(in_use, in_use + bytes, std::memory_order_relaxed));
  bytes_ += bytes;
  return true;
}

void PixelBudget::Release() {
  g_in_use.fetch_sub(std::exchange(bytes_, 0), std::memory_order_relaxed);
}

size_t PixelBudget::InUse() { return g_in_use.load(std::memory_order_relaxed); }

PixelStore::PixelStore(size_t bytes, size_t record_bytes) {
  if (bytes > PixelBudget::kMaxBytes || !budget_.Take(bytes + record_bytes)) return;
  data_ = static_cast<uint8_t*>(platform_memory::AllocateLarge(bytes));
  if (data_ == nullptr) budget_.Release();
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

void PixelStore::Free() {
  platform_memory::FreeLarge(data_);
  data_ = nullptr;
  budget_.Release();
}

}  // namespace Gdiplus
