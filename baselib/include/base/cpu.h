// CPU: the processor's identification and instruction-set flags from cpuid.
#pragma once

#include <cstdint>
#include <string>

namespace cr_base {

class CPU {
 public:
  CPU();

  // The registers of one cpuid leaf.
  struct Registers {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
  };
  // Fills a record from leaves 0 and 1 as the processor gave them.
  CPU(const Registers& leaf0, const Registers& leaf1);

  const std::string& vendor_name() const { return cpu_vendor_; }
  int stepping() const { return stepping_; }
  int model() const { return model_; }
  int family() const { return family_; }
  int type() const { return type_; }
  int extended_model() const { return ext_model_; }
  int extended_family() const { return ext_family_; }
  bool has_mmx() const { return has_mmx_; }
  bool has_sse() const { return has_sse_; }
  bool has_sse2() const { return has_sse2_; }
  bool has_sse3() const { return has_sse3_; }
  bool has_ssse3() const { return has_ssse3_; }
  bool has_sse41() const { return has_sse41_; }
  bool has_sse42() const { return has_sse42_; }

 private:
  void Initialize(const Registers& leaf0, const Registers& leaf1);

  int type_ = 0;
  int family_ = 0;
  int model_ = 0;
  int stepping_ = 0;
  int ext_model_ = 0;
  int ext_family_ = 0;
  bool has_mmx_ = false;
  bool has_sse_ = false;
  bool has_sse2_ = false;
  bool has_sse3_ = false;
  bool has_ssse3_ = false;
  bool has_sse41_ = false;
  bool has_sse42_ = false;
  std::string cpu_vendor_ = "unknown";
};

}  // namespace cr_base
