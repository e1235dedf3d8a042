// The command-line switches the client reads, looked up at each call.
#pragma once

#include <string>

// False when the process has no command line yet.
bool HasProcessSwitch(const std::string& name);
// The switch's value as UTF-8; empty when absent or when there is no command line.
std::string ProcessSwitchValue(const std::string& name);
