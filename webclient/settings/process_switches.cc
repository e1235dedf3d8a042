// Switch look-ups on the process-wide command line.
#include "webclient/settings/process_switches.h"

#include "base/command_line.h"
#include "base/strings/sys_string_conversions.h"

// Both look-ups ask for the process's command line at each call and keep nothing, and a process
// without one answers as if no switch were given.
bool HasProcessSwitch(const std::string& name) {
  const cr_base::CommandLine* line = cr_base::CommandLine::ForCurrentProcess();
  return line != nullptr && line->HasSwitch(name);
}

std::string ProcessSwitchValue(const std::string& name) {
  const cr_base::CommandLine* line = cr_base::CommandLine::ForCurrentProcess();
  return line == nullptr ? std::string() : cr_base::SysWideToUTF8(line->GetSwitchValueNative(name));
}
