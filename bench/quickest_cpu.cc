// Probing each allowed processor in turn.
#include "bench/quickest_cpu.h"

#include <sched.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace bench {
namespace {

// Each processor runs the probe this many times, in rounds over all of them so that a processor
// slowed for a moment is not judged by that moment; its best time counts.
constexpr int kProbeRounds = 2;

bool PinTo(int cpu) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  return sched_setaffinity(0, sizeof(one), &one) == 0;
}

}  // namespace

CpuChoice PinToQuickestCpu(const std::function<double()>& probe) {
  CpuChoice choice;
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return choice;
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
  }
  choice.candidates = static_cast<int>(cpus.size());
  constexpr double kUnmeasured = std::numeric_limits<double>::infinity();
  std::vector<double> best(cpus.size(), kUnmeasured);
  for (int round = 0; round < kProbeRounds; ++round) {
    for (size_t i = 0; i < cpus.size(); ++i) {
      if (!PinTo(cpus[i])) continue;
      const double ms = probe();
      if (ms >= 0) best[i] = std::min(best[i], ms);
    }
  }
  const size_t quickest = std::min_element(best.begin(), best.end()) - best.begin();
  if (cpus.empty() || best[quickest] == kUnmeasured || !PinTo(cpus[quickest])) {
    sched_setaffinity(0, sizeof(allowed), &allowed);
    return choice;
  }
  choice.cpu = cpus[quickest];
  choice.quickest_ms = best[quickest];
  for (const double ms : best) {
    if (ms != kUnmeasured) choice.slowest_ms = std::max(choice.slowest_ms, ms);
  }
  return choice;
}

}  // namespace bench
