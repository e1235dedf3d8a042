// One run of a program as a user starts it, timed from outside.
#pragma once

#include <sys/resource.h>

#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
  bool ok = false;     // started and exited with 0
  bool ended = false;  // exited by itself, not killed by a signal or a bound
  int exit_code = -1;
  double wall_ms = 0;
  double cpu_ms = 0;  // user and system time
  double peak_mib = 0;
};

struct ProcessOptions {
  // Standard input; /dev/null when empty.
  std::string input_file;
  // Standard output and standard error; thrown away when empty.
  std::string output_file;
  std::string error_file;
  // One more "NAME=value" entry for the environment ("" for none).
  std::string extra_env;
  // Bounds of the run, none when 0.
  rlim_t max_address_space = 0;
  rlim_t max_cpu_seconds = 0;
};

// Runs `argv` (the program first) as `options` say.
ProcessRun RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options);

}  // namespace bench
