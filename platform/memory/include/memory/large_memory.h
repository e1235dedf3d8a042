// Memory for large buffers that are written once from end to end (a bitmap's pixels, the PNG
// encoder's rows): from 2 MiB on it is mapped on its own and advised to use huge pages, so that
// the first write faults once per 2 MiB instead of once per 4 KiB page.
#pragma once

#include <cstddef>

namespace platform_memory {

// At least `size` zeroed bytes, aligned to 64; null when there is no memory. Release with
// FreeLarge.
void* AllocateLarge(size_t size);

// As AllocateLarge, but on a mapping of its own advised to use huge pages whatever the size: for
// work space that is touched here and there, which would otherwise fault page by page.
void* AllocateOnHugePages(size_t size);

// Releases what AllocateLarge or AllocateOnHugePages gave; null is ignored.
void FreeLarge(void* memory);

}  // namespace platform_memory
