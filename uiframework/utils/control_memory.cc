// ControlMemory: where control objects live — blocks of a few megabytes on huge pages where the
// system has them, so that a window of a million controls faults its memory in a few hundred
// steps instead of a hundred thousand.
#include "uiframework/utils/control_memory.h"

#include <mutex>
#include <new>

#include "memory/large_memory.h"

// Under AddressSanitizer every control keeps its own heap block, which the sanitizer watches.
#if defined(__SANITIZE_ADDRESS__)
#define UIFW_CONTROLS_ON_THE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UIFW_CONTROLS_ON_THE_HEAP 1
#endif
#endif

namespace uifw {
namespace {

constexpr size_t kGrain = 16;
// Larger objects are rare; they come from the heap.
constexpr size_t kLargest = 4096;
// A little less than 4 MiB: with the header the allocation keeps before it, a block spans two
// huge pages, not three.
constexpr size_t kBlockBytes = (size_t{4} << 20) - 4096;

size_t RoundUp(size_t size) { return (size + kGrain - 1) / kGrain * kGrain; }

// Bump allocation through the current block, and a list of freed objects for each size.
class Arena {
 public:
  void* Allocate(size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    FreeObject*& freed = freed_[size / kGrain];
    if (freed != nullptr) {
      FreeObject* object = freed;
      freed = object->next;
      return object;
    }
    if (left_ < size) {
      // The rest of the block goes unused; blocks stay for the life of the process.
      next_ = static_cast<char*>(platform_memory::AllocateLarge(kBlockBytes));
      left_ = next_ != nullptr ? kBlockBytes : 0;
      if (next_ == nullptr) return nullptr;
    }
    void* object = next_;
    next_ += size;
    left_ -= size;
    return object;
  }

  void Free(void* block, size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto* object = static_cast<FreeObject*>(block);
    object->next = freed_[size / kGrain];
    freed_[size / kGrain] = object;
  }

 private:
  struct FreeObject {
    FreeObject* next;
  };

  std::mutex mutex_;
  char* next_ = nullptr;
  size_t left_ = 0;
  FreeObject* freed_[kLargest / kGrain + 1] = {};
};

Arena& TheArena() {
  static Arena* const arena = new Arena();
  return *arena;
}

bool FromTheArena(size_t size) {
#if defined(UIFW_CONTROLS_ON_THE_HEAP)
  (void)size;
  return false;
#else
  return size <= kLargest;
#endif
}

}  // namespace

void* ControlMemory::Allocate(size_t size) noexcept {
  if (!FromTheArena(size)) return ::operator new(size, std::nothrow);
  return TheArena().Allocate(RoundUp(size));
}

void ControlMemory::Free(void* block, size_t size) noexcept {
  if (block == nullptr) return;
  if (!FromTheArena(size)) {
    ::operator delete(block);
    return;
  }
  TheArena().Free(block, RoundUp(size));
}

}  // namespace uifw
