// Large allocations are zeroed, usable end to end, and advised to use huge pages.
#include "memory/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace platform_memory {
namespace {

// The "VmFlags" line of the mapping that holds `address` in /proc/self/smaps.
std::string FlagsOfMappingAt(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  const auto where = reinterpret_cast<uintptr_t>(address);
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    uintptr_t start = 0, end = 0;
    char dash = 0;
    std::istringstream range(line);
    // A mapping starts with a line such as "1000-3000 rw-p ..."; the attribute lines under it
    // don't parse as a hexadecimal range, so `inside` keeps its value until the next mapping
    // begins.
    if (range >> std::hex >> start >> dash >> end && dash == '-') {
      // The end is exclusive: an address equal to it belongs to whatever is mapped next.
      inside = start <= where && where < end;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return {};
}

TEST(LargeMemoryTest, BlocksAreZeroedAlignedAndWritableOnEitherSideOfTheHugePageSize) {
  // With the 64-byte header, 2 MiB - 65 comes to one byte under the huge-page size and stays on
  // the heap, while 2 MiB itself goes over it and is mapped.
  for (size_t size : {size_t{3}, size_t{4096}, (size_t{2} << 20) - 65, size_t{2} << 20,
                      size_t{3840000}, size_t{9} << 20}) {
    auto* bytes = static_cast<uint8_t*>(AllocateLarge(size));
    ASSERT_NE(bytes, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes) % 64, 0u) << size;
    EXPECT_EQ(bytes[0], 0) << size;
    EXPECT_EQ(bytes[size / 2], 0) << size;
    EXPECT_EQ(bytes[size - 1], 0) << size;
    bytes[0] = 1;
    bytes[size - 1] = 2;
    // The sum shows that both writes held; even at size 3 the two ends are different bytes.
    EXPECT_EQ(bytes[0] + bytes[size - 1], 3) << size;
    FreeLarge(bytes);
  }
  FreeLarge(nullptr);
}

TEST(LargeMemoryTest, OnlyLargeBlocksAskForHugePages) {
  void* large = AllocateLarge(size_t{4} << 20);
  void* small = AllocateLarge(4096);
  ASSERT_NE(large, nullptr);
  ASSERT_NE(small, nullptr);
  // The flags have to be read before FreeLarge, which unmaps the block.
  const std::string large_flags = FlagsOfMappingAt(large);
  ASSERT_FALSE(large_flags.empty());
  // "hg" is the kernel's mark for MADV_HUGEPAGE: it records the advice, not whether huge pages
  // were really given.
  EXPECT_NE(large_flags.find(" hg"), std::string::npos) << large_flags;
  EXPECT_EQ(FlagsOfMappingAt(small).find(" hg"), std::string::npos);
  FreeLarge(large);
  FreeLarge(small);
}

TEST(LargeMemoryTest, WorkSpaceAsksForHugePagesWhateverItsSize) {
  // 668295 + 64 bytes is far below 2 MiB, so AllocateLarge would take this size from the heap.
  auto* bytes = static_cast<uint8_t*>(AllocateOnHugePages(668295));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes) % 64, 0u);
  EXPECT_EQ(bytes[668294], 0);
  bytes[668294] = 1;
  const std::string flags = FlagsOfMappingAt(bytes);
  EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
  FreeLarge(bytes);
}

TEST(LargeMemoryTest, SizesNoMappingCanHoldAreRefused) {
  // Adding the header to SIZE_MAX would wrap round to 63, so the size must be refused before the
  // sum.
  EXPECT_EQ(AllocateLarge(SIZE_MAX), nullptr);
  EXPECT_EQ(AllocateLarge(SIZE_MAX / 2 + 1), nullptr);
  EXPECT_EQ(AllocateOnHugePages(SIZE_MAX / 2 + 1), nullptr);
}

}  // namespace
}  // namespace platform_memory
