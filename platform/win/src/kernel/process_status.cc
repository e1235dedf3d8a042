// The memory, times, I/O counts and address space of a process, from /proc.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "kernel/file_time.h"
#include "kernel/proc_files.h"
#include "kernel/process_object.h"
#include "win/process.h"
#include "win/system_info.h"

namespace win_stand_in {
namespace {

// The pid behind a process handle; 0, with the error set, otherwise.
pid_t PidOf(HANDLE process) {
  auto object = ProcessObject::FromHandle(process);
  return object ? object->pid() : 0;
}

// Scales clock ticks by the whole number of 100 ns units in one tick. At 100 ticks per second that
// is 10000000 / 100 = 100000, so 250 ticks become 25000000, or 2.5 seconds. The rate is asked for
// once and kept, as it does not change while the process runs.
uint64_t TicksIn100ns(uint64_t ticks) {
  static const uint64_t ticks_per_second = static_cast<uint64_t>(sysconf(_SC_CLK_TCK));
  return ticks * (10000000 / ticks_per_second);
}

// One line of /proc/<pid>/maps.
struct Mapping {
  // The range is half open: `end` is the first address past the mapping.
  uint64_t start = 0;
  uint64_t end = 0;
  DWORD protect = PAGE_NOACCESS;
  std::string path;
  bool file_backed = false;
};

// Takes the four letters of a maps line, such as "r-xp", which gives PAGE_EXECUTE_READ. Execute is
// tested before write and write before read, because each Windows constant names one whole
// combination. Write without read counts as writable, since there is no write-only constant.
DWORD ProtectionOf(const char* permissions) {
  const bool read = permissions[0] == 'r', write = permissions[1] == 'w',
             execute = permissions[2] == 'x', shared = permissions[3] == 's';
  if (execute) return write ? PAGE_EXECUTE_READWRITE : read ? PAGE_EXECUTE_READ : PAGE_EXECUTE;
  if (write) return shared ? PAGE_READWRITE : PAGE_WRITECOPY;
  return read ? PAGE_READONLY : PAGE_NOACCESS;
}

// Keeps the order of the file, which Linux lists by ascending address; VirtualQueryEx relies on
// that. `ok` tells a file that could not be read from one that has no lines, as both return an
// empty vector.
std::vector<Mapping> ReadMappings(pid_t pid, bool* ok) {
  std::vector<Mapping> mappings;
  std::optional<std::string> text = ReadProcFile(pid, "maps");
  *ok = text.has_value();
  if (!text) return mappings;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    Mapping mapping;
    // Room for the four letters that %4s reads and the terminating null.
    char permissions[5] = {};
    unsigned long long start = 0, end = 0, inode = 0;
    int path_at = 0;
    // The offset and device are skipped with %*s and %n is not counted, so a full line yields
    // four: start, end, permissions and inode. "00400000-00452000 r-xp 00000000 08:02 1735 /bin/x"
    // gives 0x400000, 0x452000, "r-xp" and 1735.
    if (std::sscanf(line.c_str(), "%llx-%llx %4s %*s %*s %llu %n", &start, &end, permissions,
                    &inode, &path_at) < 4) {
      continue;
    }
    mapping.start = start;
    mapping.end = end;
    mapping.protect = ProtectionOf(permissions);
    // Anonymous memory, the heap and the stack are listed with inode 0.
    mapping.file_backed = inode != 0;
    // The blank before %n skips the padding, so `path_at` is where the path begins. Taking the
    // rest of the line keeps paths with spaces whole; a line without a path ends there and leaves
    // `path` empty.
    if (path_at > 0 && static_cast<size_t>(path_at) < line.size())
      mapping.path = line.substr(path_at);
    mappings.push_back(mapping);
  }
  return mappings;
}

// Files mapped executable anywhere are images (the executable and shared objects); their other
// mappings (data, read-only parts) are image memory too.
std::set<std::string> ImageFiles(const std::vector<Mapping>& mappings) {
  std::set<std::string> images;
  for (const Mapping& mapping : mappings) {
    // These three are the only executable protections that ProtectionOf returns; a new one there
    // must be added here.
    if (mapping.file_backed &&
        (mapping.protect & (PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE))) {
      images.insert(mapping.path);
    }
  }
  return images;
}

}  // namespace
}  // namespace win_stand_in

