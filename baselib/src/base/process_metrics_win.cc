// ProcessMetrics over the process-status calls and the address-space walk.
#include <algorithm>
#include <atomic>
#include <memory>

#include "base/process_metrics.h"
#include "base/sys_info.h"

namespace cr_base {

namespace {

// Measures the memory, CPU time and I/O of one process through its handle, and the commit charge
// of the whole system. The memory figures come from three sources: the process counters, a walk
// over the address space with VirtualQueryEx, and the list of working-set pages. Most of these
// calls are independent snapshots, but GetCPUUsage keeps the previous sample in the object, so its
// result covers the time since the last stored sample.
constexpr size_t kPageKBytes = 4;

// Joins the two halves into one count of 100-nanosecond units: high 1 and low 2 give 4294967298.
int64_t FileTimeToInt64(const FILETIME& time) {
  ULARGE_INTEGER value;
  value.LowPart = time.dwLowDateTime;
  value.HighPart = time.dwHighDateTime;
  return static_cast<int64_t>(value.QuadPart);
}

typedef BOOL(WINAPI* GetPerformanceInfoFn)(PPERFORMANCE_INFORMATION, DWORD);

// Looked up once found; a failed look-up is tried again on the next call.
GetPerformanceInfoFn PerformanceInfoFunction() {
  // Atomic because callers on several threads may arrive together. Two of them may both do the
  // look-up, but they store the same address. GetModuleHandleW does not load the library, so the
  // result stays null until something else has loaded it.
  static std::atomic<GetPerformanceInfoFn> function{nullptr};
  GetPerformanceInfoFn found = function.load();
  if (found == nullptr) {
    HMODULE psapi = GetModuleHandleW(L"psapi.dll");
    if (psapi == nullptr) return nullptr;
    found = reinterpret_cast<GetPerformanceInfoFn>(
        reinterpret_cast<void*>(GetProcAddress(psapi, "GetPerformanceInfo")));
    function.store(found);
  }
  return found;
}

}  // namespace

ProcessMetrics::ProcessMetrics(ProcessHandle process)
    : process_(process), processor_count_(SysInfo::NumberOfProcessors()) {}

ProcessMetrics::~ProcessMetrics() = default;

ProcessMetrics* ProcessMetrics::CreateProcessMetrics(ProcessHandle process) {
  return new ProcessMetrics(process);
}

bool ProcessMetrics::GetMemoryCounters(PROCESS_MEMORY_COUNTERS_EX* counters) const {
  // The size passed tells the call that the buffer is the extended structure, which is what fills
  // in PrivateUsage.
  return GetProcessMemoryInfo(process_, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(counters),
                              sizeof(*counters)) != FALSE;
}

// Zero also stands for a failed query, here and in the three getters below.
size_t ProcessMetrics::GetPagefileUsage() const {
  PROCESS_MEMORY_COUNTERS_EX counters;
  return GetMemoryCounters(&counters) ? counters.PagefileUsage : 0;
}

size_t ProcessMetrics::GetPeakPagefileUsage() const {
  PROCESS_MEMORY_COUNTERS_EX counters;
  return GetMemoryCounters(&counters) ? counters.PeakPagefileUsage : 0;
}

size_t ProcessMetrics::GetWorkingSetSize() const {
  PROCESS_MEMORY_COUNTERS_EX counters;
  return GetMemoryCounters(&counters) ? counters.WorkingSetSize : 0;
}

size_t ProcessMetrics::GetPeakWorkingSetSize() const {
  PROCESS_MEMORY_COUNTERS_EX counters;
  return GetMemoryCounters(&counters) ? counters.PeakWorkingSetSize : 0;
}

// Either pointer may be null to skip that figure. A failed private query stores 0 and goes on,
// while a failed shared query returns false with private_bytes already written.
bool ProcessMetrics::GetMemoryBytes(size_t* private_bytes, size_t* shared_bytes) {
  if (private_bytes) {
    PROCESS_MEMORY_COUNTERS_EX counters;
    *private_bytes = GetMemoryCounters(&counters) ? counters.PrivateUsage : 0;
  }
  if (shared_bytes) {
    WorkingSetKBytes ws_usage;
    if (!GetWorkingSetKBytes(&ws_usage)) return false;
    *shared_bytes = ws_usage.shared * 1024;
  }
  return true;
}

// Steps from region to region until VirtualQueryEx fails, which is the normal end of the walk. If
// the very first query fails, all three results are 0. Reserved and free regions are passed over.
void ProcessMetrics::GetCommittedKBytes(CommittedKBytes* usage) const {
  MEMORY_BASIC_INFORMATION mbi = {};
  size_t committed_private = 0;
  size_t committed_mapped = 0;
  size_t committed_image = 0;
  uintptr_t base_address = 0;
  while (VirtualQueryEx(process_, reinterpret_cast<void*>(base_address), &mbi, sizeof(mbi)) ==
         sizeof(mbi)) {
    if (mbi.State == MEM_COMMIT) {
      if (mbi.Type == MEM_PRIVATE) {
        committed_private += mbi.RegionSize;
      } else if (mbi.Type == MEM_MAPPED) {
        committed_mapped += mbi.RegionSize;
      } else if (mbi.Type == MEM_IMAGE) {
        committed_image += mbi.RegionSize;
      }
    }
    const uintptr_t next = reinterpret_cast<uintptr_t>(mbi.BaseAddress) + mbi.RegionSize;
    // A region that does not move the address forward would also make this loop endless.
    if (next <= base_address) {
      // Wrapped around: the walk cannot be trusted.
      usage->image = 0;
      usage->mapped = 0;
      usage->priv = 0;
      return;
    }
    base_address = next;
  }
  usage->image = committed_image / 1024;
  usage->mapped = committed_mapped / 1024;
  usage->priv = committed_private / 1024;
}

bool ProcessMetrics::GetWorkingSetKBytes(WorkingSetKBytes* ws_usage) const {
  *ws_usage = WorkingSetKBytes();
  DWORD number_of_entries = 4096;
  std::unique_ptr<char[]> storage;
  PSAPI_WORKING_SET_INFORMATION* buffer = nullptr;
  for (int attempts = 0;; ++attempts) {
    // The structure already holds one block, hence the minus one: 4096 entries need room for 4095
    // more.
    const size_t size = sizeof(PSAPI_WORKING_SET_INFORMATION) +
                        (number_of_entries - 1) * sizeof(PSAPI_WORKING_SET_BLOCK);
    storage.reset(new char[size]);
    buffer = reinterpret_cast<PSAPI_WORKING_SET_INFORMATION*>(storage.get());
    if (QueryWorkingSet(process_, buffer, static_cast<DWORD>(size))) break;
    // Only a buffer that was too small is worth another try, up to five calls in all. With 8000
    // entries reported, the next buffer has room for 10000. On failure the caller is left with the
    // zeroed result.
    if (GetLastError() != ERROR_BAD_LENGTH || attempts + 1 >= 5) return false;
    // The set may grow between the calls: ask for a quarter more than reported.
    number_of_entries = static_cast<DWORD>(buffer->NumberOfEntries * 1.25);
  }
  // Reading stops at the smaller count, so it never passes the end of the buffer.
  const size_t entries = std::min<size_t>(number_of_entries, buffer->NumberOfEntries);
  for (size_t i = 0; i < entries; ++i) {
    if (buffer->WorkingSetInfo[i].Shared) {
      ws_usage->shareable++;
      // Shared pages are a subset of the shareable ones: a page that could be shared but has one
      // user counts only as shareable.
      if (buffer->WorkingSetInfo[i].ShareCount > 1) ws_usage->shared++;
    } else {
      ws_usage->priv++;
    }
  }
  ws_usage->priv *= kPageKBytes;
  ws_usage->shareable *= kPageKBytes;
  ws_usage->shared *= kPageKBytes;
  return true;
}

// Adds up the free regions below kTopAddress and remembers the largest, the lowest one on a tie.
// If any query fails, the output is left untouched. Sizes are cut down to whole megabytes, so a
// largest region of 1.9 MB is reported as 1.
bool ProcessMetrics::CalculateFreeMemory(FreeMBytes* free) const {
  constexpr uintptr_t kTopAddress = 0x7F000000;
  const size_t kMegabyte = 1024 * 1024;
  size_t total_free = 0;
  size_t largest_free = 0;
  void* largest_ptr = nullptr;
  MEMORY_BASIC_INFORMATION info;
  for (uintptr_t scan = 0; scan < kTopAddress;) {
    if (VirtualQueryEx(process_, reinterpret_cast<void*>(scan), &info, sizeof(info)) !=
        sizeof(info)) {
      return false;
    }
    if (info.State == MEM_FREE) {
      total_free += info.RegionSize;
      if (info.RegionSize > largest_free) {
        largest_free = info.RegionSize;
        largest_ptr = info.BaseAddress;
      }
    }
    scan = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
  }
  free->largest = largest_free / kMegabyte;
  free->largest_ptr = largest_ptr;
  free->total = total_free / kMegabyte;
  return true;
}

double ProcessMetrics::GetCPUUsage() {
  FILETIME now;
  FILETIME creation_time;
  FILETIME exit_time;
  FILETIME kernel_time;
  FILETIME user_time;
  GetSystemTimeAsFileTime(&now);
  if (!GetProcessTimes(process_, &creation_time, &exit_time, &kernel_time, &user_time)) {
    // The process has gone.
    return 0;
  }
  // Divided by the processor count so that 100 means every processor was busy, not just one.
  const int64_t system_time =
      (FileTimeToInt64(kernel_time) + FileTimeToInt64(user_time)) / processor_count_;
  const int64_t time = FileTimeToInt64(now);
  if (last_time_ == 0) {
    // The first sample only sets the base. The wall clock, never zero, marks it: a process that
    // has used no CPU yet has a zero CPU time.
    last_system_time_ = system_time;
    last_time_ = time;
    return 0;
  }
  // Both deltas are in the same unit, so their ratio is the load. With 2550000 used out of
  // 10000000 elapsed, (255000000 + 5000000) / 10000000 gives 26 for 25.5 percent.
  const int64_t system_time_delta = system_time - last_system_time_;
  const int64_t time_delta = time - last_time_;
  if (time_delta == 0) return 0;
  // Rounded to the nearest whole percent.
  const int cpu = static_cast<int>((system_time_delta * 100 + time_delta / 2) / time_delta);
  last_system_time_ = system_time;
  last_time_ = time;
  return cpu;
}

bool ProcessMetrics::GetIOCounters(IoCounters* io_counters) const {
  return GetProcessIoCounters(process_, io_counters) != FALSE;
}

size_t GetSystemCommitCharge() {
  SYSTEM_INFO system_info;
  GetSystemInfo(&system_info);
  GetPerformanceInfoFn get_performance_info = PerformanceInfoFunction();
  if (get_performance_info == nullptr) return 0;
  PERFORMANCE_INFORMATION info;
  if (!get_performance_info(&info, sizeof(info))) return 0;
  // CommitTotal counts pages: 1000 pages of 4096 bytes give 4000 KB.
  return (info.CommitTotal * system_info.dwPageSize) / 1024;
}

}  // namespace cr_base
