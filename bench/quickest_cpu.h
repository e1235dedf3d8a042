// Choosing the processor the timed runs share.
#pragma once

#include <functional>

namespace bench {

struct CpuChoice {
  int cpu = -1;            // -1 when the process could not be pinned
  int candidates = 0;      // processors the process may run on
  double quickest_ms = 0;  // the probe's time on the chosen processor
  double slowest_ms = 0;   // and on the slowest
};

// Pins this process, and so every program it starts, to the processor on which `probe` (the CPU
// time of a fixed piece of work, in ms; negative when it failed) is quickest. On a virtual
// machine some processors can run far slower than others for minutes (their host threads are
// busy), so that two runs compared on different processors differ by their processors alone;
// runs on one quick processor are compared fairly.
CpuChoice PinToQuickestCpu(const std::function<double()>& probe);

}  // namespace bench
