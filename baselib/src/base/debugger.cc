// Debugger utilities: attachment test, break and wait.
#include "base/debugger.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace cr_base {

namespace {

// Tests for an attached tracer by reading TracerPid in /proc/self/status, and builds waiting and
// breaking on that test; the flag below, when set, keeps BreakDebugger from raising the trap.
bool g_suppress_debug_ui = false;

}  // namespace

bool BeingDebugged() {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string kTracerPid = "TracerPid:";
  while (std::getline(status, line)) {
    if (line.compare(0, kTracerPid.size(), kTracerPid) == 0) {
      return std::stol(line.substr(kTracerPid.size())) != 0;
    }
  }
  return false;
}

void BreakDebugger() {
  if (!g_suppress_debug_ui && BeingDebugged()) raise(SIGTRAP);
  // Reached after the trap too, so a call never returns.
  _exit(1);
}

bool WaitForDebugger(int wait_seconds, bool silent) {
  // Ten polls a second: 3 seconds make 30 tests, and 0 makes none.
  for (int i = 0; i < wait_seconds * 10; ++i) {
    if (BeingDebugged()) {
      if (!silent) BreakDebugger();
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

void SetSuppressDebugUI(bool suppress) { g_suppress_debug_ui = suppress; }

bool IsDebugUISuppressed() { return g_suppress_debug_ui; }

}  // namespace cr_base