using win_stand_in::PidOf;

// `size` tells which of the two structures the caller passed, so it must match one of them
// exactly.
BOOL GetProcessMemoryInfo(HANDLE process, PPROCESS_MEMORY_COUNTERS counters, DWORD size) {
  if (counters == nullptr ||
      (size != sizeof(PROCESS_MEMORY_COUNTERS) && size != sizeof(PROCESS_MEMORY_COUNTERS_EX))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  pid_t pid = PidOf(process);
  // PidOf has set the error already.
  if (pid == 0) return FALSE;
  std::optional<std::string> status = win_stand_in::ReadProcFile(pid, "status");
  std::optional<win_stand_in::ProcStat> stat = win_stand_in::ReadProcStat(pid);
  if (!status || !stat) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The status file gives these sizes in kB. A missing field counts as 0, as for kernel threads,
  // which have no Vm lines.
  auto kilobytes = [&status](const char* key) -> SIZE_T {
    return win_stand_in::FieldValue(*status, key).value_or(0) * 1024;
  };
  // Fields that have no source here, such as the pool quotas, stay zero.
  std::memset(counters, 0, size);
  counters->cb = size;
  counters->PageFaultCount = static_cast<DWORD>(stat->minor_faults + stat->major_faults);
  counters->WorkingSetSize = kilobytes("VmRSS:");
  // Keeps the peak from falling below the current size, for instance when VmHWM is missing.
  counters->PeakWorkingSetSize = std::max(kilobytes("VmHWM:"), counters->WorkingSetSize);
  // Private data stands for the commit charge; Linux keeps no peak of it.
  counters->PagefileUsage = kilobytes("VmData:") + kilobytes("VmStk:");
  counters->PeakPagefileUsage = counters->PagefileUsage;
  // Only the larger structure has PrivateUsage; writing it to the smaller one would run past the
  // caller's buffer.
  if (size == sizeof(PROCESS_MEMORY_COUNTERS_EX)) {
    reinterpret_cast<PPROCESS_MEMORY_COUNTERS_EX>(counters)->PrivateUsage = counters->PagefileUsage;
  }
  return TRUE;
}

BOOL QueryWorkingSet(HANDLE /*process*/, PVOID /*buffer*/, DWORD /*size*/) {
  SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}

void GetSystemTimeAsFileTime(LPFILETIME system_time) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  *system_time = win_stand_in::FileTimeOf(now);
}

