// Spawning and reaping a timed child process.
#include "bench/process_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <utility>

// Runs a program with its standard streams tied to files and measures its time and memory.
// RunProcess copies the arguments and the environment, spawns the child, sets its bounds from
// outside and waits for it, and the figures come from that wait. If the spawn or the wait fails,
// the result is returned before any figure is set.
extern char** environ;

namespace bench {
namespace {

double Milliseconds(const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; }

// The pointers lead into the given strings, which must stay alive and unchanged until the spawn.
// The null at the end is how posix_spawn finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A bound of 0 means none. Soft and hard limit are set alike.
void Limit(pid_t pid, decltype(RLIMIT_AS) resource, rlim_t bound) {
  if (bound == 0) return;
  const rlimit limit = {bound, bound};
  prlimit(pid, resource, &limit, nullptr);
}

}  // namespace

ProcessRun RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  ProcessRun run;
  std::vector<std::string> arguments = argv;
  std::vector<char*> argument_pointers = Pointers(arguments);
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
  if (!options.extra_env.empty()) environment.push_back(options.extra_env);
  std::vector<char*> environment_pointers = Pointers(environment);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(
      &actions, 0, options.input_file.empty() ? "/dev/null" : options.input_file.c_str(), O_RDONLY,
      0);
  const std::pair<int, const std::string*> outputs[] = {{1, &options.output_file},
                                                        {2, &options.error_file}};
  for (const auto& [fd, file] : outputs) {
    if (file->empty()) {
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
    } else {
      posix_spawn_file_actions_addopen(&actions, fd, file->c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0644);
    }
  }
  // Taken before the spawn, so the wall time includes creating the process.
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // Takes the first argument as a path, without a search of PATH, and returns an error number
  // instead of setting errno.
  const int spawned = posix_spawn(&pid, argument_pointers[0], &actions, nullptr,
                                  argument_pointers.data(), environment_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  // The child may already run a little before its bounds apply; far below any bound used.
  Limit(pid, RLIMIT_AS, options.max_address_space);
  Limit(pid, RLIMIT_CPU, options.max_cpu_seconds);
  int status = 0;
  rusage usage = {};
  // Gives the usage of this child alone, so earlier runs do not add to its figures.
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.wall_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  run.cpu_ms = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
  // Linux counts ru_maxrss in KiB: 1,572,864 becomes 1536 MiB.
  run.peak_mib = usage.ru_maxrss / 1024.0;
  run.ended = WIFEXITED(status);
  // An exit status lies between 0 and 255, so -1 can't be mistaken for one.
  run.exit_code = run.ended ? WEXITSTATUS(status) : -1;
  run.ok = run.ended && run.exit_code == 0;
  return run;
}

}  // namespace bench
