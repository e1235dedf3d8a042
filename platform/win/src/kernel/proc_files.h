// Reading the records of /proc that describe a process.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace win_stand_in {

// The whole text of a file; none when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);
// The whole text of /proc/<pid>/<name>.
std::optional<std::string> ReadProcFile(pid_t pid, const char* name);

// The number after `key` ("VmRSS:") in a status or meminfo text; none when missing.
std::optional<uint64_t> FieldValue(const std::string& text, const char* key);

// The fields of /proc/<pid>/stat that the process calls use. Times are clock ticks.
struct ProcStat {
  std::string name;
  char state = '?';
  pid_t parent = 0;
  uint64_t minor_faults = 0;
  uint64_t major_faults = 0;
  uint64_t user_ticks = 0;
  uint64_t kernel_ticks = 0;
  int64_t nice = 0;
  uint64_t threads = 0;
  uint64_t start_ticks = 0;
};
std::optional<ProcStat> ReadProcStat(pid_t pid);

}  // namespace win_stand_in