BOOL GetProcessTimes(HANDLE process, LPFILETIME creation_time, LPFILETIME exit_time,
                     LPFILETIME kernel_time, LPFILETIME user_time) {
  if (creation_time == nullptr || exit_time == nullptr || kernel_time == nullptr ||
      user_time == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  pid_t pid = PidOf(process);
  if (pid == 0) return FALSE;
  std::optional<win_stand_in::ProcStat> stat = win_stand_in::ReadProcStat(pid);
  // Needed only for the boot time, so a failure to read it does not fail the call.
  std::optional<std::string> system_stat = win_stand_in::ReadTextFile("/proc/stat");
  if (!stat) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // `start_ticks` counts from boot, so the creation time is the epoch offset plus the boot time
  // plus the ticks. At 100 ticks per second, 500 ticks place the start 5 seconds after boot.
  uint64_t boot_seconds =
      system_stat ? win_stand_in::FieldValue(*system_stat, "btime").value_or(0) : 0;
  *creation_time =
      win_stand_in::ToFileTime(win_stand_in::kUnixEpochIn100ns + boot_seconds * 10000000 +
                               win_stand_in::TicksIn100ns(stat->start_ticks));
  *exit_time = win_stand_in::ToFileTime(0);
  *kernel_time = win_stand_in::ToFileTime(win_stand_in::TicksIn100ns(stat->kernel_ticks));
  *user_time = win_stand_in::ToFileTime(win_stand_in::TicksIn100ns(stat->user_ticks));
  return TRUE;
}

// The counts for other operations stay zero, as only reads and writes are filled in. The io file
// is open to fewer readers than stat, so this can be denied for a process whose times can be read.
BOOL GetProcessIoCounters(HANDLE process, PIO_COUNTERS counters) {
  if (counters == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  pid_t pid = PidOf(process);
  if (pid == 0) return FALSE;
  std::optional<std::string> io = win_stand_in::ReadProcFile(pid, "io");
  if (!io) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  auto field = [&io](const char* key) { return win_stand_in::FieldValue(*io, key).value_or(0); };
  *counters = {};
  counters->ReadOperationCount = field("syscr:");
  counters->WriteOperationCount = field("syscw:");
  // rchar and wchar count the bytes passed through read and write calls, including those the page
  // cache served.
  counters->ReadTransferCount = field("rchar:");
  counters->WriteTransferCount = field("wchar:");
  return TRUE;
}

SIZE_T VirtualQueryEx(HANDLE process, LPCVOID address, PMEMORY_BASIC_INFORMATION buffer,
                      SIZE_T length) {
  if (buffer == nullptr || length < sizeof(MEMORY_BASIC_INFORMATION)) {
    SetLastError(ERROR_BAD_LENGTH);
    return 0;
  }
  pid_t pid = PidOf(process);
  if (pid == 0) return 0;
  bool ok = false;
  std::vector<win_stand_in::Mapping> mappings = win_stand_in::ReadMappings(pid, &ok);
  if (!ok) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  constexpr uint64_t kAddressSpaceEnd = 0x800000000000ULL;  // The user half of x86-64.
  // Rounds down to a 4 KB page: 0x401234 becomes 0x401000.
  const uint64_t at = reinterpret_cast<uintptr_t>(address) & ~static_cast<uint64_t>(0xFFF);
  if (at >= kAddressSpaceEnd) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  MEMORY_BASIC_INFORMATION info = {};
  uint64_t free_end = kAddressSpaceEnd;
  bool found = false;
  // The first mapping that ends above `at` decides. With mappings 0x1000-0x3000 and 0x5000-0x6000,
  // 0x2000 lies in the first; 0x3000 passes over it, meets the second and is free up to 0x5000, a
  // region of 0x2000 bytes.
  for (const win_stand_in::Mapping& mapping : mappings) {
    if (mapping.end <= at) continue;
    if (mapping.start <= at) {
      // Built from the whole list, since the mapping that makes a file an image may be a different
      // one from the mapping found.
      std::set<std::string> images = win_stand_in::ImageFiles(mappings);
      info.BaseAddress = reinterpret_cast<PVOID>(mapping.start);
      info.AllocationBase = info.BaseAddress;
      info.AllocationProtect = mapping.protect;
      info.RegionSize = mapping.end - mapping.start;
      info.State = MEM_COMMIT;
      info.Protect = mapping.protect;
      info.Type = !mapping.file_backed         ? MEM_PRIVATE
                  : images.count(mapping.path) ? MEM_IMAGE
                                               : MEM_MAPPED;
      found = true;
    } else {
      // The minimum keeps the region inside the user half when the next mapping lies above it, as
      // the vsyscall page does.
      free_end = std::min(free_end, mapping.start);
    }
    break;
  }
  if (!found) {
    // A free region starts at the page asked about, not at the start of the gap. AllocationBase
    // and Type keep the zeros set above.
    info.BaseAddress = reinterpret_cast<PVOID>(at);
    info.RegionSize = free_end - at;
    info.State = MEM_FREE;
    info.Protect = PAGE_NOACCESS;
  }
  *buffer = info;
  return sizeof(MEMORY_BASIC_INFORMATION);
}
