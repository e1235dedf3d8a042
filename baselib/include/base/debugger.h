// Debugger utilities used by fatal errors.
#pragma once

namespace cr_base {

// True when a tracer (a debugger) is attached to the process.
bool BeingDebugged();

// Breaks into an attached debugger, then ends the process at once with exit code 1, without
// exit handlers. With debug UI suppressed it only ends the process.
[[noreturn]] void BreakDebugger();

// Waits up to `wait_seconds` for a debugger; when one attaches, breaks into it unless `silent`.
bool WaitForDebugger(int wait_seconds, bool silent);

void SetSuppressDebugUI(bool suppress);
bool IsDebugUISuppressed();

}  // namespace cr_base
