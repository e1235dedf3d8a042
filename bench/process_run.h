// One run of a program as a user starts it, timed from outside.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
  bool ok = false;  // started and exited with 0
  double wall_ms = 0;
  double cpu_ms = 0;  // user and system time
  double peak_mib = 0;
};

// Runs `argv` (the program first) with standard input from `input_file`, or /dev/null when it
// is empty, and its output and errors thrown away.
ProcessRun RunProcess(const std::vector<std::string>& argv, const std::string& input_file);

}  // namespace bench
