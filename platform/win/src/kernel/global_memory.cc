// Global and local memory blocks: a size header in front of the bytes the handle points to.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "win/kernel.h"

namespace {

// Keeps the bytes aligned for any record stored in them.
struct alignas(std::max_align_t) BlockHeader {
  SIZE_T size;
};

BlockHeader* HeaderOf(HGLOBAL memory) { return static_cast<BlockHeader*>(memory) - 1; }

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (bytes > std::numeric_limits<SIZE_T>::max() - sizeof(BlockHeader)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* block = (flags & GMEM_ZEROINIT) ? std::calloc(1, sizeof(BlockHeader) + bytes)
                                        : std::malloc(sizeof(BlockHeader) + bytes);
  if (block == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto* header = static_cast<BlockHeader*>(block);
  header->size = bytes;
  return header + 1;
}

LPVOID GlobalLock(HGLOBAL memory) { return memory; }

BOOL GlobalUnlock(HGLOBAL /*memory*/) {
  // Blocks never move, so there is no lock count to drop.
  SetLastError(NO_ERROR);
  return FALSE;
}

SIZE_T GlobalSize(HGLOBAL memory) { return memory == nullptr ? 0 : HeaderOf(memory)->size; }

HGLOBAL GlobalFree(HGLOBAL memory) {
  if (memory != nullptr) std::free(HeaderOf(memory));
  return nullptr;
}

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  return GlobalAlloc((flags & LMEM_ZEROINIT) ? GMEM_ZEROINIT : GMEM_FIXED, bytes);
}

HLOCAL LocalFree(HLOCAL memory) { return GlobalFree(memory); }
