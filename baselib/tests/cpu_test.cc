// Tests of CPU: the fields decoded from cpuid's registers, and this machine's processor.
#include "base/cpu.h"

#include <gtest/gtest.h>

#include <cstring>

namespace cr_base {
namespace {

// Leaf 0 with the vendor text spread over EBX, EDX and ECX.
CPU::Registers VendorLeaf(uint32_t highest_leaf, const char* vendor) {
  CPU::Registers leaf;
  leaf.eax = highest_leaf;
  std::memcpy(&leaf.ebx, vendor, 4);
  std::memcpy(&leaf.edx, vendor + 4, 4);
  std::memcpy(&leaf.ecx, vendor + 8, 4);
  return leaf;
}

TEST(CpuTest, SignatureAndFlagsAreDecoded) {
  CPU::Registers leaf1;
  // Stepping 10, model 0xE, family 6, type 0, extended model 9, extended family 0.
  leaf1.eax = 0x000906EA;
  leaf1.edx = (1u << 23) | (1u << 25) | (1u << 26);
  leaf1.ecx = (1u << 0) | (1u << 9) | (1u << 19);
  CPU cpu(VendorLeaf(0x16, "GenuineIntel"), leaf1);
  EXPECT_EQ("GenuineIntel", cpu.vendor_name());
  EXPECT_EQ(10, cpu.stepping());
  EXPECT_EQ(0x9E, cpu.model());
  EXPECT_EQ(6, cpu.family());
  EXPECT_EQ(0, cpu.type());
  EXPECT_EQ(9, cpu.extended_model());
  EXPECT_EQ(0, cpu.extended_family());
  EXPECT_TRUE(cpu.has_mmx());
  EXPECT_TRUE(cpu.has_sse());
  EXPECT_TRUE(cpu.has_sse2());
  EXPECT_TRUE(cpu.has_sse3());
  EXPECT_TRUE(cpu.has_ssse3());
  EXPECT_TRUE(cpu.has_sse41());
  EXPECT_FALSE(cpu.has_sse42());

  CPU::Registers amd;
  amd.eax = 0x00A20F12;  // Type 0, family 0xF, extended family 0xA.
  CPU other(VendorLeaf(0x10, "AuthenticAMD"), amd);
  EXPECT_EQ(0xF, other.family());
  EXPECT_EQ(0xA, other.extended_family());
  EXPECT_EQ(0x21, other.model());
  EXPECT_EQ(2, other.stepping());
  EXPECT_FALSE(other.has_sse());
}

TEST(CpuTest, WithoutLeafOneNothingIsSet) {
  CPU::Registers leaf1;
  leaf1.eax = 0x000906EA;
  leaf1.edx = ~0u;
  CPU cpu(VendorLeaf(0, "GenuineIntel"), leaf1);
  EXPECT_EQ("unknown", cpu.vendor_name());
  EXPECT_EQ(0, cpu.family());
  EXPECT_FALSE(cpu.has_sse2());
}

TEST(CpuTest, ThisProcessorIsIdentified) {
  CPU cpu;
  EXPECT_EQ(12u, cpu.vendor_name().size());
  EXPECT_NE("unknown", cpu.vendor_name());
  EXPECT_GT(cpu.family(), 0);
  // Every x86-64 processor has SSE2.
  EXPECT_TRUE(cpu.has_sse2());
  EXPECT_TRUE(cpu.has_mmx());
}

}  // namespace
}  // namespace cr_base
