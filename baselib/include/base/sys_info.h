// SysInfo: what the runtime knows of the machine and the operating system.
#pragma once

#include <cstdint>
#include <string>

#include "base/files/file_path.h"

namespace cr_base {

class SysInfo {
 public:
  static int NumberOfProcessors();
  // Capped at the largest signed 64-bit value; 0 when unknown.
  static int64_t AmountOfPhysicalMemory();
  // Bytes available to the caller on the volume of `path`; -1 when unknown.
  static int64_t AmountOfFreeDiskSpace(const FilePath& path);
  static std::string OperatingSystemName();
  // "major.minor", with " SPn" and ".m" of a service pack.
  static std::string OperatingSystemVersion();
  static void OperatingSystemVersionNumbers(int32_t* major_version, int32_t* minor_version,
                                            int32_t* bugfix_version);
  static std::string OperatingSystemArchitecture();
  static size_t VMAllocationGranularity();
};

}  // namespace cr_base
