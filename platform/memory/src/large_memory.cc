// Large allocations: their own mapping, aligned to huge pages, with a header that remembers it.
#include "memory/large_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform_memory {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Room before the data for the header, keeping the data aligned to a cache line.
constexpr size_t kHeaderSize = 64;

struct Header {
  void* mapping;  // null when the block came from the heap
  size_t length;
};
static_assert(sizeof(Header) <= kHeaderSize);

size_t RoundUp(size_t value, size_t unit) { return (value + unit - 1) / unit * unit; }

void* WithHeader(void* block, const Header& header) {
  *static_cast<Header*>(block) = header;
  return static_cast<char*>(block) + kHeaderSize;
}

Header* HeaderOf(void* memory) {
  return reinterpret_cast<Header*>(static_cast<char*>(memory) - kHeaderSize);
}

// At least `needed` bytes from a huge-page boundary on a mapping of their own; null when there is
// no memory.
void* MapOnHugePages(size_t needed) {
  // One huge page more than needed, so that the block can start on a huge-page boundary.
  const size_t span = RoundUp(needed, kHugePage);
  const size_t length = span + kHugePage;
  void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  void* block = reinterpret_cast<void*>(RoundUp(reinterpret_cast<uintptr_t>(mapping), kHugePage));
  // Only advice: without huge pages the block works the same, page by page.
  madvise(block, span, MADV_HUGEPAGE);
  return WithHeader(block, {mapping, length});
}

}  // namespace

void* AllocateLarge(size_t size) {
  if (size > SIZE_MAX / 2) return nullptr;
  const size_t needed = size + kHeaderSize;
  if (needed >= kHugePage) return MapOnHugePages(needed);
  const size_t length = RoundUp(needed, kHeaderSize);
  void* block = std::aligned_alloc(kHeaderSize, length);
  if (block == nullptr) return nullptr;
  std::memset(block, 0, length);
  return WithHeader(block, {nullptr, 0});
}

void* AllocateOnHugePages(size_t size) {
  if (size > SIZE_MAX / 2) return nullptr;
  return MapOnHugePages(size + kHeaderSize);
}

void FreeLarge(void* memory) {
  if (memory == nullptr) return;
  const Header header = *HeaderOf(memory);
  if (header.mapping == nullptr) {
    std::free(HeaderOf(memory));
  } else {
    munmap(header.mapping, header.length);
  }
}

}  // namespace platform_memory
