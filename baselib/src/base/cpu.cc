// CPU: the processor's identification and instruction-set flags from cpuid.
#include "base/cpu.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace cr_base {

namespace {

// Reads cpuid leaves 0 and 1 and unpacks them into the vendor text, the signature fields and the
// feature flags. Initialize works only on the register values handed to it, so the constructor
// that takes leaves decodes them without asking the processor.
CPU::Registers ReadLeaf(uint32_t leaf) {
  CPU::Registers registers;
#if defined(__x86_64__) || defined(__i386__)
  __cpuid(leaf, registers.eax, registers.ebx, registers.ecx, registers.edx);
#else
  (void)leaf;  // No cpuid: leaf 0 reports no further leaves.
#endif
  return registers;
}

}  // namespace

CPU::CPU() {
  const Registers leaf0 = ReadLeaf(0);
  // Leaf 0 returns the highest basic leaf in EAX, so leaf 1 is read only if it exists.
  Initialize(leaf0, leaf0.eax >= 1 ? ReadLeaf(1) : Registers());
}

CPU::CPU(const Registers& leaf0, const Registers& leaf1) { Initialize(leaf0, leaf1); }

void CPU::Initialize(const Registers& leaf0, const Registers& leaf1) {
  if (leaf0.eax < 1) return;
  // The vendor text is EBX, EDX and ECX in that order.
  char vendor[13] = {};
  std::memcpy(vendor, &leaf0.ebx, 4);
  std::memcpy(vendor + 4, &leaf0.edx, 4);
  std::memcpy(vendor + 8, &leaf0.ecx, 4);

  const uint32_t signature = leaf1.eax;
  stepping_ = signature & 0xf;
  // The extended model becomes the high hex digit: signature 0x306A9 gives model 0x3A, family 6
  // and stepping 9. `family_` does not include the extended family.
  model_ = static_cast<int>(((signature >> 4) & 0xf) + ((signature >> 12) & 0xf0));
  family_ = (signature >> 8) & 0xf;
  type_ = (signature >> 12) & 0x3;
  ext_model_ = (signature >> 16) & 0xf;
  ext_family_ = (signature >> 20) & 0xff;
  cpu_vendor_ = vendor;
  has_mmx_ = (leaf1.edx & 0x00800000) != 0;
  has_sse_ = (leaf1.edx & 0x02000000) != 0;
  has_sse2_ = (leaf1.edx & 0x04000000) != 0;
  has_sse3_ = (leaf1.ecx & 0x00000001) != 0;
  has_ssse3_ = (leaf1.ecx & 0x00000200) != 0;
  has_sse41_ = (leaf1.ecx & 0x00080000) != 0;
  has_sse42_ = (leaf1.ecx & 0x00100000) != 0;
}

}  // namespace cr_base
