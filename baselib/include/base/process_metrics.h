// ProcessMetrics: the memory, processor and I/O figures of one process; the system's commit
// charge.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace cr_base {

typedef HANDLE ProcessHandle;
typedef IO_COUNTERS IoCounters;

// Committed memory in KB by the kind of region.
struct CommittedKBytes {
  size_t priv = 0;
  size_t mapped = 0;
  size_t image = 0;
};

// Working-set memory in KB.
struct WorkingSetKBytes {
  size_t priv = 0;
  size_t shareable = 0;
  size_t shared = 0;
};

// Free address space in MB, with the start of its largest block.
struct FreeMBytes {
  size_t total = 0;
  size_t largest = 0;
  void* largest_ptr = nullptr;
};

class ProcessMetrics {
 public:
  ~ProcessMetrics();
  ProcessMetrics(const ProcessMetrics&) = delete;
  ProcessMetrics& operator=(const ProcessMetrics&) = delete;

  // The caller keeps the handle open while the metrics are used.
  static ProcessMetrics* CreateProcessMetrics(ProcessHandle process);

  // Bytes; 0 on failure.
  size_t GetPagefileUsage() const;
  size_t GetPeakPagefileUsage() const;
  size_t GetWorkingSetSize() const;
  size_t GetPeakWorkingSetSize() const;
  // Either output may be null.
  bool GetMemoryBytes(size_t* private_bytes, size_t* shared_bytes);
  void GetCommittedKBytes(CommittedKBytes* usage) const;
  bool GetWorkingSetKBytes(WorkingSetKBytes* ws_usage) const;
  bool CalculateFreeMemory(FreeMBytes* free) const;
  // The percentage of one processor's time used since the last call; 0 on the first call.
  double GetCPUUsage();
  bool GetIOCounters(IoCounters* io_counters) const;

 private:
  explicit ProcessMetrics(ProcessHandle process);

  bool GetMemoryCounters(PROCESS_MEMORY_COUNTERS_EX* counters) const;

  ProcessHandle process_;
  int processor_count_;
  // 100-ns units; 0 before the first sample.
  int64_t last_time_ = 0;
  int64_t last_system_time_ = 0;
};

// The system's committed memory in KB; 0 when it cannot be learnt.
size_t GetSystemCommitCharge();

}  // namespace cr_base
