// The machine as Linux reports it.
#include "win/system_info.h"

#include <dirent.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstring>

#include "kernel/proc_files.h"
#include "kernel/resource_path.h"
#include "win/process.h"

namespace {

// Answers questions about the machine from sysconf, sysinfo, statvfs and /proc, converting their
// units to those of the Windows structures. The calls are independent and keep no state, so each
// one reads the system afresh. Those that can fail check their arguments and sources before they
// write to the caller's structure.
WORD ThisArchitecture() {
#if defined(__x86_64__)
  return PROCESSOR_ARCHITECTURE_AMD64;
#elif defined(__i386__)
  return PROCESSOR_ARCHITECTURE_INTEL;
#elif defined(__aarch64__)
  return PROCESSOR_ARCHITECTURE_ARM64;
#else
  return PROCESSOR_ARCHITECTURE_UNKNOWN;
#endif
}

}  // namespace

void GetSystemInfo(LPSYSTEM_INFO system_info) {
  std::memset(system_info, 0, sizeof(*system_info));
  system_info->wProcessorArchitecture = ThisArchitecture();
  system_info->dwPageSize = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
  system_info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x10000);
  system_info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(0x7FFFFFFEFFFFULL);
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf returns -1 on failure; callers still get at least one processor.
  system_info->dwNumberOfProcessors = processors > 0 ? static_cast<DWORD>(processors) : 1;
  // Sets one bit for each processor: 8 give (1 << 8) - 1 = 0xFF. Shifting by the full width of the
  // type is undefined, so 64 or more take the all-ones branch.
  system_info->dwActiveProcessorMask =
      system_info->dwNumberOfProcessors >= 64
          ? ~DWORD_PTR{0}
          : (DWORD_PTR{1} << system_info->dwNumberOfProcessors) - 1;
  system_info->dwAllocationGranularity = 0x10000;
}

void GetNativeSystemInfo(LPSYSTEM_INFO system_info) { GetSystemInfo(system_info); }

BOOL IsWow64Process(HANDLE /*process*/, PBOOL wow64_process) {
  if (wow64_process == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *wow64_process = FALSE;
  return TRUE;
}

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX buffer) {
  // The caller must set dwLength before the call.
  if (buffer == nullptr || buffer->dwLength != sizeof(MEMORYSTATUSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct sysinfo info;
  if (sysinfo(&info) != 0) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  // sysinfo counts in units of `mem_unit` bytes; the 64-bit type makes the products below 64 bits
  // wide.
  const DWORDLONG unit = info.mem_unit;
  buffer->ullTotalPhys = info.totalram * unit;
  // Page cache is not included, so this can be well below what Linux could free on demand.
  buffer->ullAvailPhys = (info.freeram + info.bufferram) * unit;
  buffer->ullTotalPageFile = (info.totalram + info.totalswap) * unit;
  buffer->ullAvailPageFile = (info.freeram + info.bufferram + info.freeswap) * unit;
  // Multiplies before dividing to keep the fraction: 4 GB available of 16 GB gives 100 - 25 = 75
  // percent in use.
  buffer->dwMemoryLoad =
      buffer->ullTotalPhys == 0
          ? 0
          : static_cast<DWORD>(100 - buffer->ullAvailPhys * 100 / buffer->ullTotalPhys);
  buffer->ullTotalVirtual = 0x7FFFFFFE0000ULL;
  buffer->ullAvailVirtual = buffer->ullTotalVirtual;
  buffer->ullAvailExtendedVirtual = 0;
  return TRUE;
}

BOOL GetDiskFreeSpaceExW(LPCWSTR directory, PULARGE_INTEGER free_bytes_available,
                         PULARGE_INTEGER total_bytes, PULARGE_INTEGER total_free_bytes) {
  // A null or empty directory means the current one.
  std::string path = directory == nullptr || *directory == 0
                         ? std::string(".")
                         : win_stand_in::ResolveResourcePath(directory);
  struct statvfs volume;
  if (statvfs(path.c_str(), &volume) != 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // The block counts of statvfs are in units of f_frsize, not f_bsize.
  const ULONGLONG unit = volume.f_frsize;
  // f_bavail leaves out the blocks reserved for root, which f_bfree includes, so the first figure
  // can be lower than the last.
  if (free_bytes_available != nullptr) free_bytes_available->QuadPart = volume.f_bavail * unit;
  if (total_bytes != nullptr) total_bytes->QuadPart = volume.f_blocks * unit;
  if (total_free_bytes != nullptr) total_free_bytes->QuadPart = volume.f_bfree * unit;
  return TRUE;
}

BOOL GetPerformanceInfo(PPERFORMANCE_INFORMATION information, DWORD size) {
  if (information == nullptr || size < sizeof(PERFORMANCE_INFORMATION)) {
    SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  std::optional<std::string> meminfo = win_stand_in::ReadTextFile("/proc/meminfo");
  struct sysinfo info;
  if (!meminfo || sysinfo(&info) != 0) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  const SIZE_T page = static_cast<SIZE_T>(sysconf(_SC_PAGESIZE));
  // The fields are in kB and the structure wants pages: 8192 kB with 4096-byte pages is 2048. A
  // missing field gives 0.
  auto pages = [&meminfo, page](const char* key) -> SIZE_T {
    return win_stand_in::FieldValue(*meminfo, key).value_or(0) * 1024 / page;
  };
  std::memset(information, 0, sizeof(PERFORMANCE_INFORMATION));
  information->cb = sizeof(PERFORMANCE_INFORMATION);
  information->CommitTotal = pages("Committed_AS:");
  information->CommitLimit = pages("CommitLimit:");
  information->CommitPeak = information->CommitTotal;  // Linux keeps no peak.
  information->PhysicalTotal = pages("MemTotal:");
  information->PhysicalAvailable = pages("MemAvailable:");
  information->SystemCache = pages("Cached:");
  information->KernelPaged = pages("SReclaimable:");
  information->KernelNonpaged = pages("SUnreclaim:");
  information->KernelTotal = information->KernelPaged + information->KernelNonpaged;
  information->PageSize = page;
  // On Linux, `procs` counts threads as well as processes.
  information->ThreadCount = info.procs;
  DWORD processes = 0;
  if (DIR* proc = opendir("/proc")) {
    while (dirent* item = readdir(proc)) {
      // Process folders in /proc are named by pid, which has no leading zero; other entries start
      // with a letter.
      if (item->d_name[0] >= '1' && item->d_name[0] <= '9') ++processes;
    }
    closedir(proc);
  }
  information->ProcessCount = processes;
  return TRUE;
}
