// SysInfo over the operating-system record and the kernel's memory and disk queries.
#include <windows.h>

#include <limits>

#include "base/strings/stringprintf.h"
#include "base/sys_info.h"
#include "base/win/windows_version.h"

namespace cr_base {

namespace {

// Answers questions about the machine by two routes: processor count, version and allocation
// granularity come from the shared OSInfo record, while memory and disk figures are asked of
// Windows on each call. Those sizes arrive unsigned and pass through CappedToInt64, which holds
// anything above the largest int64_t at that value, so a huge size cannot turn negative. A failed
// query gives 0 for memory and -1 for disk space.
int64_t CappedToInt64(ULONGLONG value) {
  constexpr ULONGLONG kMax = static_cast<ULONGLONG>(std::numeric_limits<int64_t>::max());
  return static_cast<int64_t>(value > kMax ? kMax : value);
}

}  // namespace

int SysInfo::NumberOfProcessors() { return win::OSInfo::GetInstance()->processors(); }

int64_t SysInfo::AmountOfPhysicalMemory() {
  MEMORYSTATUSEX memory_info = {};
  // The call reads dwLength to check the structure's size and fails when it is not set.
  memory_info.dwLength = sizeof(memory_info);
  if (!GlobalMemoryStatusEx(&memory_info)) return 0;
  return CappedToInt64(memory_info.ullTotalPhys);
}

int64_t SysInfo::AmountOfFreeDiskSpace(const FilePath& path) {
  ULARGE_INTEGER available;
  ULARGE_INTEGER total;
  ULARGE_INTEGER free;
  if (!GetDiskFreeSpaceExW(path.value().c_str(), &available, &total, &free)) return -1;
  // This is what the calling user may still use, which a quota can make smaller than free.
  return CappedToInt64(available.QuadPart);
}

std::string SysInfo::OperatingSystemName() { return "Windows NT"; }

std::string SysInfo::OperatingSystemVersion() {
  win::OSInfo* os_info = win::OSInfo::GetInstance();
  const win::OSInfo::VersionNumber version_number = os_info->version_number();
  std::string version(StringPrintf("%d.%d", version_number.major, version_number.minor));
  const win::OSInfo::ServicePack service_pack = os_info->service_pack();
  // Version 6.1 with service pack 1.0 gives "6.1 SP1", and with 1.2 it gives "6.1 SP1.2".
  if (service_pack.major != 0) {
    StringAppendF(&version, " SP%d", service_pack.major);
    if (service_pack.minor != 0) StringAppendF(&version, ".%d", service_pack.minor);
  }
  return version;
}

void SysInfo::OperatingSystemVersionNumbers(int32_t* major_version, int32_t* minor_version,
                                            int32_t* bugfix_version) {
  win::OSInfo* os_info = win::OSInfo::GetInstance();
  *major_version = os_info->version_number().major;
  *minor_version = os_info->version_number().minor;
  *bugfix_version = 0;
}

std::string SysInfo::OperatingSystemArchitecture() { return "x86"; }

size_t SysInfo::VMAllocationGranularity() {
  return win::OSInfo::GetInstance()->allocation_granularity();
}

}  // namespace cr_base
