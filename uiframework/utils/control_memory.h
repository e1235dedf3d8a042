// ControlMemory: where control objects live — blocks of a few megabytes on huge pages where the
// system has them, so that a window of a million controls faults its memory in a few hundred
// steps instead of a hundred thousand.
#pragma once

#include <cstddef>

namespace uifw {

class ControlMemory {
 public:
  ControlMemory() = delete;

  // At least `size` bytes aligned to 16; null when there is no memory.
  static void* Allocate(size_t size) noexcept;
  // Takes back what Allocate gave for the same size, for a later control of that size.
  static void Free(void* block, size_t size) noexcept;
};

}  // namespace uifw
